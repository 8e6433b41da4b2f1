#pragma once
// The save folder on disk: its lock, and files written whole. What the files are and how they
// are named is the save keeper's (save/save_keeper.h); native/folder_storage.h maps its names
// onto this folder.
//
// Every file is written whole: a temporary file beside the real target (beside the file a
// linked save.ini points to, not beside the link), with a name no other writer uses, forced to
// disk, renamed over the old one, and the folder forced to disk. A file that is there keeps its
// mode (a save of mode 600 stays 600). Temporary files a killed game left behind are removed
// when the folder is next opened, and those of a killed export at the next export to that file.
// The lock covers the folder and the folder of the save's real file (where save.ini is a
// link, the target's).
#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "native/file_system.h"
#include "save/storage.h"

namespace native {

// What a player reads when the folder cannot be used: one line naming the file and the reason.
using SaveFolderError = save::SaveError;

class SaveFolder {
public:
    // Creates the folder, takes its lock and clears leftover temporary files; throws
    // SaveFolderError when the folder cannot be made or written, or another game holds it.
    SaveFolder(std::filesystem::path folder, FileSystem& fs);
    ~SaveFolder();  // lets go of the lock
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path save_file() const { return folder_ / "save.ini"; }
    std::filesystem::path backup_folder() const { return folder_ / "backups"; }
    FileSystem& file_system() { return fs_; }

    // Makes a folder and the parents it lacks, each one's name forced to disk in its parent
    // (else a power cut could lose the folder with every file in it). 0, or -errno.
    int make_folder(const std::filesystem::path& p);
    // Writes a whole file the crash-safe way; a new file gets `new_file_mode` (else 0644 less
    // the umask). Empty on success, else why not.
    std::string write_whole(const std::filesystem::path& file, std::string_view text,
                            std::optional<mode_t> new_file_mode = std::nullopt);
    // An export: to a regular file or a new name only (never over a FIFO or a device), through
    // a link to its target. Empty on success, else why not.
    std::string write_export(const std::filesystem::path& file, std::string_view text);

private:
    int sync_folder(const std::filesystem::path& dir);
    void lock_save_file();
    // Temporary files of exports to `target` that a killed game left.
    void remove_dead_exports(const std::filesystem::path& target);
    void remove_leftovers(const std::filesystem::path& folder, std::string_view of_file = {});

    std::filesystem::path folder_;
    FileSystem& fs_;
    int lock_fd_ = -1;
    int target_lock_fd_ = -1;  // the folder of the save's real file
    std::atomic<unsigned> temp_count_{0};
};

}  // namespace native
