#pragma once
// The window's frame-time log (--frame-log FILE): when each game frame ran and whether it was
// shown, kept in memory and written when the window closes, so that logging never waits on
// the disk. One line a frame: "FRAME MS DELTA_MS SHOWN", times from the first frame.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sdl {

class FrameLog {
public:
    // `ticks_per_second` is the frequency of the counter handed to frame().
    explicit FrameLog(std::uint64_t ticks_per_second) : frequency_(ticks_per_second) {}

    void frame(std::uint64_t ticks) { frames_.push_back({ticks, false}); }
    // The last frame was drawn and presented.
    void shown() {
        if (!frames_.empty()) frames_.back().shown = true;
    }
    // False with `error` set when the file cannot be written.
    bool write(const std::filesystem::path& file, std::string& error) const;

private:
    struct Entry {
        std::uint64_t ticks;
        bool shown;
    };
    std::uint64_t frequency_;
    std::vector<Entry> frames_;
};

}  // namespace sdl
