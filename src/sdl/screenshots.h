#pragma once
// F12's pictures: PNG files named by date and time, written on a thread of their own so that
// no frame waits on the disk.
#include <SDL.h>

#include <condition_variable>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace sdl {

// "potatofarm-YYYYMMDD-HHMMSS.png" for the local time `when`.
std::string screenshot_name(const std::tm& when);

class ScreenshotWriter {
public:
    explicit ScreenshotWriter(std::filesystem::path folder);
    ~ScreenshotWriter();  // finishes the pictures on their way
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // Takes the picture over (it is freed once written) and the local time it was taken.
    // Where it went, or why it could not be written, is said on standard error. A second
    // picture in the same second gets "-2" before ".png", and so on.
    void save(SDL_Surface* picture, std::time_t taken);

    // A picture finished since last asked, in the order they were saved: whether it was
    // written, and its file's name (or the folder that could not be made).
    struct Written {
        bool saved = false;
        std::string name;
    };
    std::optional<Written> take_written();

private:
    struct Job {
        SDL_Surface* picture;
        std::time_t taken;
    };
    void writer_loop();
    void write(const Job& job);
    void finished(Written w);

    std::filesystem::path folder_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::deque<Written> written_;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace sdl
