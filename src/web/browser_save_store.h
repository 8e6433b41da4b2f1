#pragma once
// save.ini in the browser's storage, kept as the desktop keeps its save folder:
//
//   potatofarm/save.ini                                  the save
//   potatofarm/backups/save-YYYYMMDD-HHMMSS.ini          at start-up and every 10 minutes of
//                                                        play, newest 10 kept
//   potatofarm/backups/save-YYYYMMDD-HHMMSS-REASON.ini   restore points (before-fresh,
//                                                        before-import, ...), newest 10 of each
//   potatofarm/save.ini.damaged-YYYYMMDD-HHMMSS          a damaged save, kept aside, never
//                                                        removed
//
// Start-up as on the desktop: no save is a first start; a whole one is loaded and backed up; a
// damaged one is kept aside and the newest good backup loaded (with none, what can be read of
// it); one that is not a text at all, with no backup, is left as it is and the store refuses
// to open (std::runtime_error with the message for the player).
// The save is one key, so a put lands whole or not at all, and puts never overlap: the page
// has one thread. Saves made within one batch of frames are folded into one put at its end
// (flush); a put the browser refuses keeps the text waiting for the next flush, and the game
// hears of it once, and again once puts work again.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services.h"
#include "web/key_value.h"

namespace web {

// A backup, restore point or damaged save kept beside the save, as the page's menu lists it.
struct KeptCopy {
    std::string id;      // stable while the copy is kept (its storage key)
    std::string label;   // its date, "YYYY-MM-DD HH:MM:SS"
    std::string reason;  // "backup", "before-reset", "before-import", "before-fresh", "damaged",
                         // "before-restore"
};

inline constexpr std::string_view kSaveKey = "potatofarm/save.ini";
inline constexpr std::string_view kBackupPrefix = "potatofarm/backups/save-";
inline constexpr int kBackupsKept = 10;          // of each kind
inline constexpr double kBackupEvery = 10 * 60;  // seconds of play

class BrowserSaveStore final : public engine::SaveStore {
public:
    using LocalClock = std::function<engine::LocalTime()>;  // names backups
    using Seconds = std::function<double()>;                // a steady clock, for the backup period

    struct Start {
        bool fresh = false;  // start from nothing; the save there was is kept as a restore point
    };
    BrowserSaveStore(KeyValueStore& storage, LocalClock now, Seconds steady, Start start);

    std::string read() override { return loaded_; }
    void write(const std::string& text) override;
    void flush() override;
    void keep_restore_point(std::string_view reason) override;
    std::optional<engine::SaveNotice> take_notice() override;

    // A file from outside in place of the save: refused (false, with `why`) unless it is a
    // whole save; otherwise the save there was is kept as a restore point first.
    bool import_save(const std::string& text, std::string& why);

    // ---- the copies kept beside the save, for the page's menu ----
    // Every backup, restore point and damaged save kept, newest first.
    std::vector<KeptCopy> kept_copies() const;
    // The kept copy `id` in place of the save, once the save there is has been kept as a
    // "before-restore" restore point: refused (false, with `why`) for an id not kept, or a copy
    // that is not a whole save.
    bool restore_copy(const std::string& id, std::string& why);
    // ---- end of the kept copies ----

    // The last put was refused by the browser.
    bool failing() const { return failing_; }

private:
    void open_save();
    void load_backup_instead(const std::string& what_is_wrong, bool readable, const std::string& text);
    std::string stamp() const;
    void write_backup(std::string_view reason, const std::string& text);
    void post(engine::SaveNotice::Kind kind, std::string detail);

    KeyValueStore& storage_;
    LocalClock now_;
    Seconds steady_;
    std::string loaded_;
    std::optional<std::string> pending_;
    std::string newest_;  // the newest text the game saved
    double last_backup_ = 0;
    bool failing_ = false;
    std::deque<engine::SaveNotice> notices_;
};

}  // namespace web
