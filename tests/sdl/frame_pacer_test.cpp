// The window's frame clock on a clock of the test's own: how many frames each look at it
// finds due, on time, early, and after stalls short and long.
#include "sdl/frame_pacer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(FramePacer, RunsExactlyTheFramesTheClockOwes) {
    constexpr std::uint64_t kStart = 5'000'000'000;  // the monotonic clock is not 0 at start
    auto ms = [](double t) { return kStart + static_cast<std::uint64_t>(t * 1'000'000); };
    sdl::FramePacer pacer(kStart);  // frame n is due at n x 16.667 ms
    struct Look {
        const char* what;
        double at_ms;
        int due;
    } looks[] = {
        {"frame 0 is due at once", 0, 1},
        {"frame 1 not yet", 16, 0},
        {"frame 1", 17, 1},
        {"the same instant again", 17, 0},
        {"a short stall: frames 2 to 4", 70, 3},
        {"a stall of kMaxCatchUp frames exactly: 5 to 9, nothing lost", 150, 5},
        {"frame 10, on the old clock", 167, 1},
        {"a long stall: kMaxCatchUp frames, the rest lost", 1000, sdl::FramePacer::kMaxCatchUp},
        {"then the clock starts from the stall's end: not yet", 1016, 0},
        {"one period after the stall's end", 1017, 1},
        {"and on from there", 1034, 1},
    };
    for (const Look& l : looks)
        EXPECT_EQ(pacer.take_due_at(ms(l.at_ms)), l.due) << l.what << " (" << l.at_ms << " ms)";
}

}  // namespace
