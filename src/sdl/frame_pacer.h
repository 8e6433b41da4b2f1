#pragma once
// The window's frame clock: 60 frames a second on deadlines that never drift (frame n is due
// n / 60 s after the start), slept to with an absolute timer so that a frame starts within a
// fraction of a millisecond of its deadline rather than up to a whole one late.
#include <cstdint>

#include "engine/services.h"

namespace sdl {

class FramePacer {
public:
    static constexpr int kFramesPerSecond = engine::kFramesPerSecond;
    static constexpr int kMaxCatchUp = 5;  // frames run at once after a stall; the rest is lost

    FramePacer();  // the first frame is due at once
    // The first frame due at `origin` on the monotonic clock, for a clock of one's own.
    explicit FramePacer(std::uint64_t origin) : origin_(origin) {}

    // Sleeps until the next frame is due; returns at once when it already is.
    void wait() const;
    // How many frames are due now (0 to kMaxCatchUp), counted as run. After a longer stall
    // the clock starts again from now.
    int take_due() { return take_due_at(now_ns()); }
    // The same at `now` on the monotonic clock.
    int take_due_at(std::uint64_t now);

    // The monotonic clock, in nanoseconds.
    static std::uint64_t now_ns();

private:
    std::uint64_t deadline(std::uint64_t frame) const;

    std::uint64_t origin_;    // when frame 0 was due
    std::uint64_t next_ = 0;  // the frame due next, counted from the origin
};

}  // namespace sdl
