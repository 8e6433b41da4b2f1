#pragma once
// The save keeper (save/save_keeper.h) over the save folder on disk: the folder's lock is held
// while the store lives, and a writer thread of its own takes every write, so that no frame
// waits on the disk.
#include <chrono>
#include <filesystem>
#include <thread>

#include "native/file_system.h"
#include "native/folder_storage.h"
#include "native/save_folder.h"
#include "save/save_keeper.h"

namespace native {

namespace detail {
// Built before the keeper, which opens the save through them.
struct LockedFolder {
    LockedFolder(std::filesystem::path folder, FileSystem& fs)
        : folder(std::move(folder), fs), storage(this->folder) {}
    SaveFolder folder;
    FolderStorage storage;
};
}  // namespace detail

class FileSaveStore final : private detail::LockedFolder, public save::SaveKeeper {
public:
    struct Options {
        FileSystem* fs = nullptr;          // the machine's own when none
        save::SaveKeeper::LocalClock now;  // labels the copies; the machine's local time when none
        std::chrono::steady_clock::duration backup_every = std::chrono::minutes(10);
        save::SaveKeeper::Seconds steady;  // for the backup period; the machine's when none
    };
    // Opens the folder (see SaveFolder) and reads the save; throws SaveFolderError with the
    // message for the player when the folder cannot be used or the save cannot be read.
    explicit FileSaveStore(std::filesystem::path folder) : FileSaveStore(std::move(folder), Options{}) {}
    FileSaveStore(std::filesystem::path folder, Options options);
    ~FileSaveStore() override;  // finishes the writes asked for

    std::filesystem::path path() const { return LockedFolder::folder.save_file(); }
    // The folder, for other files the game keeps in it (settings.ini), written the same
    // crash-safe way.
    SaveFolder& folder() { return LockedFolder::folder; }

private:
    std::thread writer_;
};

// The user's data folder for the game: $XDG_DATA_HOME/potatofarm, else
// ~/.local/share/potatofarm (the current folder if neither is known).
std::filesystem::path default_save_folder();

}  // namespace native
