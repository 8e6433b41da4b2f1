#pragma once
// The window's title as every desktop tool reads it.
#include <SDL.h>

#include <string>

namespace sdl {

// Names the window `title` (UTF-8). Under X the old WM_NAME property is also typed UTF8_STRING:
// tools that read it rather than _NET_WM_NAME would otherwise show the Korean as mojibake.
void name_window(SDL_Window* window, const std::string& title);

}  // namespace sdl
