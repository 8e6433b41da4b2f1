#pragma once
// What the window shows: the game's screen drawn in software at the window's own pixels (a
// Picture), with the window's sign over it. Where the window's surface holds 32-bit pixels as
// the picture does (as X gives), the picture is drawn straight into it; otherwise it is drawn
// apart and put into the surface where it changed. Only the changed rectangles go to the
// display, so a frame costs what its changes cost.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display_list.h"
#include "engine/sprites.h"
#include "sdl/front_end.h"
#include "sdl/picture.h"
#include "sdl/window_sign.h"

namespace sdl {

class WindowCanvas {
public:
    // The manifest must outlive the canvas. With `whole_steps` the screen is scaled by whole
    // steps only (once the window holds it at 1x), with bars round it.
    WindowCanvas(SDL_Window* window, const AssetPaths& assets, const engine::SpriteManifest& sprites,
                 bool whole_steps);
    ~WindowCanvas();
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    // Takes the window's size now (at start and after it changed): a new scale makes a new
    // picture. The next show() puts the whole of it in the window.
    void fit();
    // Draws the list where it changed and puts that in the window (all of it when `whole`, as
    // after the window was uncovered), taking the sign down once its time is up at `now_ms`.
    // False when the window has no surface to draw in.
    bool show(const engine::DisplayList& list, bool whole, std::uint64_t now_ms);
    // Whether the game's picture in the window is the list's, as last shown.
    bool shows(const engine::DisplayList& list) const { return picture_ && picture_->shows(list); }
    // Whether the sign is to go up or come down now, which takes a show() though the game's
    // picture did not change.
    bool sign_pending(std::uint64_t now_ms) const;
    // Puts up the window's sign (over the game's picture, at the window's scale) from `now_ms`.
    void sign(const std::string& text, std::uint64_t now_ms, std::uint64_t shown_ms = WindowSign::kShownMs);

    // A mouse or finger event's position, from the window's to the game's screen: mouse
    // positions in logical pixels (outside 0..360 x 0..640 when in the bars), fingers in
    // fractions of the screen, pinned to 0 or 1 in the bars. Other events are left as they are.
    void to_screen(SDL_Event& event) const;

    // The window as shown, at its own pixels, without the sign: a new surface the caller
    // frees, or nullptr when it cannot be read.
    SDL_Surface* screenshot() const;
    // Empty, or why pictures come out wrong.
    std::string problem() const;

private:
    void put(const SDL_Rect& picture_area, std::vector<SDL_Rect>& updated);
    // The window's own pixels from the picture's rectangles just drawn, and the bars round it
    // when `whole`; the window's rectangles to send, in `updated`.
    void deliver(const std::vector<SDL_Rect>& drawn, bool whole, std::vector<SDL_Rect>& updated);
    void put_sign(const engine::DisplayList& list, std::uint64_t now_ms, std::vector<SDL_Rect>& updated);
    // The picture without the sign where the sign is (drawn in the window's pixels): back in
    // the window, kept from it, and kept where the picture was just drawn again under it.
    void restore_under_sign(const SDL_Rect& area, std::vector<SDL_Rect>& updated);
    void keep_under_sign(const SDL_Rect& area);
    void keep_redrawn_under_sign(const std::vector<SDL_Rect>& drawn);
    // Whether the picture at `scale` can be drawn straight into the window's surface.
    bool can_draw_in_surface(float scale) const;
    // Makes as_window_pixels_ for the picture and the window's surface now.
    void alias_picture();
    SDL_Rect sign_area(const engine::DisplayList& list) const;

    SDL_Window* window_;
    const AssetPaths assets_;
    const engine::SpriteManifest& sprites_;
    bool whole_steps_;
    std::unique_ptr<Picture> picture_;
    SDL_Surface* as_window_pixels_ = nullptr;  // the picture's pixels in the window's format, or none
    SDL_Surface* surface_ = nullptr;           // the window's, valid until its size changes
    bool in_surface_ = false;                  // the picture's pixels are the window surface's
    SDL_Surface* under_sign_ = nullptr;        // in_surface_: the picture where the sign is
    float scale_ = 1;
    int left_ = 0, top_ = 0;  // where the picture sits in the window's surface
    bool whole_owed_ = true;
    WindowSign sign_;
    bool sign_on_screen_ = false;
    bool sign_changed_ = false;      // replaced since it was last put in the window
    SDL_Rect shown_sign_area_{};     // where it is in the window, in the picture's pixels
    std::vector<SDL_Rect> updated_;  // show(): the window's rectangles to send
};

}  // namespace sdl
