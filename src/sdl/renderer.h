#pragma once
// Executes a frame's display list on an SDL renderer whose drawing space is the game's
// 360 x 640 logical screen. The window and the offscreen renderer share this code.
#include <SDL.h>

#include <optional>
#include <string>

#include "engine/display_list.h"
#include "engine/sprites.h"
#include "sdl/front_end.h"
#include "sdl/rotated_sprites.h"
#include "sdl/sprite_sheets.h"
#include "sdl/text_cache.h"

namespace sdl {

inline constexpr int kScreenWidth = 360;
inline constexpr int kScreenHeight = 640;

class Renderer {
public:
    // The manifest must outlive the renderer. `target`, when given, is the picture a software
    // renderer draws into: see-through fills and turned sprites then go the cheap way (straight
    // into it, and from turned copies kept for reuse).
    Renderer(SDL_Renderer* renderer, const AssetPaths& assets, const engine::SpriteManifest& sprites,
             SDL_Surface* target = nullptr);

    // Clears to black and draws the list in order. A rectangle or bar covers from its first
    // corner up to, not including, its second: (0, 0)-(360, 640) is the whole screen.
    void draw(const engine::DisplayList& list);
    // The same picture as draw(), drawing again only where it differs from the list drawn
    // last, for a target that keeps its pixels from one frame to the next.
    void draw_changes(const engine::DisplayList& list);

    // Device pixels per logical pixel: positions snap to whole device pixels and text is
    // rasterised at that size.
    void set_pixel_scale(float scale);
    // Drops every texture, after the graphics device lost them; they are made again on use.
    void reset_textures();
    // Loads every picture of the manifest now, at the current pixel scale, so that no frame
    // later waits on the disk for a picture it draws for the first time.
    void load_pictures();

    const TextCache& text() const { return text_; }

private:
    void sprite(const engine::DrawCommand& c);
    void copy_around_core(Sheet& sheet, int frame, SDL_Rect src, SDL_FRect dst);
    void text(const engine::DrawCommand& c);
    void bar(const engine::DrawCommand& c);
    void rect(const engine::DrawCommand& c);
    void draw_all(const engine::DisplayList& list);
    // The logical pixels a command may touch, with a margin for filtering; empty for none.
    SDL_Rect bounds(const engine::DrawCommand& c);
    void set_colour(engine::Color c);
    void fill(SDL_FRect r, engine::Color color);
    float snap(double v) const;
    SDL_FRect span(double x1, double y1, double x2, double y2) const;

    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    const engine::SpriteManifest& sprites_;
    SpriteSheets sheets_;
    RotatedSprites turned_;
    engine::DisplayList last_;  // what the target shows, for draw_changes()
    bool last_valid_ = false;
    std::optional<SDL_Rect> clip_;  // where drawing may land just now, in logical pixels
    TextCache text_;
    float scale_ = 1;
};

}  // namespace sdl
