#pragma once
// The save keeper: "save.ini", its backups, restore points and the saves set aside, over a
// small storage (save/storage.h) that the save folder and the browser's storage both are. One
// code for every rule:
//
// Start-up. A whole save is loaded, and backed up unless the newest backup holds the same. A
// damaged one (state/save_check.h) is copied aside and the newest good backup written whole
// as save.ini before the game starts, so that a crash at any point leaves the old state or
// the new; with no good backup, what can be read of it is loaded. One whose bytes cannot be
// had is moved aside (it cannot be copied) and the backup written; with no backup it is left
// alone and the keeper refuses to open. Only a storage with no save, no backup and nothing set
// aside is a first start: without save.ini the newest good backup is loaded and written. A
// save.ini that is a link to nothing is refused and nothing is written through it. A storage
// whose copies cannot be listed is never taken for one without copies: where the choice
// depends on them, the keeper refuses to open. A newer copy that cannot be read is named to
// the player when an older one is loaded.
//
// Backups: one at start-up and one each period of play (not one a save); a restore point before
// a change the player cannot undo (the old man's reset, an import, a restore, a fresh start).
// None replaces another: each takes the next sequence (save/kept_names.h). A copy equal to the
// newest copy of any kind is not made again, so idling or resets with nothing played between
// do not fill the ten kept of a kind with one state.
// Saves set aside are never removed.
//
// Writes. A save is folded into the newest one waiting, and one equal to the save last written
// is not written again. With Writes::Background the owner
// runs run_writer() on a thread of its own, so no frame waits on the disk; with
// Writes::OnFlush the writes wait for flush() (the page puts once a batch of frames). A failed
// save keeps the old file and is retried by the next; the game hears of it once, and again
// once saves work again.
#include <condition_variable>
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services.h"
#include "save/kept_names.h"
#include "save/storage.h"

namespace save {

// A backup, restore point or save set aside, for a menu that lists them.
struct KeptCopy {
    std::string id;      // stable while the copy is kept: its name in the storage
    std::string label;   // when it was made, local time: "2026-12-22 12:00:00"
    std::string reason;  // "backup", "before-reset", "before-import", "before-fresh",
                         // "before-restore", "damaged"
};

class SaveKeeper : public engine::SaveStore {
public:
    using LocalClock = std::function<engine::LocalTime()>;  // labels the copies
    using Seconds = std::function<double()>;                // a steady clock, for the backup period
    enum class Start {
        Game,      // the game starts from the save (the rules above)
        Fresh,     // the game starts from nothing; the save there was is kept as a restore point
        Transfer,  // no game: only export and import; nothing is written on opening
    };
    enum class Writes { OnFlush, Background };
    struct Options {
        LocalClock now;                 // the machine's local time when none
        Seconds steady;                 // the machine's steady clock when none
        double backup_every = 10 * 60;  // seconds of play
        Start start = Start::Game;
        Writes writes = Writes::OnFlush;
    };
    // Opens the save; throws SaveError when it cannot be used.
    SaveKeeper(Storage& storage, Options options);
    ~SaveKeeper() override;

    std::string read() override;
    void write(const std::string& text) override;
    void flush() override;
    void keep_restore_point(std::string_view reason) override;
    std::optional<engine::SaveNotice> take_notice() override;

    // Every copy kept, newest first.
    std::vector<KeptCopy> kept_copies() const;
    // Why an import or a restore was refused, for a front end that words it for the player;
    // `why` says it in detail.
    enum class Refusal {
        NotASave,        // the text is not a whole save
        NoSuchCopy,      // no kept copy has that id (any more)
        CopyUnreadable,  // the copy is there but cannot be read, or is not a whole save
        NotStored,       // the storage would not take the save (or keep the one there first)
    };
    // A text from outside in place of the save: refused (false, with `why`) unless it is a
    // whole save; otherwise the save there is kept as a "before-import" restore point first
    // (one that cannot be read is moved aside), then the text is written whole as save.ini.
    // The game that runs must not save after it (its next save would replace the import).
    bool import_save(const std::string& text, std::string& why, Refusal* refusal = nullptr);
    // A kept copy (by its id) in place of the save, through the same checks as an import; the
    // save there is kept as a "before-restore" restore point first.
    bool restore_copy(const std::string& id, std::string& why, Refusal* refusal = nullptr);
    // What an import or a restore would take, through the same checks, and nothing written: the
    // text, or nullopt with `why` (and the refusal) as the import or the restore would refuse.
    // The menu shows what is in it before the player is asked.
    static std::optional<std::string> checked_import(const std::string& text, std::string& why,
                                                     Refusal* refusal = nullptr);
    std::optional<std::string> checked_copy(const std::string& id, std::string& why,
                                            Refusal* refusal = nullptr) const;
    // The stored save, checked whole, for an export; throws SaveError.
    std::string checked_save();

