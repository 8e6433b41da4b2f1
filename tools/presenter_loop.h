#pragma once
// The frame loop both presenters share: `present()` once every 1/60 s, paced by a timer (no
// vsync), until the window is closed; then the frames and the p50, p99 and largest interval
// between them, in milliseconds, on standard output.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace presenter {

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
