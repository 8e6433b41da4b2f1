#pragma once
// A see-through fill straight into an ARGB8888 picture in memory: the same result as SDL's
// blended fill, at a fraction of its cost (a full-screen dim is most of a frame otherwise).
#include <SDL.h>

#include "engine/display_list.h"

namespace sdl {

// Blends `color` by its alpha over the pixels of `r` (clipped to the picture): each channel
// becomes (colour * alpha + pixel * (255 - alpha)) / 255, rounded, alpha included.
void blend_fill(SDL_Surface* argb, SDL_Rect r, engine::Color color);

}  // namespace sdl
