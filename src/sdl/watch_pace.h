#pragma once
// The pace of a recording watched in the window. The player's keys (watch_command() in
// sdl/events.h) pause it, step it one frame while paused, make it faster or slower, or end the
// watching; once the recording has run out, no frame is owed and the last picture stays until
// the player ends the watching.
#include <SDL.h>

#include <string>

namespace sdl {

class WatchPace {
public:
    // Takes the event when it is one of the watching keys; `end` is set when it ends the watching.
    bool handle(const SDL_Event& event, bool& end);
    // How many of the recording's frames to run when `due` frames of the game's own speed are
    // due: none while paused (one after a step), more or fewer at another speed.
    int frames(int due);
    void finish() { finished_ = true; }
    bool finished() const { return finished_; }
    // What the window shows of it: "재생 중" and the speed (×¼ to ×8), "일시정지", or at the end
    // that the recording is over and how to close.
    std::string state_text() const;

private:
    bool paused_ = false, step_ = false, finished_ = false;
    int quarters_ = 4;       // the speed, in quarters of the game's own: 1 to 32
    int owed_quarters_ = 0;  // of a frame, carried to the next call at a slow speed
};

}  // namespace sdl
