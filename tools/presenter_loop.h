#pragma once
// The frame loop both presenters share: `present()` once every 1/60 s, paced by a timer (no
// vsync), until the window is closed; then the frames and the p50, p99 and largest interval
// between them, in milliseconds, on standard output.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace presenter {

// The window's size from [WIDTH HEIGHT] (360 x 640 without them); false, having said how it is
// used on standard error, for anything else.
inline bool window_size(int argc, char** argv, const char* usage, int& w, int& h) {
    w = 360;
    h = 640;
    if (argc == 3) {
        w = std::atoi(argv[1]);
        h = std::atoi(argv[2]);
    }
    if (w > 0 && h > 0 && (argc == 1 || argc == 3)) return true;
    std::fprintf(stderr, "usage: %s\n", usage);
    return false;
}

template <class Present>
void run_every_refresh(Present present) {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    std::uint64_t next = SDL_GetPerformanceCounter();
    std::vector<double> intervals;
    std::uint64_t last = next;
    for (bool running = true; running;) {
        next += frequency / 60;
        const std::uint64_t start = SDL_GetPerformanceCounter();
        intervals.push_back(static_cast<double>(start - last) * 1000 / static_cast<double>(frequency));
        last = start;
        SDL_Event e;
        while (SDL_PollEvent(&e)) running = running && e.type != SDL_QUIT;
        present();
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
    }
    if (intervals.size() <= 2) return;
    intervals.erase(intervals.begin());
    std::sort(intervals.begin(), intervals.end());
    std::printf("frames %zu  p50 %.2f ms  p99 %.2f ms  max %.2f ms\n", intervals.size(),
                intervals[intervals.size() / 2], intervals[intervals.size() * 99 / 100], intervals.back());
}

}  // namespace presenter
