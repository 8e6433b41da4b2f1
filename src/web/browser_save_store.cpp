#include "web/browser_save_store.h"

#include <stdexcept>

#include "state/save_check.h"

namespace web {

BrowserSaveStore::BrowserSaveStore(KeyValueStore& storage, LocalClock now, Seconds steady, Start start)
    : storage_(storage), now_(std::move(now)), steady_(std::move(steady)) {
    if (start.fresh) {
        keep_restore_point("before-fresh");
        storage_.remove(std::string(kSaveKey));
    }
    open_save();
    newest_ = loaded_;
    last_backup_ = steady_();
}

void BrowserSaveStore::open_save() {
    const std::optional<std::string> text = storage_.get(std::string(kSaveKey));
    if (!text) return;  // a first start
    const state::SaveCheck check = state::check_save(*text);
    switch (check.verdict) {
        case state::SaveCheck::Verdict::Whole:
            loaded_ = *text;
            write_backup("", loaded_);
            return;
        case state::SaveCheck::Verdict::Damaged:
            load_backup_instead("is damaged (" + check.reason + ")", true, *text);
            return;
        case state::SaveCheck::Verdict::NotText:
            load_backup_instead("cannot be read (" + check.reason + ")", false, *text);
            return;
    }
}

void BrowserSaveStore::load_backup_instead(const std::string& what_is_wrong, bool readable,
                                           const std::string& text) {
    const std::string about = "the browser's save " + what_is_wrong;
    std::optional<std::string> backup_key, backup;
    const std::vector<std::string> backups = storage_.keys(std::string(kBackupPrefix));
    for (auto it = backups.rbegin(); it != backups.rend() && !backup; ++it) {
        auto candidate = storage_.get(*it);
        if (candidate && state::check_save(*candidate).whole()) {
            backup_key = *it;
            backup = std::move(candidate);
        }
    }
    if (!backup && !readable) {
        throw std::runtime_error(about + "; it was left as it is and there is no backup to load");
    }
    // Kept aside before anything else is written, so it is never overwritten unseen.
    const std::string aside = std::string(kSaveKey) + ".damaged-" + stamp();
    if (!storage_.put(aside, text)) {
        throw std::runtime_error(about + "; it was left as it is: the browser would not keep a copy of it");
    }
    storage_.remove(std::string(kSaveKey));
    if (backup) {
        loaded_ = std::move(*backup);
        post(engine::SaveNotice::Kind::Restored,
             about + "; it was kept as " + aside + " and the backup " + *backup_key + " was loaded");
    } else {
        loaded_ = text;
        post(engine::SaveNotice::Kind::Damaged,
             about + "; it was kept as " + aside +
                 "; with no backup to load, what could be read of it was loaded");
    }
}

void BrowserSaveStore::post(engine::SaveNotice::Kind kind, std::string detail) {
    notices_.push_back({kind, std::move(detail)});
}

std::optional<engine::SaveNotice> BrowserSaveStore::take_notice() {
    if (notices_.empty()) return std::nullopt;
    engine::SaveNotice n = std::move(notices_.front());
    notices_.pop_front();
    return n;
}

void BrowserSaveStore::write(const std::string& text) {
    pending_ = text;
    newest_ = text;
}

void BrowserSaveStore::flush() {
    if (!pending_) return;
    const bool failed = !storage_.put(std::string(kSaveKey), *pending_);
    if (failed != failing_) {
        post(failed ? engine::SaveNotice::Kind::WriteFailed : engine::SaveNotice::Kind::WriteRecovered,
             failed ? "the browser would not store the save (its storage is full or switched off); the "
                      "next save tries again"
                    : "the browser stores the save again");
    }
    failing_ = failed;
    if (failing_) return;
    pending_.reset();
    if (steady_() - last_backup_ >= kBackupEvery) {
        write_backup("", newest_);
        last_backup_ = steady_();
    }
}

void BrowserSaveStore::keep_restore_point(std::string_view reason) {
    // The newest save, whether or not it has been put yet.
    const std::string text = pending_ ? *pending_ : storage_.get(std::string(kSaveKey)).value_or("");
    if (!text.empty()) write_backup(reason, text);
}

bool BrowserSaveStore::import_save(const std::string& text, std::string& why) {
    if (text.size() > state::kSaveSizeCap) {
        why = "not a whole save: larger than any save";
        return false;
    }
    const state::SaveCheck check = state::check_save(text);
    if (!check.whole()) {
        why = "not a whole save: " + check.reason;
        return false;
    }
    flush();
    keep_restore_point("before-import");
    if (!storage_.put(std::string(kSaveKey), text)) {
        why = "the browser refused to store it";
        return false;
    }
    return true;
}

std::string BrowserSaveStore::stamp() const {
    return engine::file_stamp(now_());
}

void BrowserSaveStore::write_backup(std::string_view reason, const std::string& text) {
    const std::string suffix = reason.empty() ? ".ini" : "-" + std::string(reason) + ".ini";
    std::string key = std::string(kBackupPrefix) + stamp() + suffix;
    // Two of a kind within a second keep both.
    for (int n = 2; storage_.get(key); ++n) {
        key = std::string(kBackupPrefix) + stamp() + "." + std::to_string(n) + suffix;
    }
    if (!storage_.put(key, text)) {
        post(engine::SaveNotice::Kind::BackupFailed, "the browser would not keep the backup " + key);
        return;
    }
    // Rotation: the newest of this kind stay. Backups of a kind end in the same suffix, and a
    // plain backup's name has only the stamp before ".ini".
    std::vector<std::string> kind;
    for (const std::string& k : storage_.keys(std::string(kBackupPrefix))) {
        const std::string_view rest = std::string_view(k).substr(kBackupPrefix.size());
        const bool plain = rest.find('-', 9) == std::string_view::npos;
        if (reason.empty() ? plain : (!plain && rest.ends_with(suffix))) kind.push_back(k);
    }
    for (std::size_t i = 0; i + kBackupsKept < kind.size(); ++i) storage_.remove(kind[i]);
}

}  // namespace web
