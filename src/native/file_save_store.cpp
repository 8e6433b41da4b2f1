/*
 * Joins the locked save folder to the save keeper and gives the keeper a thread for its background
 * writes. The folder base is built first because the keeper reads through its storage.
 */
#include "native/file_save_store.h"

#include <cstdlib>

namespace native {

FileSaveStore::FileSaveStore(std::filesystem::path folder, Options o)
    : LockedFolder(std::move(folder), o.fs ? *o.fs : real_file_system()),
      SaveKeeper(storage, {.now = std::move(o.now),
                           .steady = std::move(o.steady),
                           .backup_every = std::chrono::duration<double>(o.backup_every).count(),
                           .start = Start::Game,
                           .writes = Writes::Background}) {
    writer_ = std::thread([this] { run_writer(); });
}

FileSaveStore::~FileSaveStore() {
    // The writer must be told to stop before the join, or the join would wait on a thread still
    // running.
    stop_writer();
    writer_.join();
}

std::filesystem::path default_save_folder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "potatofarm";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "potatofarm";
    }
    return std::filesystem::current_path() / "potatofarm";
}

}  // namespace native
