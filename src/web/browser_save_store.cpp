#include "web/browser_save_store.h"

#include <algorithm>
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
    pending_.reset();
    newest_ = text;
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

// ---- the copies kept beside the save, for the page's menu ----------------------------------

namespace web {

namespace {

constexpr std::string_view kDamagedPrefix = ".damaged-";
constexpr std::size_t kStampSize = 15;  // YYYYMMDD-HHMMSS

bool stamp_digits(std::string_view stamp) {
    if (stamp.size() != kStampSize || stamp[8] != '-') return false;
    for (std::size_t i = 0; i < kStampSize; ++i) {
        if (i != 8 && (stamp[i] < '0' || stamp[i] > '9')) return false;
    }
    return true;
}

// "20261222-120000" as "2026-12-22 12:00:00".
std::string date_of(std::string_view stamp) {
    std::string out;
    out.append(stamp.substr(0, 4))
        .append("-")
        .append(stamp.substr(4, 2))
        .append("-")
        .append(stamp.substr(6, 2));
    out.append(" ").append(stamp.substr(9, 2)).append(":").append(stamp.substr(11, 2)).append(":");
    out.append(stamp.substr(13, 2));
    return out;
}

struct Ranked {
    KeptCopy copy;
    std::string stamp;
    int second = 1;  // two of a kind within a second: ".2", ".3", ...
};

// A key of a kept copy, read back into its date and reason; nothing for any other key.
std::optional<Ranked> read_key(const std::string& key) {
    const std::string damaged = std::string(kSaveKey) + std::string(kDamagedPrefix);
    Ranked r;
    std::string_view rest;
    if (key.starts_with(damaged)) {
        rest = std::string_view(key).substr(damaged.size());
        r.copy.reason = "damaged";
    } else if (key.starts_with(kBackupPrefix) && key.ends_with(".ini")) {
        rest = std::string_view(key).substr(kBackupPrefix.size());
        rest.remove_suffix(4);
        r.copy.reason = "backup";
    } else {
        return std::nullopt;
    }
    if (rest.size() < kStampSize || !stamp_digits(rest.substr(0, kStampSize))) return std::nullopt;
    r.stamp = std::string(rest.substr(0, kStampSize));
    rest.remove_prefix(kStampSize);
    if (rest.starts_with('.')) {
        std::size_t digits = 1;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
        if (digits == 1) return std::nullopt;
        r.second = std::stoi(std::string(rest.substr(1, digits - 1)));
        rest.remove_prefix(digits);
    }
    if (r.copy.reason == "damaged") {
        if (!rest.empty()) return std::nullopt;
    } else if (rest.starts_with('-') && rest.size() > 1) {
        r.copy.reason = std::string(rest.substr(1));
    } else if (!rest.empty()) {
        return std::nullopt;
    }
    r.copy.id = key;
    r.copy.label = date_of(r.stamp);
    return r;
}

}  // namespace

std::vector<KeptCopy> BrowserSaveStore::kept_copies() const {
    std::vector<Ranked> found;
    for (const std::string& prefix :
         {std::string(kBackupPrefix), std::string(kSaveKey) + std::string(kDamagedPrefix)}) {
        for (const std::string& key : storage_.keys(prefix)) {
            if (auto r = read_key(key)) found.push_back(std::move(*r));
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Ranked& a, const Ranked& b) {
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.second > b.second;
    });
    std::vector<KeptCopy> out;
    for (Ranked& r : found) out.push_back(std::move(r.copy));
    return out;
}

bool BrowserSaveStore::restore_copy(const std::string& id, std::string& why) {
    if (!read_key(id)) {
        why = "no such copy is kept";
        return false;
    }
    const std::optional<std::string> text = storage_.get(id);
    if (!text) {
        why = "no such copy is kept";
        return false;
    }
    const state::SaveCheck check = state::check_save(*text);
    if (!check.whole()) {
        why = "not a whole save: " + check.reason;
        return false;
    }
    flush();
    keep_restore_point("before-restore");
    if (!storage_.put(std::string(kSaveKey), *text)) {
        why = "the browser refused to store it";
        return false;
    }
    pending_.reset();
    newest_ = *text;
    return true;
}

}  // namespace web
