#pragma once
// Recordings the window saves while it plays, written off the frame thread.
#include <filesystem>
#include <iosfwd>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services.h"

namespace app {

// The window's F9: recordings written to a folder (recordings/ in the save folder) as
// potatofarm-YYYYMMDD-HHMMSS.replay, "-2" and so on for a second in the same second, each on a
// thread of its own so that no frame waits on the disk. Where it went, or why it could not be
// written, is said on `err`.
class RecordingShelf {
public:
    RecordingShelf(std::filesystem::path folder, std::ostream& err) : folder_(std::move(folder)), err_(err) {}
    ~RecordingShelf();  // finishes the files on their way
    RecordingShelf(const RecordingShelf&) = delete;
    RecordingShelf& operator=(const RecordingShelf&) = delete;
    // Starts writing `text`, named after the local time `now`; returns the file it goes to.
    std::filesystem::path put(std::string text, const engine::LocalTime& now);

private:
    std::filesystem::path folder_;
    std::ostream& err_;
    std::mutex err_mutex_;
    std::vector<std::filesystem::path> given_;
    std::vector<std::thread> writers_;
};

}  // namespace app
