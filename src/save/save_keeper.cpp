/*
 * Loads the stored save, or a kept copy of it, at start-up, then queues saves and copies in memory
 * and carries them out on the storage. write() and keep_restore_point() fill pending_ and copies_;
 * run_queued() empties them through write_save() and write_copy(), called from flush() or from the
 * loop in run_writer(). An import or a restore checks its text, flushes, then has install()
 * replace the save. mutex_ guards the queues, notices and newest text; io_ covers storage writes
 * once the keeper is open. Where both are held io_ is taken first, so mutex_ must be released
 * before taking io_.
 */
#include "save/save_keeper.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <utility>

#include "state/save_check.h"

namespace save {

namespace {

using Kind = engine::SaveNotice::Kind;
const std::string kSave(kSaveName);

// A steady clock, so setting the machine's time neither hurries nor delays the next backup.
double machine_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SaveKeeper::SaveKeeper(Storage& storage, Options o)
    : storage_(storage),
      now_(o.now ? std::move(o.now) : [] { return engine::SystemClock().now(); }),
      steady_(o.steady ? std::move(o.steady) : machine_seconds),
      backup_every_(o.backup_every),
      writes_(o.writes) {
    // The backup period counts from opening: with the default 600 seconds, no periodic backup is
    // due in the first ten minutes.
    last_backup_ = steady_();
    std::string unlisted;  // whoever needs the copies lists them again, and refuses on failure
    // Has to come before the switch, as the opening paths may name new copies with next_name().
    learn_sequences(kept(unlisted));
    switch (o.start) {
        case Start::Game: open_for_game(false); break;
        case Start::Fresh: open_for_game(true); break;
        case Start::Transfer: open_for_transfer(); break;
    }
    // A restore point asked for before the first save then keeps the text that was loaded.
    newest_ = loaded_;
    // Start-up's own writes land before the first frame; a writer thread takes them otherwise.
    if (writes_ == Writes::OnFlush) run_queued();
}

// Writes nothing: work still queued is dropped, so flush() has to come first when it matters.
SaveKeeper::~SaveKeeper() = default;

// Only reads. The result, failure included, is judged later by checked_save() or install(), so
// opening does not throw over a bad save.
void SaveKeeper::open_for_transfer() {
    transfer_save_ = storage_.read(kSave);
}

void SaveKeeper::open_for_game(bool fresh) {
    using Status = Stored::Status;
    Stored s = storage_.read(kSave);
    const std::string where = storage_.describe(kSave);
    if (s.status == Status::LinkToNothing) {
        throw SaveError(where + " is " + s.reason +
                        "; it was left as it is and nothing is written through it");
    }
    // A missing or empty save needs no keeping. Text is kept without a check, so a damaged save is
    // kept too; loaded_ stays empty in each case.
    if (fresh) {
        // The first save replaces save.ini; until then it stays, so a crash loses nothing.
        std::string error;
        if (s.status == Status::Text && !s.text.empty()) {
            // write_copy() expects its caller to hold io_, even here in the constructor.
            std::lock_guard io(io_);
            error = write_copy("before-fresh", s.text);
        } else if (s.status == Status::Unreadable) {
            error = storage_.move(kSave, next_name(kSetAside));
        }
        if (!error.empty())
            throw SaveError("cannot start a new game: the save there could not be kept first: " + error);
        return;
    }
    switch (s.status) {
        case Status::Missing: load_without_save(); return;
        case Status::LinkToNothing:
        case Status::Unreadable: load_backup_instead(s, "cannot be read (" + s.reason + ")", false); return;
        case Status::Text: {
            const state::SaveCheck check = state::check_save(s.text);
            switch (check.verdict) {
                case state::SaveCheck::Verdict::Whole:
                    loaded_ = std::move(s.text);
                    // Queued on every start, but write_copy() drops it when the newest copy
                    // already holds the same text, so repeated starts without play add nothing.
                    copies_.push_back({std::string(kPlainBackup), loaded_});
                    return;
                case state::SaveCheck::Verdict::Damaged:
                    // True lets the damaged text itself be loaded when there is no good backup.
                    // For bytes that are not text, below, the same situation throws instead.
                    load_backup_instead(s, "is damaged (" + check.reason + ")", true);
                    return;
                case state::SaveCheck::Verdict::NotText:
                    load_backup_instead(s, "cannot be read (" + check.reason + ")", false);
                    return;
            }
        }
    }
}

void SaveKeeper::load_without_save() {
    using Status = Stored::Status;
    const std::string where = storage_.describe(kSave);
    // Only a storage known to hold no copy is a first start: one that cannot be listed may.
    const std::vector<KeptName> all = kept_or_refuse(where + " is missing");
    if (all.empty()) return;  // a first start
    Found found = newest_good_backup(where + " is missing");
    if (found.backup) {
        auto& [copy, text] = *found.backup;
        loaded_ = std::move(text);
        post(found.unreadable_newer.empty() ? Kind::Restored : Kind::NewerUnreadable,
             where + " is missing, but copies of it are kept: the backup " + storage_.describe(copy.name) +
                 " was loaded" + unreadable_note(found.unreadable_newer));
        // If this write fails the game still starts from loaded_; the player gets a notice and the
        // next save tries again.
        write_save(loaded_);
        return;
    }
    // No good backup: the newest copy that is a text, as far as it reads.
    std::vector<std::string> unreadable;
    // Goes over saves set aside as well, which newest_good_backup() skips: here any text is better
    // than none.
    for (const KeptName& k : all) {
        Stored copy = storage_.read(k.name);
        if (copy.status != Status::Text) unreadable.push_back(k.name);
        if (copy.status != Status::Text ||
            state::check_save(copy.text).verdict == state::SaveCheck::Verdict::NotText)
            continue;
        // Nothing is written here: save.ini stays missing until the first save, and the copy stays
        // as it is, so a restart before then makes the same choice.
        loaded_ = std::move(copy.text);
        post(unreadable.empty() ? Kind::Damaged : Kind::NewerUnreadable,
             where + " is missing and no kept copy is whole; what could be read of " +
                 storage_.describe(k.name) + " was loaded" + unreadable_note(unreadable));
        return;
    }
    throw SaveError(where + " is missing, and no copy kept beside it (" +
                    storage_.describe(all.front().name) +
                    ", ...) can be read; move them away to start a new game");
}

// Joins the names as a sentence would: A alone gives "; the newer copy A could not be read", and
// A, B and C give "; the newer copies A, B and C could not be read".
std::string SaveKeeper::unreadable_note(const std::vector<std::string>& names) const {
    if (names.empty()) return {};
    std::string out = names.size() == 1 ? "; the newer copy " : "; the newer copies ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += storage_.describe(names[i]);
    }
    return out + " could not be read";
}

// Finds the backup before touching the save, so a refusal leaves the storage as it was. Then the
// bad save is kept under another name, and only after that is the backup written over save.ini.
void SaveKeeper::load_backup_instead(const Stored& s, const std::string& what_is_wrong, bool readable) {
    const std::string about = storage_.describe(kSave) + " " + what_is_wrong;
    Found found = newest_good_backup(about);
    auto& backup = found.backup;
    // Has to stay ahead of the move below: an unreadable save with no backup to replace it must
    // remain in its place.
    if (!backup && !readable)
        throw SaveError(about + "; it was left as it is and there is no backup to load");
    std::string aside;
    if (s.status == Stored::Status::Text) {
        // Copied, not moved: save.ini stays until the backup is written whole over it. The same
        // text set aside by a start that was cut short is not copied again.
        std::string unlisted;  // then a new name: the copy aside is made either way
        const std::vector<KeptName> asides = kept(unlisted, kSetAside);
        if (!asides.empty()) {
            // Only the newest one is compared, which is enough for a start repeated after an
            // interruption: the first try left its copy there.
            Stored newest = storage_.read(asides.front().name);
            if (newest.status == Stored::Status::Text && newest.text == s.text) aside = asides.front().name;
        }
        if (aside.empty()) {
            aside = next_name(kSetAside);
            // Only noted here. put_aside() writes it, and write_save() calls that before it
            // touches save.ini, so a failed copy blocks the overwrite.
            aside_ = Aside{aside, s.text};
        }
    } else {
        // Its bytes cannot be had, so it cannot be copied: moved, then the backup is written.
        // Killed in between, the next start finds no save.ini and the same backup.
        aside = next_name(kSetAside);
        if (std::string error = storage_.move(kSave, aside); !error.empty()) {
            throw SaveError(about + "; " + error);
        }
    }
    if (backup) {
        loaded_ = std::move(backup->second);
        post(found.unreadable_newer.empty() ? Kind::Restored : Kind::NewerUnreadable,
             about + "; it was kept as " + storage_.describe(aside) + " and the backup " +
                 storage_.describe(backup->first.name) + " was loaded" +
                 unreadable_note(found.unreadable_newer));
        write_save(loaded_);
    } else {
        // save.ini is not rewritten: it keeps the damaged text until the game's first save.
        loaded_ = s.text;
        post(found.unreadable_newer.empty() ? Kind::Damaged : Kind::NewerUnreadable,
             about + "; it was kept as " + storage_.describe(aside) +
                 "; with no backup to load, what could be read of it was loaded" +
                 unreadable_note(found.unreadable_newer));
        std::lock_guard io(io_);
        (void)put_aside();  // failing, the first save tries again before it writes save.ini
    }
}

// Looks in both places, since saves set aside lie beside save.ini and the others in the backup
// folder. The sort puts the newest first, which callers rely on when they take front() or drop the
// tail. With two failed listings the first reason is reported.
std::vector<KeptName> SaveKeeper::kept(std::string& failure, std::string_view reason) const {
    std::vector<KeptName> out;
    failure.clear();
    for (const std::string_view folder : {std::string_view(), kBackupFolder}) {
        Listing listing = storage_.list(std::string(folder));
        if (!listing.ok() && failure.empty()) failure = std::move(listing.failure);
        for (const std::string& name : listing.names) {
            auto k = parse_kept_name(folder, name);
            if (k && (reason.empty() || k->reason == reason)) out.push_back(std::move(*k));
        }
    }
    std::sort(out.begin(), out.end(), newer);
    return out;
}

// For decisions that a partial list could get wrong: a copy missing from the list might be the one
// to load.
std::vector<KeptName> SaveKeeper::kept_or_refuse(const std::string& about) {
    std::string failure;
    std::vector<KeptName> all = kept(failure);
    if (!failure.empty())
        throw SaveError(about + "; " + failure + ", so nothing was decided and nothing written");
    learn_sequences(all);
    return all;
}

// Raises the counter and never lowers it. Starting from 1, copies numbered 7 and 12 make the next
// one 13, and a later list that lacks 12 leaves it at 13. Names without a sequence do not count.
void SaveKeeper::learn_sequences(const std::vector<KeptName>& copies) {
    for (const KeptName& k : copies) {
        if (k.sequenced) next_sequence_ = std::max(next_sequence_, k.sequence + 1);
    }
}

SaveKeeper::Found SaveKeeper::newest_good_backup(const std::string& about) {
    Found found;
    for (KeptName& k : kept_or_refuse(about)) {
        // A save set aside was put there because it could not be used, so it is not a candidate.
        if (k.reason == kSetAside) continue;
        Stored copy = storage_.read(k.name);
        if (copy.status == Stored::Status::Text && state::check_save(copy.text).whole()) {
            found.backup = std::pair{std::move(k), std::move(copy.text)};
            return found;
        }
        // A damaged copy is passed over as the damaged save is; one that cannot be read may
        // well be whole, so the player hears of it.
        if (copy.status != Stored::Status::Text) found.unreadable_newer.push_back(k.name);
    }
    return found;
}

// Uses up a number on each call, even if the write that follows fails; a gap does no harm, because
// only the order counts. After start-up the caller holds io_, which guards the counter.
std::string SaveKeeper::next_name(std::string_view reason) {
    return kept_name(reason, engine::file_stamp(now_()), next_sequence_++);
}

void SaveKeeper::post(Kind kind, std::string detail) {
    std::lock_guard lock(mutex_);
    notices_.push_back({kind, std::move(detail)});
}

std::string SaveKeeper::read() {
    std::lock_guard lock(mutex_);
    return loaded_;
}

void SaveKeeper::write(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        // Replaces a save still waiting: three calls before the writer gets to them cost one
        // write, of the third text.
        pending_ = text;
        newest_ = text;
    }
    wake_.notify_one();
}

