#pragma once
// "save.ini" in a folder on disk, as the game's save store.
//
// Start-up: only a folder without save.ini is a first start. A save that reads whole is
// loaded and copied to a start-up backup. A damaged one is moved aside and the newest good
// backup loaded (with none, what can be read of it). One that cannot be read at all is never
// overwritten: the newest good backup is loaded after moving it aside, or, with no backup,
// the store refuses to open and nothing is touched.
//
// Writes go to a background thread so that no frame waits on the disk; writes that pile up
// while one is on its way are folded into the newest. A failed write keeps the old file and
// is retried by the next save; the game hears of it once, and again once writes work again.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/services.h"
#include "native/file_system.h"
#include "native/save_folder.h"

namespace native {

class FileSaveStore final : public engine::SaveStore {
public:
    struct Options {
        FileSystem* fs = nullptr;    // the machine's own when none
        SaveFolder::LocalClock now;  // names backups; the machine's local time when none
        std::chrono::steady_clock::duration backup_every = std::chrono::minutes(10);
    };
    // Opens the folder (see SaveFolder) and reads the save; throws SaveFolderError with the
    // message for the player when the folder cannot be used or the save cannot be read.
    explicit FileSaveStore(std::filesystem::path folder) : FileSaveStore(std::move(folder), Options{}) {}
    FileSaveStore(std::filesystem::path folder, Options options);
    ~FileSaveStore() override;  // finishes the writes asked for

    std::string read() override { return loaded_; }
    void write(const std::string& text) override;
    void flush() override;
    void keep_restore_point(std::string_view reason) override;
    std::optional<engine::SaveNotice> take_notice() override;

    // After flush(): whether the newest save failed to reach the disk, and why.
    std::optional<std::string> last_save_failure() const;
    // After flush(): says on `err` that the newest save failed, if it did, and returns true then
    // (the game's exit status is 1).
    bool tell_last_save_failure(std::ostream& err) const;
    const std::filesystem::path& path() const { return file_; }
    // The folder, for other files the game keeps in it (settings.ini), written the same
    // crash-safe way.
    SaveFolder& folder() { return folder_; }

private:
    struct BackupJob {
        std::string reason, text;
    };
    void open_save();
    void load_backup_instead(const std::string& what_is_wrong, bool readable, const std::string& text);
    void post(engine::SaveNotice::Kind kind, std::string detail);
    void writer_loop();
    void write_save(const std::string& text);
    void write_backup(const BackupJob& job);

    FileSystem& fs_;
    SaveFolder folder_;
    std::filesystem::path file_;
    std::chrono::steady_clock::duration backup_every_;
    std::string loaded_;  // what the game starts from

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::optional<std::string> pending_;
    std::deque<BackupJob> backups_;
    std::string newest_;  // the newest text asked for (or loaded): what a restore point keeps
    bool busy_ = false;
    bool stopping_ = false;
    std::optional<std::string> failure_;  // why the newest save failed, while it does
    bool backup_failure_told_ = false;
    std::chrono::steady_clock::time_point last_backup_;
    std::deque<engine::SaveNotice> notices_;
    std::thread writer_;
};

// The user's data folder for the game: $XDG_DATA_HOME/potatofarm, else
// ~/.local/share/potatofarm (the current folder if neither is known).
std::filesystem::path default_save_folder();

}  // namespace native
