#pragma once
// The game running in an open window: SDL's events in, the game at a fixed 60 frames a
// second, its display list and sounds out.
//
// One clock paces everything: the game's own frame timer (FramePacer), slept to on absolute
// deadlines; events are taken when a frame is due. A frame is drawn at most once, right after
// it ran, and only when the window can be seen and the picture changed (or the window asked
// for a redraw); the picture is drawn in software, and only the parts that changed go to the
// display: an idle window costs what its changes cost, and a hidden one nothing but the game
// itself.
#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/display_list.h"
#include "engine/running_game.h"
#include "sdl/audio.h"
#include "sdl/cover_watch.h"
#include "sdl/events.h"
#include "sdl/frame_log.h"
#include "sdl/frame_pacer.h"
#include "sdl/front_end.h"
#include "sdl/screenshots.h"
#include "sdl/watch_pace.h"
#include "sdl/window_canvas.h"
#include "sdl/window_overlay.h"

namespace sdl {

class GameWindow {
public:
    // Opens the sound (and says on standard error when there is none). The window opened at
    // `place`; the canvas draws in it.
    GameWindow(SDL_Window* window, WindowCanvas& canvas, engine::RunningGame& game,
               const std::filesystem::path& sounds, WindowOptions& options, const WindowPlace& place);
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Runs the game until it ends (or the watching of a replay does), then gives the player's
    // settings back to the options: place, fullscreen, sound; and writes the frame log.
    void run();

private:
    void handle(const SDL_Event& event);
    void window_event(const SDL_WindowEvent& event);
    void command(WindowCommand command);
    void tap(const SDL_Event& event);
    void tell_screenshots();
    // Runs the frames owed: whether any ran.
    bool run_due_frames();
    void draw();
    void take_screenshot();
    void finish();

    bool can_be_seen() const;

    SDL_Window* window_;
    WindowCanvas& canvas_;
    engine::RunningGame& game_;
    WindowOptions& options_;
    CoverWatch cover_;
    Audio audio_;
    std::unique_ptr<ScreenshotWriter> shots_;  // started on the first F12
    WindowPlace windowed_;                     // where the window is when not fullscreen
    FramePacer pacer_;
    FrameLog frame_log_;
    std::vector<engine::InputEvent> input_;  // for the next frame
    bool visible_;
    bool redraw_ = true;
    bool screenshot_ = false;
    bool running_ = true;
    WindowOverlay overlay_;           // the code card, the panel of keys, the watching's state
    std::optional<WatchPace> watch_;  // watching a recording: the player's keys pace it
};

}  // namespace sdl
