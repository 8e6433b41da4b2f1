// The floor the game's window is measured against: the cheapest honest way to show a 60 frames
// a second picture the way the game shows its own, in software. One picture, scaled once to
// the window, is copied whole into the window's surface every 1/60 s and the whole surface is
// sent (SDL_UpdateWindowSurface), with no GPU path (framebuffer acceleration off). When the
// window is closed it prints its frames and the p50, p99 and largest interval between them,
// in milliseconds. With --still it draws once and then only waits for the window to close:
// a window that covers others and costs nothing itself.
//
//   potatofarm_soft_presenter [--still] [WIDTH HEIGHT]   the window's size (default 360 x 640)
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "presenter_loop.h"

namespace {

// A gradient the size of the window, in the window surface's own format, so that each
// frame's copy is a plain copy with no conversion.
SDL_Surface* make_picture(const SDL_Surface* like) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, like->w, like->h, 32, like->format->format);
    if (!picture) return nullptr;
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    for (int y = 0; y < picture->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(picture->pixels) +
                                                     y * picture->pitch);
        for (int x = 0; x < picture->w; ++x) {
            row[x] = SDL_MapRGB(picture->format, static_cast<Uint8>(x * 255 / picture->w),
                                static_cast<Uint8>(y * 255 / picture->h), 64);
        }
    }
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    const bool still = argc > 1 && std::string_view(argv[1]) == "--still";
    if (still) {
        --argc;
        ++argv;
    }
    int w = 0, h = 0;
    if (!presenter::window_size(argc, argv, "potatofarm_soft_presenter [--still] [WIDTH HEIGHT]", w, h))
        return 2;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "potatofarm_soft_presenter: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("soft presenter", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    SDL_Surface* picture = surface ? make_picture(surface) : nullptr;
    if (!picture) {
        std::fprintf(stderr, "potatofarm_soft_presenter: %s\n", SDL_GetError());
        return 1;
    }

    if (still) {
        SDL_BlitSurface(picture, nullptr, surface, nullptr);
        SDL_UpdateWindowSurface(window);
        for (SDL_Event e; SDL_WaitEvent(&e) && e.type != SDL_QUIT;) {
        }
        SDL_Quit();
        return 0;
    }
    presenter::run_every_refresh([&] {
        SDL_BlitSurface(picture, nullptr, surface, nullptr);
        SDL_UpdateWindowSurface(window);
    });
    SDL_FreeSurface(picture);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
