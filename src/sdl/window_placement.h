#pragma once
// Where the window opens on the displays there are, and where it is now, to be remembered.
#include <SDL.h>

#include "sdl/front_end.h"

namespace sdl {

constexpr int kSmallestWindow = 4;  // the window may shrink to a quarter of the screen

// Where the window opens: the remembered place while it is still on some display, fitted into
// that display's usable area; otherwise the largest portrait window the display holds.
WindowPlace first_place(const WindowOptions& options);

// Takes the window's place and size into `kept` while it is a plain window (not fullscreen,
// minimised or maximised); otherwise `kept` stays as it was.
void note_place(SDL_Window* window, WindowPlace& kept);

}  // namespace sdl
