// The least a 60 frames a second window can do, to measure the game's window against: one
// 360 x 640 picture, copied and presented every 1/60 s through the same kind of renderer
// (accelerated, no vsync, paced by a timer), until the window is closed; then it prints the
// p50, p99 and largest interval between its frames, in milliseconds.
//
//   potatofarm_presenter [WIDTH HEIGHT]   the window's size (default 360 x 640)
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    int w = 360, h = 640;
    if (argc == 3) {
        w = std::atoi(argv[1]);
        h = std::atoi(argv[2]);
    }
    if (w <= 0 || h <= 0 || (argc != 1 && argc != 3)) {
        std::fprintf(stderr, "usage: potatofarm_presenter [WIDTH HEIGHT]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "potatofarm_presenter: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("presenter", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "potatofarm_presenter: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, 360, 640);
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 360, 640);
    std::vector<std::uint32_t> pixels(360 * 640);
    for (int y = 0; y < 640; ++y) {
        for (int x = 0; x < 360; ++x)
            pixels[y * 360 + x] = 0xFF000000u | (x * 255 / 360) << 16 | (y * 255 / 640) << 8;
    }
    SDL_UpdateTexture(picture, nullptr, pixels.data(), 360 * 4);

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
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
    }
    if (intervals.size() > 2) {
        intervals.erase(intervals.begin());
        std::sort(intervals.begin(), intervals.end());
        std::printf("frames %zu  p50 %.2f ms  p99 %.2f ms  max %.2f ms\n", intervals.size(),
                    intervals[intervals.size() / 2], intervals[intervals.size() * 99 / 100], intervals.back());
    }
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
