#include "sdl/frame_pacer.h"

#include <cerrno>
#include <ctime>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace sdl {

namespace {

constexpr std::uint64_t kNsPerSecond = 1'000'000'000;

timespec as_timespec(std::uint64_t ns) {
    timespec t{};
    t.tv_sec = static_cast<time_t>(ns / kNsPerSecond);
    t.tv_nsec = static_cast<long>(ns % kNsPerSecond);
    return t;
}

}  // namespace

FramePacer::FramePacer() : origin_(now_ns()) {
#if defined(__linux__)
    // The kernel may otherwise wake a sleeper up to 50 microseconds late to save power.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

std::uint64_t FramePacer::now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * kNsPerSecond + static_cast<std::uint64_t>(t.tv_nsec);
}

std::uint64_t FramePacer::deadline(std::uint64_t frame) const {
    // Whole seconds and the frames within one, so that nothing rounds off over a long run.
    return origin_ + frame / kFramesPerSecond * kNsPerSecond +
           frame % kFramesPerSecond * kNsPerSecond / kFramesPerSecond;
}

void FramePacer::wait() const {
    const timespec until = as_timespec(deadline(next_));
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

int FramePacer::take_due_at(std::uint64_t now) {
    int due = 0;
    while (due < kMaxCatchUp && deadline(next_) <= now) {
        ++next_;
        ++due;
    }
    if (deadline(next_) <= now) {  // still behind: what is left is lost
        // The last frame run stands for now: the next is due one period on.
        origin_ = now;
        next_ = 1;
    }
    return due;
}

}  // namespace sdl