void SaveKeeper::keep_restore_point(std::string_view reason) {
    {
        std::lock_guard lock(mutex_);
        // Copies the text now, so saves made after this call do not change what the restore point
        // holds. It may be a text that has not reached save.ini yet.
        copies_.push_back({std::string(reason), newest_});
    }
    wake_.notify_one();
}

// Returns when the queues are empty, not when the save has succeeded; last_save_failure() tells
// that. In background mode it only waits, so a thread has to be in run_writer() or queued work
// would hold it for good.
void SaveKeeper::flush() {
    if (writes_ == Writes::OnFlush) return run_queued();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !has_work() && !busy_; });
}

std::optional<engine::SaveNotice> SaveKeeper::take_notice() {
    std::lock_guard lock(mutex_);
    if (notices_.empty()) return std::nullopt;
    engine::SaveNotice n = std::move(notices_.front());
    notices_.pop_front();
    return n;
}

// Takes one job at a time out of the queues under mutex_ and does the disk work with mutex_
// released, so write() is not held up by it. write_save() may queue a backup, which the loop then
// picks up in the same run.
void SaveKeeper::run_queued() {
    std::unique_lock lock(mutex_);
    while (has_work()) {
        // Copies first: they are rare, and saves on every frame would never let one through.
        if (!copies_.empty()) {
            CopyJob job = std::move(copies_.front());
            copies_.pop_front();
            // Set before unlocking: the job has left the queue, and without the flag flush() could
            // return while it is still being written.
            busy_ = true;
            lock.unlock();
            std::string error;
            {
                std::lock_guard io(io_);
                error = write_copy(job.reason, job.text);
            }
            lock.lock();
            if (!error.empty() && !backup_failure_told_) {
                backup_failure_told_ = true;
                notices_.push_back({Kind::BackupFailed, "a backup could not be written: " + error});
            }
        } else {
            std::string text = std::move(*pending_);
            // Emptied before the disk work, so a save arriving meanwhile waits as a new one
            // instead of being lost.
            pending_.reset();
            // The same text again (the once-a-second save of an idle farm, taps that changed
            // nothing) is in save.ini already: the disk is spared a write and a sync.
            if (written_ && *written_ == text && !failure_) {
                // Dropping the save may have emptied the queue, and a waiting flush() has to be
                // woken for that as well.
                done_.notify_all();
                continue;
            }
            busy_ = true;
            lock.unlock();
            write_save(text);
            lock.lock();
        }
        busy_ = false;
        done_.notify_all();
    }
}

