#pragma once
// The save keeper (save/save_keeper.h) over the browser's storage: each name of the keeper is a
// key under "potatofarm/".
//
//   potatofarm/save.ini                                        the save
//   potatofarm/backups/save-YYYYMMDD-HHMMSS-NNNNNN[-REASON].ini  backups and restore points
//   potatofarm/save.ini.damaged-YYYYMMDD-HHMMSS-NNNNNN          saves set aside
//
// A key is put whole or not at all, and puts never overlap: the page has one thread. Saves
// made within one batch of frames are folded into one put at its end (flush). A storage that
// is full at start-up still starts the game from its save; the player is told, as of any save
// the browser refuses, and the next flush tries again.
#include <string>
#include <string_view>

#include "save/save_keeper.h"
#include "web/key_value.h"

namespace web {

inline constexpr std::string_view kKeyPrefix = "potatofarm/";
inline constexpr std::string_view kSaveKey = "potatofarm/save.ini";
inline constexpr std::string_view kBackupPrefix = "potatofarm/backups/";
inline constexpr double kBackupEvery = 10 * 60;  // seconds of play

// The keeper's names as keys.
class KeyValueStorage final : public save::Storage {
public:
    explicit KeyValueStorage(KeyValueStore& store) : store_(store) {}
    save::Stored read(const std::string& name) override;
    std::string put(const std::string& name, std::string_view text) override;
    std::string move(const std::string& from, const std::string& to) override;
    void remove(const std::string& name) override;
    save::Listing list(const std::string& folder) override;
    std::string describe(const std::string& name) const override { return key(name); }

private:
    static std::string key(const std::string& name) { return std::string(kKeyPrefix) + name; }
    KeyValueStore& store_;
};

namespace detail {
struct BrowserStorage {
    explicit BrowserStorage(KeyValueStore& store) : storage(store) {}
    KeyValueStorage storage;
};
}  // namespace detail

class BrowserSaveStore final : private detail::BrowserStorage, public save::SaveKeeper {
public:
    struct Start {
        bool fresh = false;  // start from nothing; the save there was is kept as a restore point
    };
    // Throws save::SaveError (a std::runtime_error) with the message for the player when the
    // save cannot be used.
    BrowserSaveStore(KeyValueStore& store, LocalClock now, Seconds steady, Start start);
};

}  // namespace web
