#include "sdl/game_window.h"

#include <cstdint>
#include <ctime>
#include <iostream>
#include <string>

#include "sdl/window_placement.h"

namespace sdl {

namespace {

bool hidden(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

}  // namespace

GameWindow::GameWindow(SDL_Window* window, WindowCanvas& canvas, engine::RunningGame& game,
                       const std::filesystem::path& sounds, WindowOptions& options, const WindowPlace& place)
    : window_(window),
      canvas_(canvas),
      game_(game),
      options_(options),
      cover_(window),
      audio_(sounds, options.mute),
      windowed_(place),
      frame_log_(SDL_GetPerformanceFrequency()),
      visible_(!hidden(window)) {
    if (!options.mute && !audio_.active()) {
        std::cerr << "potatofarm: playing without sound: " << audio_.error() << "\n";
    }
    audio_.set_volumes(options.music_volume, options.effects_volume);
    audio_.set_muted(options.muted);
    audio_.execute(game.take_sounds());  // start-up raises the music
    if (options.watching) watch_.emplace();
    // Long enough to be read by a player who has never seen the window.
    if (options.first_start) canvas_.sign("F1 또는 ?: 키 안내", SDL_GetTicks64(), 8000);
}

void GameWindow::run() {
    while (running_) {
        // Sleep until the next frame is due; what happened meanwhile goes to it.
        pacer_.wait();
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        tell_screenshots();
        const bool ran = run_due_frames();
        // The frame that ends a normal game is not drawn, because running_ is false by then. A
        // replay that reaches its end keeps running_ set, so its last picture is still drawn.
        if (running_ && (ran || (watch_ && redraw_))) draw();  // a paused replay is drawn when asked
    }
    finish();
}

bool GameWindow::can_be_seen() const {
    return !hidden(window_) && !cover_.covered();
}

void GameWindow::handle(const SDL_Event& event) {
    if (cover_.handle(event)) {
        visible_ = can_be_seen();
        redraw_ = true;
        return;
    }
    if (event.type == SDL_WINDOWEVENT) window_event(event.window);
    if (overlay_.key_closes(event)) {
        redraw_ = true;
        return;
    }
    if (bool end = false; watch_ && watch_->handle(event, end)) {
        if (end) running_ = false;
        redraw_ = true;  // the state shown over the game changed
        return;
    }
    if (auto c = window_command(event)) {
        command(*c);
        return;
    }
    tap(event);
}

void GameWindow::window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: visible_ = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            canvas_.fit();
            note_place(window_, windowed_);
            // Visibility is worked out afresh rather than set to true, since a window can be
            // resized or restored while others still cover it.
            visible_ = can_be_seen();
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_MOVED: note_place(window_, windowed_); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED:
            visible_ = can_be_seen();
            redraw_ = true;
            break;
        default: break;
    }
}

void GameWindow::command(WindowCommand command) {
    switch (command) {
        case WindowCommand::ToggleFullscreen: {
            const bool now = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            if (!now) note_place(window_, windowed_);
            SDL_SetWindowFullscreen(window_, now ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            redraw_ = true;
            break;
        }
        case WindowCommand::Screenshot: screenshot_ = true; break;
        case WindowCommand::ShowCode:
            overlay_.toggle_card(options_.code_card);
            redraw_ = true;
            break;
        case WindowCommand::ShowKeys:
            overlay_.toggle_keys(watch_.has_value());
            redraw_ = true;
            break;
        case WindowCommand::SaveRecording:
            if (options_.on_save_recording) {
                canvas_.sign("녹화를 저장합니다\n" + options_.on_save_recording(), SDL_GetTicks64());
            }
            break;
        case WindowCommand::ToggleMute:
            // --mute opened no device: there is nothing to turn on, and nothing to remember.
            if (!options_.mute) audio_.set_muted(!audio_.muted());
            canvas_.sign(options_.mute    ? "소리 없이 실행 중 (--mute)"
                         : audio_.muted() ? "소리 꺼짐"
                                          : "소리 켜짐",
                         SDL_GetTicks64());
            break;
    }
}

// A mouse or finger in the window, as the game's input for the next frame.
void GameWindow::tap(const SDL_Event& event) {
    SDL_Event on_screen = event;
    canvas_.to_screen(on_screen);
    if (auto in = translate(on_screen)) {
        // A tap on the card or the panel of keys takes it away, and is not the game's; the back
        // key is the game's whatever is up.
        if (overlay_.tap_closes(*in)) {
            redraw_ = true;
            return;
        }
        input_.push_back(*in);
    }
}

// F12's pictures, once written (on their own thread), are told in the sign.
void GameWindow::tell_screenshots() {
    if (!shots_) return;
    // Several pictures may have been finished since the last pass, so the queue is emptied.
    while (auto written = shots_->take_written()) {
        canvas_.sign(written->saved ? "스크린샷 저장됨\n" + written->name
                                    : "스크린샷을 저장하지 못했습니다\n" + written->name,
                     SDL_GetTicks64());
    }
}

bool GameWindow::run_due_frames() {
    bool ran = false;
    const int due = pacer_.take_due();
    // With three frames due, the first gets all the waiting input and the other two get none, so a
    // tap is not played twice. If a replay yields no frames, the input stays queued.
    for (int run = watch_ ? watch_->frames(due) : due; run > 0; --run) {
        if (options_.frame_log) frame_log_.frame(SDL_GetPerformanceCounter());  // kept only when asked for
        game_.frame(input_);  // what came since the last frame goes to the first one owed
        input_.clear();
        audio_.execute(game_.take_sounds());
        ran = true;
        if (game_.ended() && watch_) {
            // The last picture stays until the player ends the watching.
            std::cerr << "potatofarm: the recording has ended; Backspace closes the window\n";
            watch_->finish();
            break;
        }
        if (game_.ended()) {
            running_ = false;
            break;
        }
    }
    return ran;
}

// The game's picture (with what the window puts over it), where it changed since it was last shown.
void GameWindow::draw() {
    if (!visible_ && !screenshot_) return;  // nothing seen, nothing drawn
    const std::uint64_t now_ms = SDL_GetTicks64();
    if (watch_) overlay_.set_banner(watch_->state_text());
    const engine::DisplayList& list = overlay_.over(game_.display());
    if (!redraw_ && !screenshot_ && !canvas_.sign_pending(now_ms) && canvas_.shows(list)) return;
    canvas_.show(list, redraw_, now_ms);
    if (screenshot_) take_screenshot();
    if (options_.frame_log) frame_log_.shown();
    redraw_ = false;
}

void GameWindow::take_screenshot() {
    // Cleared before the attempt, so a failed read is reported once and not tried again every
    // frame.
    screenshot_ = false;
    if (SDL_Surface* picture = canvas_.screenshot()) {
        if (!shots_) shots_ = std::make_unique<ScreenshotWriter>(options_.screenshots);
        shots_->save(picture, std::time(nullptr));
    } else {
        std::cerr << "potatofarm: cannot read the window back for a screenshot: " << SDL_GetError() << "\n";
    }
}

void GameWindow::finish() {
    note_place(window_, windowed_);
    options_.place = windowed_;
    options_.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // Under --mute the player's saved choice is left as it was, since this run could not change
    // it.
    if (!options_.mute) options_.muted = audio_.muted();
    if (options_.frame_log) {
        std::string error;
        if (!frame_log_.write(*options_.frame_log, error)) {
            std::cerr << "potatofarm: cannot write the frame log " << options_.frame_log->string() << ": "
                      << error << "\n";
        }
    }
}

}  // namespace sdl