    // After flush(): whether the newest save failed to reach the storage, and why.
    std::optional<std::string> last_save_failure() const;
    bool failing() const { return last_save_failure().has_value(); }
    // After flush(): says on `err` that the newest save failed, if it did, and returns true then
    // (the game's exit status is 1).
    bool tell_last_save_failure(std::ostream& err) const;

    // Writes::Background: the writer's loop, until stop_writer(); the owner runs it on a thread
    // and stops it before the keeper goes.
    void run_writer();
    void stop_writer();

private:
    struct CopyJob {
        std::string reason, text;
    };
    struct Aside {
        std::string name, text;
    };
    void open_for_game(bool fresh);
    void open_for_transfer();
    // `readable`: the save is damaged text, of which what can be read may be loaded.
    void load_backup_instead(const Stored& save, const std::string& what_is_wrong, bool readable);
    void load_without_save();
    // The newest whole backup or restore point, and the newer copies that could not be read on
    // the way to it. A storage that cannot be listed is refused: `about` begins the line.
    struct Found {
        std::optional<std::pair<KeptName, std::string>> backup;
        std::vector<std::string> unreadable_newer;  // names
    };
    Found newest_good_backup(const std::string& about);
    // Every copy of one reason (or all), newest first; `failure` says why a folder could not be
    // listed (then the copies are what could be), and is empty when both could.
    std::vector<KeptName> kept(std::string& failure, std::string_view reason = {}) const;
    std::vector<KeptName> kept_or_refuse(const std::string& about);
    void learn_sequences(const std::vector<KeptName>& copies);
    // "; the newer copies X and Y could not be read" for the player's line, or "".
    std::string unreadable_note(const std::vector<std::string>& names) const;
    std::string next_name(std::string_view reason);
    void post(engine::SaveNotice::Kind kind, std::string detail);
    void run_queued();  // Writes::OnFlush, and start-up
    bool has_work() const { return pending_ || !copies_.empty(); }
    // Each takes io_ and not mutex_.
    void write_save(const std::string& text);
    std::string write_copy(const std::string& reason, const std::string& text);
    bool install(const std::string& text, std::string_view reason, std::string& why);
    // The damaged save waiting to be set aside, put there: empty, or why it could not be. The
    // caller holds io_.
    [[nodiscard]] std::string put_aside();

    Storage& storage_;
    LocalClock now_;
    Seconds steady_;
    double backup_every_;
    Writes writes_;
    std::string loaded_;  // what the game starts from
    std::optional<std::string> written_;  // what this keeper last wrote whole as save.ini (mutex_)
    Stored transfer_save_;

    std::mutex io_;  // one writer to the storage at a time
    std::uint64_t next_sequence_ = 1;
    std::optional<std::string> newest_copy_;  // the newest backup or restore point's text, as known
    std::optional<Aside> aside_;              // a damaged save to copy aside before save.ini is written
    double last_backup_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::optional<std::string> pending_;
    std::deque<CopyJob> copies_;
    std::string newest_;  // the newest text asked for (or loaded): what a restore point keeps
    bool busy_ = false;
    bool stopping_ = false;
    std::optional<std::string> failure_;  // why the newest save failed, while it does
    bool backup_failure_told_ = false;
    std::deque<engine::SaveNotice> notices_;
};

}  // namespace save
