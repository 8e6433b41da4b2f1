// The least a 60 frames a second window can do, to measure the game's window against: one
// 360 x 640 picture, copied and presented every 1/60 s through the same kind of renderer
// (accelerated, no vsync, paced by a timer), until the window is closed; then it prints the
// p50, p99 and largest interval between its frames, in milliseconds.
//
//   potatofarm_presenter [WIDTH HEIGHT]   the window's size (default 360 x 640)
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "presenter_loop.h"

int main(int argc, char** argv) {
    int w = 0, h = 0;
    if (!presenter::window_size(argc, argv, "potatofarm_presenter [WIDTH HEIGHT]", w, h)) return 2;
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

    presenter::run_every_refresh([&] {
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    });
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
