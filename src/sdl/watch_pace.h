#pragma once
// The pace of a recording watched in the window. The player's keys (watch_command() in
// sdl/events.h) pause it, step it one frame while paused, make it faster or slower, or end the
// watching; once the recording has run out, no frame is owed and the last picture stays until
// the player ends the watching.
#include <SDL.h>

#include <cstdint>

namespace sdl {

class WatchPace {
public:
    // Takes the event when it is one of the watching keys; `end` is set when it ends the watching.
    bool handle(const SDL_Event& event, bool& end);
    // What is owed after `elapsed` more of it has come at the game's own speed, in the window's
    // units (`frame` a frame), capped by `most` at that speed.
    std::uint64_t owe(std::uint64_t owed, std::uint64_t elapsed, std::uint64_t most, std::uint64_t frame);
    void finish() { finished_ = true; }
    bool finished() const { return finished_; }

private:
    bool paused_ = false, step_ = false, finished_ = false;
    int quarters_ = 4;  // the speed, in quarters of the game's own: 1 to 32
};

}  // namespace sdl
