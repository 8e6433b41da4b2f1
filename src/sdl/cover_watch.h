#pragma once
// Whether the window is fully covered by other windows, which SDL itself does not tell. On X11
// the window asks the server for its visibility changes; elsewhere (and under a compositing
// window manager, where nothing is ever covered) it simply never reports the window covered.
#include <SDL.h>

namespace sdl {

class CoverWatch {
public:
    explicit CoverWatch(SDL_Window* window);

    // Takes the event when it tells of the window's visibility: true, and covered() changed
    // or not; false for any other event.
    bool handle(const SDL_Event& event);
    bool covered() const { return covered_; }

private:
    bool watching_ = false;
    bool covered_ = false;
};

}  // namespace sdl
