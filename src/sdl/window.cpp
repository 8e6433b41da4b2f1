// The desktop window: SDL's events in, the game at a fixed 60 frames a second, its display
// list and sounds out.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "daily/message_box.h"
#include "sdl/audio.h"
#include "sdl/events.h"
#include "sdl/front_end.h"
#include "sdl/renderer.h"

namespace sdl {

namespace {

constexpr int kFramesPerSecond = 60;
constexpr std::uint64_t kMaxCatchUp = 5;  // frames run at once after a stall; the rest is lost

// Owns SDL itself: it is the last thing to go.
struct SdlSession {
    SdlSession() = default;
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    ~SdlSession() {
        IMG_Quit();
        SDL_Quit();
    }
};

struct WindowHandles {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    WindowHandles() = default;
    WindowHandles(const WindowHandles&) = delete;
    WindowHandles& operator=(const WindowHandles&) = delete;
    ~WindowHandles() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// The first size: the logical screen at 1:1, shrunk to fit a display too small for it (the
// margin leaves room for the title bar).
void first_size(int& w, int& h) {
    w = kScreenWidth;
    h = kScreenHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    const int room_w = usable.w - 16, room_h = usable.h - 48;
    if (room_w <= 0 || room_h <= 0 || (room_w >= w && room_h >= h)) return;
    const double fit = std::min(static_cast<double>(room_w) / w, static_cast<double>(room_h) / h);
    w = std::max(1, static_cast<int>(w * fit));
    h = std::max(1, static_cast<int>(h * fit));
}

SDL_Renderer* make_renderer(SDL_Window* window) {
    // Vsync spares the machine; timing never depends on it.
    const Uint32 tries[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_ACCELERATED,
                            SDL_RENDERER_SOFTWARE};
    for (Uint32 flags : tries) {
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) return r;
    }
    return nullptr;
}

// Whole-number scaling when asked for, unless the window is smaller than the screen: SDL
// would then keep 1:1 and cut the picture off.
void apply_scaling(SDL_Renderer* sdl, Renderer& renderer, bool integer_scale) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    const bool whole = integer_scale && w >= kScreenWidth && h >= kScreenHeight;
    SDL_RenderSetIntegerScale(sdl, whole ? SDL_TRUE : SDL_FALSE);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl, &sx, &sy);
    renderer.set_pixel_scale(std::min(sx, sy));
}

}  // namespace

int run_window(state::Game& game, const AssetPaths& assets, const WindowOptions& options) {
    // A finger is a finger and a mouse a mouse: with SDL making each from the other, one tap
    // would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "potatofarm: cannot open a window: " << SDL_GetError() << "\n";
        SDL_Quit();
        return 1;
    }
    SdlSession session;
    // With no display SDL quietly falls back to a driver that shows nothing; unless that
    // was asked for, a window nobody can see is a failure.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        std::cerr << "potatofarm: cannot open a window: no display found"
                     " (--headless runs without one)\n";
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);

    WindowHandles handles;
    int w = 0, h = 0;
    first_size(w, h);
    handles.window = SDL_CreateWindow("감자농장", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!handles.window) {
        std::cerr << "potatofarm: cannot open a window: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_SetWindowMinimumSize(handles.window, kScreenWidth / 4, kScreenHeight / 4);
    handles.renderer = make_renderer(handles.window);
    if (!handles.renderer) {
        std::cerr << "potatofarm: cannot draw in the window: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_RenderSetLogicalSize(handles.renderer, kScreenWidth, kScreenHeight);

    Renderer renderer(handles.renderer, assets, game.sprites());
    if (!renderer.text().has_font()) std::cerr << "potatofarm: " << renderer.text().error() << "\n";
    apply_scaling(handles.renderer, renderer, options.integer_scale);
    Audio audio(assets.sounds, options.mute);
    if (!options.mute && !audio.active()) {
        std::cerr << "potatofarm: playing without sound: " << audio.error() << "\n";
    }

    audio.execute(game.take_sounds());  // start-up raises the music

    // Real time is owed in units of 1/(60 * frequency) s, so that a frame costs exactly
    // `frequency` units and no rounding builds up.
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    std::uint64_t owed = 0;
    std::uint64_t last = SDL_GetPerformanceCounter();
    std::vector<engine::InputEvent> input;
    bool redraw = true;
    bool running = true;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_WINDOWEVENT) {
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    apply_scaling(handles.renderer, renderer, options.integer_scale);
                }
                redraw = true;
            } else if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
                renderer.reset_textures();
                redraw = true;
            }
            if (auto in = translate(event)) input.push_back(*in);
        }

        const std::uint64_t now = SDL_GetPerformanceCounter();
        owed = std::min(owed + (now - last) * kFramesPerSecond, kMaxCatchUp * frequency);
        last = now;
        while (owed >= frequency) {
            owed -= frequency;
            game.frame(input);  // what came since the last frame goes to the first one owed
            input.clear();
            daily::tell_save_notices(game, std::cerr);
            audio.execute(game.take_sounds());
            redraw = true;
            if (game.services().quit.requested()) {
                running = false;
                break;
            }
        }
        if (!running) break;

        if (redraw) {
            renderer.draw(game.display());
            SDL_RenderPresent(handles.renderer);
            redraw = false;
            continue;
        }
        // Nothing new to show: sleep until the next frame is due instead of spinning (vsync
        // may be missing, or off while the window is hidden).
        const std::uint64_t wait_ms = (frequency - owed) * 1000 / (frequency * kFramesPerSecond);
        if (wait_ms > 0) SDL_Delay(static_cast<Uint32>(wait_ms));
    }

    game.services().save.flush();
    return 0;
}

}  // namespace sdl
