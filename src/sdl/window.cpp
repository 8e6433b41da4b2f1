// The desktop window: SDL's events in, the game at a fixed 60 frames a second, its display
// list and sounds out.
//
// One clock paces everything: the game's own frame timer (FramePacer), slept to on absolute
// deadlines; events are taken when a frame is due. A frame is drawn at most once, right after
// it ran, and only when the window can be seen and the picture changed (or the window asked
// for a redraw); the picture is drawn in software, and only the parts that changed go to the
// display: an idle window costs what its changes cost, and a hidden one nothing but the game
// itself.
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
#include "sdl/frame_pacer.h"
#include "sdl/front_end.h"
#include "sdl/renderer.h"
#include "sdl/screenshots.h"
#include "sdl/watch_pace.h"
#include "sdl/window_canvas.h"
#include "sdl/window_place.h"

namespace sdl {

namespace {

constexpr int kSmallestWindow = 4;  // the window may shrink to a quarter of the screen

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

void set_icon(SDL_Window* window, const std::filesystem::path& icon) {
    if (icon.empty()) return;
    if (SDL_Surface* s = IMG_Load(icon.string().c_str())) {
        SDL_SetWindowIcon(window, s);
        SDL_FreeSurface(s);
    }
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
    // The window's surface is written straight to the display where it changed; SDL would
    // otherwise put a whole OpenGL renderer behind it and copy all of it every frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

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
    WindowCanvas canvas(handles.window, assets, game.sprites(), options.integer_scale);
    canvas.fit();
    if (!SDL_GetWindowSurface(handles.window)) {
        std::cerr << "potatofarm: cannot draw in the window: " << SDL_GetError() << "\n";
        return 1;
    }
    if (const std::string problem = canvas.problem(); !problem.empty()) {
        std::cerr << "potatofarm: " << problem << "\n";
    }
    CoverWatch cover(handles.window);
    Audio audio(assets.sounds, options.mute);
    if (!options.mute && !audio.active()) {
        std::cerr << "potatofarm: playing without sound: " << audio.error() << "\n";
    }
    audio.set_volumes(options.music_volume, options.effects_volume);
    audio.set_muted(options.muted);
    std::unique_ptr<ScreenshotWriter> shots;  // started on the first F12

    audio.execute(game.take_sounds());  // start-up raises the music

    // Where the window is when not fullscreen, to be remembered. SDL tells where the game's
    // own area is, inside the frame a window manager draws round it; a window asked for at a
    // place has its frame put there. So the frame's corner is what is kept, or a remembered
    // window would open a title bar lower each run.
    WindowPlace windowed = place;
    auto note_place = [&] {
        if (SDL_GetWindowFlags(handles.window) &
            (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
            return;
        int wx = 0, wy = 0, top = 0, left = 0;
        SDL_GetWindowSize(handles.window, &windowed.w, &windowed.h);
        SDL_GetWindowPosition(handles.window, &wx, &wy);
        if (SDL_GetWindowBordersSize(handles.window, &top, &left, nullptr, nullptr) != 0) top = left = 0;
        windowed.x = wx - left;
        windowed.y = wy - top;
    };

    FramePacer pacer;
    FrameLog frame_log(SDL_GetPerformanceFrequency());
    std::vector<engine::InputEvent> input;
    engine::DisplayList shown;  // what the window shows now
    bool visible = !hidden(handles.window);
    bool redraw = true;
    bool screenshot = false;
    bool running = true;
    engine::DisplayList card, carded;  // what T shows over the game, and the game with it
    std::optional<WatchPace> watch;    // watching a recording: the player's keys pace it
    if (options.watching) watch.emplace();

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
        }
        if (bool end = false; watch && watch->handle(event, end)) {
            if (end) running = false;
            return;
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
                case WindowCommand::Screenshot: screenshot = true; break;
                case WindowCommand::ShowCode:
                    if (!card.empty()) {
                        card.clear();
                    } else if (options.code_card) {
                        card = options.code_card();
                    }
                    redraw = true;
                    break;
                case WindowCommand::SaveRecording:
                    if (options.on_save_recording) {
                        canvas.sign("녹화를 저장합니다\n" + options.on_save_recording(), SDL_GetTicks64());
                    }
                    break;
                case WindowCommand::ToggleMute:
                    // --mute opened no device: there is nothing to turn on, and nothing to remember.
                    if (!options.mute) audio.set_muted(!audio.muted());
                    canvas.sign(options.mute    ? "소리 없이 실행 중 (--mute)"
                                : audio.muted() ? "소리 꺼짐"
                                                : "소리 켜짐",
                                SDL_GetTicks64());
                    break;
            }
            return;
        }
        SDL_Event on_screen = event;
        canvas.to_screen(on_screen);
        if (auto in = translate(on_screen)) {
            // A tap on the card takes it away, and is not the game's.
            if (!card.empty() && in->kind == engine::InputEvent::Kind::Release) {
                card.clear();
                redraw = true;
                return;
            }
            input.push_back(*in);
        }
    };

    while (running) {
        // Sleep until the next frame is due; what happened meanwhile goes to it.
        pacer.wait();
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        if (shots) {
            while (auto written = shots->take_written()) {
                canvas.sign(written->saved ? "스크린샷 저장됨\n" + written->name
                                           : "스크린샷을 저장하지 못했습니다\n" + written->name,
                            SDL_GetTicks64());
            }
        }

        bool ran = false;
        const int due = pacer.take_due();
        for (int run = watch ? watch->frames(due) : due; run > 0; --run) {
            if (options.frame_log) frame_log.frame(SDL_GetPerformanceCounter());  // kept only when asked for
            game.frame(input);  // what came since the last frame goes to the first one owed
            input.clear();
            audio.execute(game.take_sounds());
            ran = true;
            if (game.ended() && watch) {
                // The last picture stays until the player ends the watching.
                std::cerr << "potatofarm: the recording has ended; Backspace closes the window\n";
                watch->finish();
                break;
            }
            if (game.ended()) {
                running = false;
                break;
            }
        }
        if (!running || (!ran && !(watch && redraw))) continue;  // a paused replay is drawn when asked

        if (!visible && !screenshot) continue;  // nothing seen, nothing drawn
        const std::uint64_t now_ms = SDL_GetTicks64();
        const engine::DisplayList* list = &game.display();
        if (!card.empty()) {
            carded = game.display();
            carded.insert(carded.end(), card.begin(), card.end());
            list = &carded;
        }
        if (!redraw && !screenshot && !canvas.sign_pending(now_ms) && *list == shown) continue;
        canvas.show(*list, redraw, now_ms);
        shown = *list;
        if (screenshot) {
            screenshot = false;
            if (SDL_Surface* picture = canvas.screenshot()) {
                if (!shots) shots = std::make_unique<ScreenshotWriter>(options.screenshots);
                shots->save(picture, std::time(nullptr));
            } else {
                std::cerr << "potatofarm: cannot read the window back for a screenshot: " << SDL_GetError()
                          << "\n";
            }
        }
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
