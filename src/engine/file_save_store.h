#pragma once
// "save.ini" in a folder on disk. Writes go to a background thread so that no frame waits on
// the disk: each one lands as a temporary file in the same folder, flushed to disk and renamed
// over the old file, so a crash at any moment leaves the previous or the new complete file.
// Writes that pile up while one is on its way are folded into the newest.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/services.h"

namespace engine {

class FileSaveStore final : public SaveStore {
public:
    // Creates the folder if needed and checks that a file can be written in it; throws
    // std::runtime_error with a message for the player if not.
    explicit FileSaveStore(std::filesystem::path folder);
    ~FileSaveStore() override;  // finishes the last write

    std::string read() override;
    void write(const std::string& text) override;
    void flush() override;

    const std::filesystem::path& path() const { return file_; }

private:
    void writer_loop();
    void write_now(const std::string& text);

    std::filesystem::path folder_, file_, temp_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::optional<std::string> pending_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

// The user's data folder for the game: $XDG_DATA_HOME/potatofarm, else
// ~/.local/share/potatofarm (the current folder if neither is known).
std::filesystem::path default_save_folder();

}  // namespace engine
