// The desktop window: SDL started, the window opened where it was left, and the game run in
// it (GameWindow) until it ends.
#include <SDL.h>
#include <SDL_image.h>

#include <iostream>
#include <string>

#include "engine/running_game.h"
#include "sdl/front_end.h"
#include "sdl/game_window.h"
#include "sdl/renderer.h"
#include "sdl/window_canvas.h"
#include "sdl/window_placement.h"
#include "sdl/window_title.h"

namespace sdl {

namespace {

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
    WindowHandles() = default;
    WindowHandles(const WindowHandles&) = delete;
    WindowHandles& operator=(const WindowHandles&) = delete;
    ~WindowHandles() {
        if (window) SDL_DestroyWindow(window);
    }
};

void set_hints() {
    // A finger is a finger and a mouse a mouse: with SDL making each from the other, one tap
    // would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The window's surface is written straight to the display where it changed; SDL would
    // otherwise put a whole OpenGL renderer behind it and copy all of it every frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// With no display SDL quietly falls back to a driver that shows nothing; unless that was
// asked for, a window nobody can see is a failure.
bool display_found() {
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        std::cerr << "potatofarm: cannot open a window: no display found"
                     " (--headless runs without one)\n";
        return false;
    }
    return true;
}

void set_icon(SDL_Window* window, const std::filesystem::path& icon) {
    if (icon.empty()) return;
    if (SDL_Surface* s = IMG_Load(icon.string().c_str())) {
        SDL_SetWindowIcon(window, s);
        SDL_FreeSurface(s);
    }
}

// The window at `place` (fullscreen when it was left so), or nullptr with a message.
SDL_Window* open_window(const WindowPlace& place, bool fullscreen, const std::filesystem::path& icon) {
    const int x = place.x ? *place.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = place.y ? *place.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow("감자농장", x, y, place.w, place.h, flags);
    if (!window) {
        std::cerr << "potatofarm: cannot open a window: " << SDL_GetError() << "\n";
        return nullptr;
    }
    name_window(window, "감자농장");
    set_icon(window, icon);
    SDL_SetWindowMinimumSize(window, kScreenWidth / kSmallestWindow, kScreenHeight / kSmallestWindow);
    return window;
}

// Fits the canvas to the window: false with a message when there is nothing to draw in. A
// canvas that draws wrongly (no font) is said, and the game goes on.
bool ready_to_draw(WindowCanvas& canvas, SDL_Window* window) {
    canvas.fit();
    if (!SDL_GetWindowSurface(window)) {
        std::cerr << "potatofarm: cannot draw in the window: " << SDL_GetError() << "\n";
        return false;
    }
    if (const std::string problem = canvas.problem(); !problem.empty()) {
        std::cerr << "potatofarm: " << problem << "\n";
    }
    return true;
}

}  // namespace

int run_window(engine::RunningGame& game, const AssetPaths& assets, WindowOptions& options) {
    set_hints();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "potatofarm: cannot open a window: " << SDL_GetError() << "\n";
        SDL_Quit();
        return 1;
    }
    SdlSession session;
    if (!display_found()) return 1;
    IMG_Init(IMG_INIT_PNG);

    WindowHandles handles;
    const WindowPlace place = first_place(options);
    handles.window = open_window(place, options.fullscreen, assets.icon);
    if (!handles.window) return 1;
    WindowCanvas canvas(handles.window, assets, game.sprites(), options.integer_scale);
    if (!ready_to_draw(canvas, handles.window)) return 1;

    GameWindow(handles.window, canvas, game, assets.sounds, options, place).run();
    return 0;
}

}  // namespace sdl
