#pragma once
// The game's screen drawn in software into a picture in memory, at a number of pixels per
// logical pixel, and kept from one frame to the next so that a frame draws only what changed.
// The window shows one at its own scale; the offscreen renderer is one at 1x.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display_list.h"
#include "engine/sprites.h"
#include "sdl/front_end.h"

namespace sdl {

class Renderer;

class Picture {
public:
    // A black picture of the screen at `scale` (rounded to whole pixels). The manifest must
    // outlive the picture. When it cannot be made, problem() says why and drawing does nothing.
    Picture(const AssetPaths& assets, const engine::SpriteManifest& sprites, float scale);
    // The same, drawn into memory the caller owns and keeps while the picture lives: rows of
    // `pitch` bytes, each pixel 32 bits laid out as ARGB8888 (as a window surface's own
    // pixels, which then need no copy to be shown).
    Picture(const AssetPaths& assets, const engine::SpriteManifest& sprites, float scale, void* pixels,
            int pitch);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Draws the list where it differs from the one drawn last; the rectangles drawn again, in
    // the picture's pixels, valid until the next call.
    const std::vector<SDL_Rect>& draw_changes(const engine::DisplayList& list);
    // Whether the picture holds the list as drawn by draw_changes() last.
    bool shows(const engine::DisplayList& list) const;
    // Draws the whole list from black, whatever was drawn before.
    void draw_whole(const engine::DisplayList& list);
    // Loads every picture of the manifest now, so that no frame later waits on the disk.
    void load_pictures();
    // For a picture in the caller's memory: it is now at `pixels`, rows `pitch` bytes apart,
    // with nothing of the picture in it, so the next draw_changes() draws it whole.
    void move_to(void* pixels, int pitch);

    // False when the picture could not be made (problem() says why).
    bool ready() const { return renderer_ != nullptr; }
    // ARGB8888; nullptr when the picture could not be made.
    SDL_Surface* surface() const { return surface_; }
    float scale() const { return scale_; }
    // Empty, or why pictures come out wrong: no font (the text is missing) or nothing drawn.
    std::string problem() const;

private:
    void start(const AssetPaths& assets, const engine::SpriteManifest& sprites);

    float scale_;
    bool own_pixels_ = true;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::string error_;
};

}  // namespace sdl
