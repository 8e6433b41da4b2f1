#pragma once
// The save folder on disk: "save.ini", its lock, its backups and the files kept aside.
//
//   save.ini                              the save
//   save.lock                             held (flock) by the one game or tool using the folder
//   save.ini.damaged-YYYYMMDD-HHMMSS      a damaged or unreadable save, moved aside, never deleted
//   backups/save-YYYYMMDD-HHMMSS.ini      at start-up and every 10 minutes of play, newest 10 kept
//   backups/save-YYYYMMDD-HHMMSS-before-reset.ini, ...-before-import.ini
//                                         restore points, newest 10 of each kind kept
//
// Every file is written whole: a temporary file with a name no other writer uses, forced to
// disk, renamed over the old one, and the folder forced to disk. Temporary files a killed
// game left behind are removed when the folder is next opened.
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/services.h"
#include "native/file_system.h"
#include "native/outside_file.h"

namespace native {

// What a player reads when the folder cannot be used: one line naming the file and the reason.
struct SaveFolderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr int kBackupsKept = 10;  // of each kind

struct Backup {
    std::filesystem::path file;
    std::string text;
};

class SaveFolder {
public:
    using LocalClock = std::function<engine::LocalTime()>;
    // Creates the folder, takes its lock and clears leftover temporary files; throws
    // SaveFolderError when the folder cannot be made or written, or another game holds it.
    SaveFolder(std::filesystem::path folder, FileSystem& fs, LocalClock now);
    ~SaveFolder();  // lets go of the lock
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path save_file() const { return folder_ / "save.ini"; }
    std::filesystem::path backup_folder() const { return folder_ / "backups"; }

    OutsideFile read_save() { return read_outside_file(fs_, save_file()); }
    // Writes a whole file the crash-safe way; empty on success, else why not.
    std::string write_whole(const std::filesystem::path& file, std::string_view text);
    // The save itself; a symbolic link is written through to its target, and stays a link.
    std::string write_save(std::string_view text) { return write_whole(fs_.write_target(save_file()), text); }
    // A backup (reason empty) or a restore point ("before-reset"), then the rotation of its
    // kind. Empty on success, else why not.
    std::string write_backup(std::string_view reason, std::string_view text);
    // Moves save.ini aside as save.ini.damaged-YYYYMMDD-HHMMSS; the new name, or why not.
    std::filesystem::path move_aside(std::string& error);
    // The newest backup of any kind that reads as a whole save.
    std::optional<Backup> newest_good_backup();

private:
    std::string stamp() const;  // YYYYMMDD-HHMMSS, local time
    void remove_leftovers(const std::filesystem::path& folder);

    std::filesystem::path folder_;
    FileSystem& fs_;
    LocalClock now_;
    int lock_fd_ = -1;
    std::atomic<unsigned> temp_count_{0};
};

}  // namespace native
