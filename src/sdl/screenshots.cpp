/*
 * Hands pictures to one background thread that writes them as PNG files, so the caller of save()
 * pays only for a queue push. The two queues and the stop flag are shared under a single mutex,
 * which the thread lets go of while it works on the disk. Outcomes, good or bad, come back through
 * the second queue, and take_written() takes one per call without waiting for the disk.
 */
#include "sdl/screenshots.h"

#include <SDL_image.h>

#include <iostream>
#include <system_error>
#include <utility>

#include "engine/services.h"

namespace sdl {

std::string screenshot_name(const std::tm& when) {
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    const engine::LocalTime t{when.tm_year + 1900, when.tm_mon + 1, when.tm_mday,
                              when.tm_hour,        when.tm_min,     when.tm_sec};
    return "potatofarm-" + engine::file_stamp(t) + ".png";
}

ScreenshotWriter::ScreenshotWriter(std::filesystem::path folder) : folder_(std::move(folder)) {
    writer_ = std::thread([this] { writer_loop(); });
}

ScreenshotWriter::~ScreenshotWriter() {
    {
        // Set under the lock, or the thread could test the flag, miss the change and then sleep
        // through the notification. The join returns only once the queue is empty.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

void ScreenshotWriter::save(SDL_Surface* picture, std::time_t taken) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({picture, taken});
    }
    wake_.notify_one();
}

void ScreenshotWriter::writer_loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and every picture written
        Job job = jobs_.front();
        jobs_.pop_front();
        // The job is already copied out and off the queue, so save() and take_written() can run
        // during the slow write.
        lock.unlock();
        write(job);
        SDL_FreeSurface(job.picture);
        lock.lock();
    }
}

void ScreenshotWriter::write(const Job& job) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        std::cerr << "potatofarm: cannot save a screenshot in " << folder_.string() << ": " << ec.message()
                  << "\n";
        finished({false, folder_.filename().string()});
        return;
    }
    std::tm when{};
    localtime_r(&job.taken, &when);
    const std::string name = screenshot_name(when);
    std::filesystem::path file = folder_ / name;
    // With X.png and X-2.png already there, the loop moves on twice and settles on X-3.png.
    // Cutting 4 characters drops ".png" before the number goes in.
    for (int n = 2; std::filesystem::exists(file, ec) && n < 1000; ++n) {
        file = folder_ / (name.substr(0, name.size() - 4) + "-" + std::to_string(n) + ".png");
    }
    if (IMG_SavePNG(job.picture, file.string().c_str()) != 0) {
        std::cerr << "potatofarm: cannot save the screenshot " << file.string() << ": " << IMG_GetError()
                  << "\n";
        finished({false, file.filename().string()});
        return;
    }
    std::cerr << "potatofarm: screenshot saved to " << file.string() << "\n";
    finished({true, file.filename().string()});
}

void ScreenshotWriter::finished(Written w) {
    std::lock_guard lock(mutex_);
    written_.push_back(std::move(w));
}

std::optional<ScreenshotWriter::Written> ScreenshotWriter::take_written() {
    std::lock_guard lock(mutex_);
    if (written_.empty()) return std::nullopt;
    Written w = std::move(written_.front());
    written_.pop_front();
    return w;
}

}  // namespace sdl
