#pragma once
// What changed between two frames' display lists, as a few rectangles of the screen: the
// boxes of the commands that are not in both lists in the same order. Outside them, every
// pixel is drawn by the same commands in the same order as before, so it is as it was.
#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/display_list.h"

namespace sdl {

// The screen pixels a command may touch, in logical pixels (empty when it draws nothing).
using CommandBox = std::function<SDL_Rect(const engine::DrawCommand&)>;

// The rectangles to draw again, clipped to the screen, none overlapping another: the changed
// boxes rounded out to a grid of cells. At most `max_rects` of them (more become one around
// them all).
std::vector<SDL_Rect> changed_areas(const engine::DisplayList& before, const engine::DisplayList& now,
                                    const CommandBox& box, SDL_Rect screen, std::size_t max_rects = 48);

}  // namespace sdl