void SaveKeeper::run_writer() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return has_work() || stopping_; });
        if (!has_work()) return;  // stopping, and every write asked for is done
        // run_queued() locks mutex_ itself, and a std::mutex must not be locked twice by one
        // thread.
        lock.unlock();
        run_queued();
        lock.lock();
    }
}

void SaveKeeper::stop_writer() {
    {
        // Changed under mutex_, so the writer cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

// Forgets the text only once it is stored; after a failure aside_ stays and the next call tries
// again under the same name.
std::string SaveKeeper::put_aside() {
    if (!aside_) return {};
    if (std::string error = storage_.put(aside_->name, aside_->text); !error.empty()) {
        return "the damaged save could not be kept aside first: " + error;
    }
    aside_.reset();
    return {};
}

// Storage work under io_ first, then the outcome under mutex_. A failed text is not queued again:
// the error stays in failure_ until a later save succeeds, and only the first of a run of failures
// posts a notice.
void SaveKeeper::write_save(const std::string& text) {
    std::string error;
    {
        std::lock_guard io(io_);
        error = put_aside();
        if (error.empty()) error = storage_.put(kSave, text);
    }
    std::lock_guard lock(mutex_);
    if (!error.empty()) {
        if (!failure_) notices_.push_back({Kind::WriteFailed, "the game could not be saved: " + error});
        failure_ = error;
        return;
    }
    if (failure_)
        notices_.push_back({Kind::WriteRecovered, "the game is saved again in " + storage_.describe(kSave)});
    failure_.reset();
    written_ = text;
    // One backup a period of play, of the save that ends it.
    if (const double now = steady_(); now - last_backup_ >= backup_every_) {
        last_backup_ = now;
        copies_.push_back({std::string(kPlainBackup), text});
    }
}

// Makes one copy and thins out its kind. The caller holds io_. Success also covers the cases where
// nothing needed writing.
std::string SaveKeeper::write_copy(const std::string& reason, const std::string& text) {
    // Before a first save there is no state to keep, and that must not count as a failure.
    if (text.empty()) return {};
    // Without the names the next sequence is not known, and a new copy could take an old one's.
    std::string failure;
    std::vector<KeptName> all = kept(failure);
    if (!failure.empty()) return failure;
    learn_sequences(all);
    // Read from the storage once and remembered afterwards. If the newest copy cannot be read this
    // stays unset, equals no text, and the new copy is made.
    if (!newest_copy_) {
        auto newest =
            std::find_if(all.begin(), all.end(), [](const KeptName& k) { return k.reason != kSetAside; });
        if (newest != all.end()) {
            if (Stored copy = storage_.read(newest->name); copy.status == Stored::Status::Text)
                newest_copy_ = std::move(copy.text);
        }
    }
    // A state kept already, as a copy of any kind, is not kept again: else a reset with nothing
    // played between, or a period of idling, fills the ten kept with one state.
    if (newest_copy_ == text) return {};
    const std::string name = next_name(reason);
    if (std::string error = storage_.put(name, text); !error.empty()) return error;
    newest_copy_ = text;
    std::vector<KeptName> same_kind = kept(failure, reason);
    if (!failure.empty()) return {};  // the extra ones go next time
    // The list is newest first and includes the copy just made: with eleven of a kind, index 10,
    // the oldest, goes. Removing after the write means a failed write costs no old copy.
    for (std::size_t i = kKeptOfEachKind; i < same_kind.size(); ++i) storage_.remove(same_kind[i].name);
    return {};
}

// Keeps the present save, then writes the new one; a step that fails returns before save.ini is
// overwritten. The caller has checked the text and flushed.
bool SaveKeeper::install(const std::string& text, std::string_view reason, std::string& why) {
    std::lock_guard io(io_);
    std::string current;
    {
        std::lock_guard lock(mutex_);
        current = newest_;
    }
    bool unreadable = false;
    switch (transfer_save_.status) {
        case Stored::Status::Missing: break;
        // A keeper opened for transfer has loaded nothing, so newest_ is empty and the text read
        // at opening is what must be kept.
        case Stored::Status::Text: current = transfer_save_.text; break;
        case Stored::Status::Unreadable: unreadable = true; break;
        case Stored::Status::LinkToNothing:
            why =
                storage_.describe(kSave) + " is " + transfer_save_.reason + "; nothing is written through it";
            return false;
    }
    if (std::string error = put_aside(); !error.empty()) {
        why = error;
        return false;
    }
    if (!current.empty()) {
        if (std::string error = write_copy(std::string(reason), current); !error.empty()) {
            why = "the save there could not be kept first: " + error;
            return false;
        }
    } else if (unreadable) {
        if (std::string error = storage_.move(kSave, next_name(kSetAside)); !error.empty()) {
            why = "the save there could not be kept first: " + error;
            return false;
        }
    }
    if (std::string error = storage_.put(kSave, text); !error.empty()) {
        why = "the save could not be written: " + error;
        return false;
    }
    std::lock_guard lock(mutex_);
    loaded_ = newest_ = text;
    written_ = text;
    // A save queued since the flush would otherwise be written over the text just installed.
    pending_.reset();
    failure_.reset();
    // A second import through this keeper then keeps the text installed here, and checked_save()
    // returns it.
    transfer_save_ = {Stored::Status::Text, text, {}};
    return true;
}

namespace {

// Returns false so that a caller can refuse in one statement. The reason comes by value, so `why`
// itself may be passed as the reason.
bool refused(std::string& why, SaveKeeper::Refusal* out, SaveKeeper::Refusal kind, std::string reason) {
    why = std::move(reason);
    if (out) *out = kind;
    return false;
}

}  // namespace

std::optional<std::string> SaveKeeper::checked_import(const std::string& text, std::string& why,
                                                      Refusal* refusal) {
    // The size goes first, so an oversized text is turned down without being parsed; one of
    // exactly the cap goes on to the check.
    if (text.size() > state::kSaveSizeCap) {
        refused(why, refusal, Refusal::NotASave, "not a whole save: larger than any save");
        return std::nullopt;
    }
    if (const state::SaveCheck check = state::check_save(text); !check.whole()) {
        refused(why, refusal, Refusal::NotASave, "not a whole save: " + check.reason);
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> SaveKeeper::checked_copy(const std::string& id, std::string& why,
                                                    Refusal* refusal) const {
    const auto refuse = [&](Refusal r, std::string reason) {
        refused(why, refusal, r, std::move(reason));
        return std::nullopt;
    };
    std::string failure;
    const std::vector<KeptName> all = kept(failure);
    // The id has to match a listed name before anything is read. If one folder failed to list but
    // the id turned up in the other, the copy is still used.
    if (std::none_of(all.begin(), all.end(), [&](const KeptName& k) { return k.name == id; })) {
        // A copy that cannot be listed cannot be told from one that is not there.
        if (!failure.empty()) return refuse(Refusal::CopyUnreadable, failure);
        return refuse(Refusal::NoSuchCopy, "no kept copy is named " + id);
    }
    Stored copy = storage_.read(id);
    if (copy.status != Stored::Status::Text) {
        return refuse(Refusal::CopyUnreadable, storage_.describe(id) + " cannot be read" +
                                                   (copy.reason.empty() ? "" : ": " + copy.reason));
    }
    if (const state::SaveCheck check = state::check_save(copy.text); !check.whole()) {
        return refuse(Refusal::CopyUnreadable,
                      storage_.describe(id) + " is not a whole save: " + check.reason);
    }
    // The move is spelled out because returning a member would otherwise copy the whole text.
    return std::move(copy.text);
}

bool SaveKeeper::import_save(const std::string& text, std::string& why, Refusal* refusal) {
    if (!checked_import(text, why, refusal)) return false;
    // Lets queued saves and copies finish first, so the restore point holds the latest play and
    // the import is the last thing written.
    flush();
    if (install(text, "before-import", why)) return true;
    return refused(why, refusal, Refusal::NotStored, why);
}

bool SaveKeeper::restore_copy(const std::string& id, std::string& why, Refusal* refusal) {
    // Read into memory before the flush: writing a queued backup can remove the oldest of its
    // kind, which may be the very copy asked for.
    const std::optional<std::string> text = checked_copy(id, why, refusal);
    if (!text) return false;
    flush();
    if (install(*text, "before-restore", why)) return true;
    return refused(why, refusal, Refusal::NotStored, why);
}

std::vector<KeptCopy> SaveKeeper::kept_copies() const {
    std::vector<KeptCopy> out;
    std::string unlisted;  // the menu lists what can be listed
    for (const KeptName& k : kept(unlisted)) out.push_back({k.name, stamp_label(k.stamp), k.reason});
    return out;
}

// Judges the text held since a transfer opening or the last install; the storage is not read
// again.
std::string SaveKeeper::checked_save() {
    const std::string where = storage_.describe(kSave);
    switch (transfer_save_.status) {
        case Stored::Status::Missing: throw SaveError("cannot read " + where + ": no such file");
        case Stored::Status::Unreadable:
        case Stored::Status::LinkToNothing:
            throw SaveError("cannot read " + where + ": " + transfer_save_.reason);
        case Stored::Status::Text: break;
    }
    if (const state::SaveCheck check = state::check_save(transfer_save_.text); !check.whole()) {
        throw SaveError(where + " is not a whole save: " + check.reason);
    }
    return transfer_save_.text;
}

// Returns a copy made under mutex_, as the writer thread may change failure_ at any moment.
std::optional<std::string> SaveKeeper::last_save_failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

bool SaveKeeper::tell_last_save_failure(std::ostream& err) const {
    auto failure = last_save_failure();
    if (failure) {
        err << "potatofarm: the last save failed, so the play since the last good save is lost: " << *failure
            << "\n";
    }
    return failure.has_value();
}

}  // namespace save
