// The desktop window: SDL's events in, the game at a fixed 60 frames a second, its display
// list and sounds out.
//
// One clock paces everything: the game's own frame timer. The renderer does not wait for
// vsync, and the loop sleeps in SDL_WaitEventTimeout until the next frame is due or an event
// comes. A frame is drawn and presented at most once, right after it ran, and only when the
// window can be seen and the picture changed (or the window asked for a redraw): an idle
// window costs what its changes cost, and a hidden one nothing but the game itself.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/running_game.h"
#include "sdl/audio.h"
#include "sdl/cover_watch.h"
#include "sdl/events.h"
#include "sdl/frame_log.h"
#include "sdl/front_end.h"
#include "sdl/renderer.h"
#include "sdl/screenshots.h"
#include "sdl/window_canvas.h"
#include "sdl/window_place.h"

namespace sdl {

namespace {

constexpr int kFramesPerSecond = 60;
constexpr std::uint64_t kMaxCatchUp = 5;  // frames run at once after a stall; the rest is lost
constexpr int kSmallestWindow = 4;        // the window may shrink to a quarter of the screen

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

// The first size: the largest portrait window that fits the display (less room for the
// title bar), in whole steps of the screen when only those are wanted.
WindowPlace largest_fit(bool whole_steps) {
    WindowPlace p{kScreenWidth, kScreenHeight, {}, {}};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return p;
    const int room_w = usable.w - 16, room_h = usable.h - 48;
    if (room_w <= 0 || room_h <= 0) return p;
    double fit =
        std::min(static_cast<double>(room_w) / kScreenWidth, static_cast<double>(room_h) / kScreenHeight);
    if (whole_steps && fit >= 1) fit = std::floor(fit);
    p.w = std::max(kScreenWidth / kSmallestWindow, static_cast<int>(kScreenWidth * fit));
    p.h = std::max(kScreenHeight / kSmallestWindow, static_cast<int>(kScreenHeight * fit));
    return p;
}

// A remembered place is kept only while it is still on some display, so that a monitor
// unplugged since cannot leave the window out of reach, and it is fitted into that display's
// usable area, so that a hand-edited size cannot open a window larger than the screen.
WindowPlace first_place(const WindowOptions& o) {
    if (!o.place || o.place->w < kScreenWidth / kSmallestWindow ||
        o.place->h < kScreenHeight / kSmallestWindow)
        return largest_fit(o.integer_scale);
    WindowPlace p = *o.place;
    int display = 0;  // the one it opens on, whose usable area it is fitted to
    if (p.x && p.y) {
        const SDL_Rect wanted{*p.x, *p.y, p.w, p.h};
        bool seen = false;
        for (int d = 0; d < SDL_GetNumVideoDisplays() && !seen; ++d) {
            SDL_Rect bounds, overlap;
            seen = SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_IntersectRect(&wanted, &bounds, &overlap) &&
                   overlap.w >= 64 && overlap.h >= 64;
            if (seen) display = d;
        }
        if (!seen) p.x = p.y = std::nullopt;
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return p;
    return fitted_place(p, {usable.x, usable.y, usable.w, usable.h}, kScreenWidth / kSmallestWindow,
                        kScreenHeight / kSmallestWindow);
}

SDL_Renderer* make_renderer(SDL_Window* window) {
    // No vsync: the game's timer paces the frames, and a present that waited for the display
    // on top of it would make frames late.
    for (Uint32 flags : {Uint32{SDL_RENDERER_ACCELERATED}, Uint32{SDL_RENDERER_SOFTWARE}}) {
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
    renderer.load_pictures();
}

void set_icon(SDL_Window* window, const std::filesystem::path& icon) {
    if (icon.empty()) return;
    if (SDL_Surface* s = IMG_Load(icon.string().c_str())) {
        SDL_SetWindowIcon(window, s);
        SDL_FreeSurface(s);
    }
}

// The picture as drawn, at the window's own resolution; nullptr when it cannot be read back.
SDL_Surface* read_back(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // The logical size would narrow the read to the game's screen: the whole window is read
    // with it off for a moment, then it is put back as it was.
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    const bool read =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    SDL_RenderSetLogicalSize(renderer, lw, lh);
    if (!read) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool hidden(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

}  // namespace

int run_window(engine::RunningGame& game, const AssetPaths& assets, WindowOptions& options) {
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
    const WindowPlace place = first_place(options);
    const int x = place.x ? *place.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = place.y ? *place.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    handles.window = SDL_CreateWindow("감자농장", x, y, place.w, place.h, flags);
    if (!handles.window) {
        std::cerr << "potatofarm: cannot open a window: " << SDL_GetError() << "\n";
        return 1;
    }
    set_icon(handles.window, assets.icon);
    SDL_SetWindowMinimumSize(handles.window, kScreenWidth / kSmallestWindow, kScreenHeight / kSmallestWindow);
    handles.renderer = make_renderer(handles.window);
    if (!handles.renderer) {
        std::cerr << "potatofarm: cannot draw in the window: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_RenderSetLogicalSize(handles.renderer, kScreenWidth, kScreenHeight);

    Renderer renderer(handles.renderer, assets, game.sprites());
    if (!renderer.text().has_font()) std::cerr << "potatofarm: " << renderer.text().error() << "\n";
    apply_scaling(handles.renderer, renderer, options.integer_scale);
    CoverWatch cover(handles.window);
    WindowCanvas canvas(handles.renderer);
    canvas.fit();
    Audio audio(assets.sounds, options.mute);
    if (!options.mute && !audio.active()) {
        std::cerr << "potatofarm: playing without sound: " << audio.error() << "\n";
    }
    audio.set_volumes(options.music_volume, options.effects_volume);
    audio.set_muted(options.muted);
    std::unique_ptr<ScreenshotWriter> shots;  // started on the first F12

    audio.execute(game.take_sounds());  // start-up raises the music

    // Where the window is when not fullscreen, to be remembered. A window manager may put the
    // window a title bar away from where it was asked to: that offset, seen on its first move,
    // is taken off again, so that a remembered window does not creep down a bar each run.
    WindowPlace windowed = place;
    int offset_x = 0, offset_y = 0;
    bool placed = !(place.x && place.y);  // nothing asked, nothing to compare with
    auto note_place = [&] {
        if (SDL_GetWindowFlags(handles.window) &
            (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
            return;
        int wx = 0, wy = 0;
        SDL_GetWindowSize(handles.window, &windowed.w, &windowed.h);
        SDL_GetWindowPosition(handles.window, &wx, &wy);
        if (!placed) {
            placed = true;
            offset_x = wx - *place.x;
            offset_y = wy - *place.y;
        }
        windowed.x = wx - offset_x;
        windowed.y = wy - offset_y;
    };

    // Real time is owed in units of 1/(60 * frequency) s, so that a frame costs exactly
    // `frequency` units and no rounding builds up.
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    FrameLog frame_log(frequency);
    std::uint64_t owed = 0;
    std::uint64_t last = SDL_GetPerformanceCounter();
    std::vector<engine::InputEvent> input;
    engine::DisplayList shown;  // what the window shows now
    bool visible = !hidden(handles.window);
    bool redraw = true;
    bool screenshot = false;
    bool running = true;

    auto handle = [&](const SDL_Event& event) {
        if (cover.handle(event)) {
            visible = !hidden(handles.window) && !cover.covered();
            redraw = true;
            return;
        }
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED: visible = false; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    apply_scaling(handles.renderer, renderer, options.integer_scale);
                    canvas.fit();
                    note_place();
                    visible = !hidden(handles.window) && !cover.covered();
                    redraw = true;
                    break;
                case SDL_WINDOWEVENT_MOVED: note_place(); break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_EXPOSED:
                    visible = !hidden(handles.window) && !cover.covered();
                    redraw = true;
                    break;
                default: break;
            }
        } else if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
            renderer.reset_textures();
            renderer.load_pictures();
            canvas.remake();
            redraw = true;
        }
        if (auto command = window_command(event)) {
            switch (*command) {
                case WindowCommand::ToggleFullscreen: {
                    const bool now =
                        (SDL_GetWindowFlags(handles.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                    if (!now) note_place();
                    SDL_SetWindowFullscreen(handles.window, now ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    redraw = true;
                    break;
                }
                case WindowCommand::Screenshot:
                    screenshot = true;
                    redraw = true;
                    break;
                case WindowCommand::ToggleMute:
                    // --mute opened no device: there is nothing to turn on, and nothing to remember.
                    if (!options.mute) audio.set_muted(!audio.muted());
                    break;
            }
            return;
        }
        if (auto in = translate(event)) input.push_back(*in);
    };

    while (running) {
        // Sleep until the next frame is due, or until something happens.
        SDL_Event event;
        const std::uint64_t left = owed >= frequency ? 0 : frequency - owed;
        const int wait_ms = static_cast<int>((left * 1000 + frequency * kFramesPerSecond - 1) /
                                             (frequency * kFramesPerSecond));
        if (wait_ms > 0 ? SDL_WaitEventTimeout(&event, wait_ms) : SDL_PollEvent(&event)) {
            handle(event);
            while (SDL_PollEvent(&event)) handle(event);
        }

        const std::uint64_t now = SDL_GetPerformanceCounter();
        owed = std::min(owed + (now - last) * kFramesPerSecond, kMaxCatchUp * frequency);
        last = now;
        bool ran = false;
        while (owed >= frequency) {
            owed -= frequency;
            if (options.frame_log) frame_log.frame(SDL_GetPerformanceCounter());  // kept only when asked for
            game.frame(input);  // what came since the last frame goes to the first one owed
            input.clear();
            audio.execute(game.take_sounds());
            ran = true;
            if (game.ended()) {
                running = false;
                break;
            }
        }
        if (!running || !ran) continue;

        if (!visible && !screenshot) continue;  // nothing seen, nothing drawn
        if (!redraw && game.display() == shown) continue;
        canvas.show(renderer, game.display());
        shown = game.display();
        if (screenshot) {
            screenshot = false;
            if (SDL_Surface* picture = read_back(handles.renderer)) {
                if (!shots) shots = std::make_unique<ScreenshotWriter>(options.screenshots);
                shots->save(picture, std::time(nullptr));
            } else {
                std::cerr << "potatofarm: cannot read the window back for a screenshot: " << SDL_GetError()
                          << "\n";
            }
        }
        SDL_RenderPresent(handles.renderer);
        if (options.frame_log) frame_log.shown();
        redraw = false;
    }

    note_place();
    options.place = windowed;
    options.fullscreen = (SDL_GetWindowFlags(handles.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!options.mute) options.muted = audio.muted();
    if (options.frame_log) {
        std::string error;
        if (!frame_log.write(*options.frame_log, error)) {
            std::cerr << "potatofarm: cannot write the frame log " << options.frame_log->string() << ": "
                      << error << "\n";
        }
    }
    return 0;
}

}  // namespace sdl
