#include "web/browser_save_store.h"

#include <cstdio>

#include "state/game_state.h"
#include "state/ini.h"
#include "state/save_file.h"

namespace web {

BrowserSaveStore::BrowserSaveStore(KeyValueStore& storage, LocalClock now, Seconds steady, Start start)
    : storage_(storage), now_(std::move(now)), steady_(std::move(steady)) {
    if (start.fresh) {
        keep_restore_point("before-fresh");
        storage_.remove(std::string(kSaveKey));
    }
    loaded_ = storage_.get(std::string(kSaveKey)).value_or("");
    newest_ = loaded_;
    if (!loaded_.empty()) write_backup("", loaded_);
    last_backup_ = steady_();
}

void BrowserSaveStore::write(const std::string& text) {
    pending_ = text;
    newest_ = text;
}

void BrowserSaveStore::flush() {
    if (!pending_) return;
    failing_ = !storage_.put(std::string(kSaveKey), *pending_);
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
    const state::IniDocument doc = state::IniDocument::parse(text);
    bool holds_record = false;
    for (const state::Key& k : state::keys()) {
        auto value = doc.get(state::kSaveSection, k.name);
        if (value && state::parse_number(*value)) holds_record = true;
    }
    if (!holds_record) {
        why = "not a save of this game: no [save] section with the game's numbers";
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
    const engine::LocalTime t = now_();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

void BrowserSaveStore::write_backup(std::string_view reason, const std::string& text) {
    const std::string suffix = reason.empty() ? ".ini" : "-" + std::string(reason) + ".ini";
    std::string key = std::string(kBackupPrefix) + stamp() + suffix;
    // Two of a kind within a second keep both.
    for (int n = 2; storage_.get(key); ++n) {
        key = std::string(kBackupPrefix) + stamp() + "." + std::to_string(n) + suffix;
    }
    if (!storage_.put(key, text)) return;  // a backup the browser refuses leaves the save as it is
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
