#pragma once
// A see-through fill straight into an ARGB8888 picture in memory: the same result as SDL's
// blended fill, at a fraction of its cost (a full-screen dim is most of a frame otherwise).
#include <SDL.h>

#include "engine/display_list.h"

namespace sdl {

// Blends `color` by its alpha over the pixels of `r` (clipped to the picture): each channel
// becomes (colour * alpha + pixel * (255 - alpha)) / 255, rounded, alpha included.
void blend_fill(SDL_Surface* argb, SDL_Rect r, engine::Color color);

// Writes the opaque `color` into the pixels of `r`, clipped to the picture and to `clip` when
// given: the pixels of SDL's own fill. SDL's fill and copy store past the cache, and the
// blending that follows a fill or copy would read those pixels back from memory.
void opaque_fill(SDL_Surface* argb, SDL_Rect r, engine::Color color, const SDL_Rect* clip);

}  // namespace sdl

namespace sdl {

// Copies the `from` rectangle of `src` to (x, y) of `dst` (both ARGB8888), blended by each
// source pixel's alpha, clipped to `dst` and to `clip` when given. The pixels are those of
// SDL's own blended blit of such surfaces: a fully opaque pixel is copied, a fully clear one
// leaves what is there, and otherwise each channel becomes (s * a >> 8) + (d * (255 - a) >> 8),
// with the source's alpha counted as 255.
void blend_copy(const SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, int x, int y, const SDL_Rect* clip);

// The same rectangle copied as it is (alpha and all, both ARGB8888), cut and clipped alike: the
// pixels of SDL's blit with blending off.
void plain_copy(const SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, int x, int y, const SDL_Rect* clip);

}  // namespace sdl
