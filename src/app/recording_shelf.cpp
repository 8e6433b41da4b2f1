/*
 * Picks a free file name on the calling thread, then hands the text to a new writer thread.
 * Writers share the folder path, which stays unchanged, and the error stream, which they use under
 * the mutex.
 */
#include "app/recording_shelf.h"

#include <algorithm>
#include <ostream>

#include "app/recording.h"

namespace app {

RecordingShelf::~RecordingShelf() {
    // Joined while the members the writers use still exist; destroying a joinable std::thread
    // would also end the program.
    for (std::thread& t : writers_) t.join();
}

std::filesystem::path RecordingShelf::put(std::string text, const engine::LocalTime& now) {
    const std::string stem = "potatofarm-" + engine::file_stamp(now);
    std::filesystem::path file = folder_ / (stem + ".replay");
    std::error_code ec;
    // A name given out moments ago may not be on disk yet, so given_ is searched as well.
    auto taken = [&] {
        return std::filesystem::exists(file, ec) ||
               std::find(given_.begin(), given_.end(), file) != given_.end();
    };
    for (int n = 2; taken(); ++n) file = folder_ / (stem + "-" + std::to_string(n) + ".replay");
    given_.push_back(file);
    writers_.emplace_back([this, file, text = std::move(text)] {
        std::error_code made;
        std::filesystem::create_directories(folder_, made);
        std::string why;
        const bool ok = !made && write_recording_file(file, text, why);
        std::lock_guard lock(err_mutex_);
        if (ok) {
            err_ << "potatofarm: the recording so far is in " << file.string() << "\n";
        } else {
            err_ << "potatofarm: cannot write the recording " << file.string() << ": "
                 << (made ? made.message() : why) << "\n";
        }
    });
    return file;
}

}  // namespace app
