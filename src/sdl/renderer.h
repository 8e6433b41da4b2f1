#pragma once
// Executes a frame's display list on SDL's software renderer, into a picture in memory that
// holds the game's 360 x 640 logical screen at a pixel scale. The window and the offscreen
// renderer share this code.
#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/display_list.h"
#include "engine/sprites.h"
#include "sdl/front_end.h"
#include "sdl/rotated_sprites.h"
#include "sdl/sprite_sheets.h"
#include "sdl/text_cache.h"

namespace sdl {

inline constexpr int kScreenWidth = engine::kScreenWidth;
inline constexpr int kScreenHeight = engine::kScreenHeight;

class Renderer {
public:
    // The manifest must outlive the renderer. `renderer` is a software renderer drawing into
    // `target` (ARGB8888, at least the screen at the pixel scale), with SDL's own scale left at
    // 1: every position is worked out here in the picture's pixels, so that edges land on whole
    // pixels at any scale. See-through fills go straight into the picture, and turned sprites
    // from turned copies kept for reuse.
    // `scale` is the device pixels per logical pixel, for the renderer's life: positions snap
    // to whole device pixels and text is rasterised at that size. A window at another scale
    // makes another renderer, which starts from a whole picture.
    Renderer(SDL_Renderer* renderer, SDL_Surface* target, const AssetPaths& assets,
             const engine::SpriteManifest& sprites, float scale);

    // Clears to black and draws the list in order. A rectangle or bar covers from its first
    // corner up to, not including, its second: (0, 0)-(360, 640) is the whole screen.
    void draw(const engine::DisplayList& list);
    // The same picture as draw(), drawing again only where it differs from the list drawn
    // last, for a target that keeps its pixels from one frame to the next. Returns the
    // rectangles of the picture drawn again, in its pixels (none when nothing changed), valid
    // until the next call.
    const std::vector<SDL_Rect>& draw_changes(const engine::DisplayList& list);

    // Whether the target holds the list as draw_changes() drew it last.
    bool shows(const engine::DisplayList& list) const { return last_valid_ && last_ == list; }

    // Reads every picture file of the manifest now, at the current pixel scale, so that no
    // frame later waits on the disk for a picture it draws for the first time (each is decoded
    // when first drawn, and its pixels kept while it is drawn or the sheets' budget allows).
    void load_pictures();

    // The target no longer shows what was drawn last (its memory moved): the next
    // draw_changes() draws it whole.
    void forget_shown() { last_valid_ = false; }

    const TextCache& text() const { return text_; }

private:
    void sprite(const engine::DrawCommand& c);
    void copy_around_core(Sheet& sheet, int frame, SDL_Rect src, SDL_Rect dst);
    // `from` of an opaque picture copied 1:1 to (x, y), within the clip.
    void copy(const SDL_Surface* pixels, SDL_Rect from, int x, int y);
    // After each draw: what was not drawn lately may go.
    void end_draw();
    // `from` of a see-through picture copied 1:1 to (x, y), blended on the CPU as SDL would.
    void blend(const SDL_Surface* pixels, SDL_Rect from, int x, int y);
    // The frame's largest opaque rectangle worth copying apart, in its pixels; empty for none.
    SDL_Rect core_of(Sheet& sheet, int frame);
    // Each command's box (bounds()) in boxes_: a command as it was in the list drawn last
    // keeps the box it had then, unmeasured (measuring a text looks up its rasterised line).
    void find_boxes(const engine::DisplayList& list);
    // The box of a command of `list` or of the list drawn last, as found for it.
    SDL_Rect known_box(const engine::DrawCommand& c, const engine::DisplayList& list);
    // The list is what the target shows now.
    void shown(const engine::DisplayList& list);
    // Notes the opaque rectangles the list's commands draw, in the picture's pixels.
    void find_covers(const engine::DisplayList& list);
    // Whether a command from index `from` on leaves `r` (the picture's pixels) wholly opaque.
    bool covered(std::size_t from, const SDL_Rect& r) const;
    SDL_Rect device_box(const SDL_Rect& logical) const;
    void text(const engine::DrawCommand& c);
    void bar(const engine::DrawCommand& c);
    void rect(const engine::DrawCommand& c);
    void command(const engine::DrawCommand& c);
    void draw_all(const engine::DisplayList& list);
    // The logical pixels a command may touch, with a margin for filtering; empty for none.
    SDL_Rect bounds(const engine::DrawCommand& c);
    void set_colour(engine::Color c);
    void fill(SDL_Rect r, engine::Color color);
    void outline(SDL_Rect r, engine::Color color);
    // A logical position or length in the picture's pixels, rounded to the nearest one.
    int at(double v) const;
    // The picture's pixels from one corner up to, not including, the other.
    SDL_Rect span(double x1, double y1, double x2, double y2) const;

    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    const engine::SpriteManifest& sprites_;
    SpriteSheets sheets_;       // its sheets stay put for the renderer's life (one pixel scale)
    RotatedSprites turned_;     // kept by the sheet each copy shows
    engine::DisplayList last_;  // what the target shows, for draw_changes()
    bool last_valid_ = false;
    struct Cover {
        std::size_t index;  // of the command in the list
        SDL_Rect rect;
    };
    std::vector<Cover> covers_;  // of the list being drawn
    // draw_changes(): the changed areas (logical pixels), those drawn (the picture's), and each
    // command's box (logical), of the list and of last_.
    std::vector<SDL_Rect> areas_, drawn_, boxes_, last_boxes_;
    struct LookedUp {
        const engine::SpriteInfo* info = nullptr;
        Sheet* sheet = nullptr;
    };
    std::vector<LookedUp> looked_up_;       // each sprite command's of the list being drawn
    std::vector<LookedUp> last_looked_up_;  // those of the list drawn before
    std::optional<std::size_t> drawing_;    // the command being drawn by draw_changes()
    std::optional<SDL_Rect> clip_;          // where drawing may land just now, in the picture's pixels
    TextCache text_;
    float scale_ = 1;
};

}  // namespace sdl
