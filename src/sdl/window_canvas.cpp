/*
 * Scales the game's picture to the window, brings what changed to the window's surface and blends
 * a sign over it. fit() takes the surface and settles the scale, the margins and in_surface_, on
 * which the rest turns: when it is set, picture and window share pixels, so nothing is copied, but
 * the sign overwrites the picture and the pixels beneath it have to be kept in under_sign_. show()
 * keeps a fixed order: draw the changes, save those under the sign, deliver, blend the sign, send
 * the rectangles. Rectangles in `updated` are in window pixels and sign areas in picture pixels,
 * left_ and top_ apart.
 */
#include "sdl/window_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sdl/renderer.h"

namespace sdl {

WindowCanvas::WindowCanvas(SDL_Window* window, const AssetPaths& assets,
                           const engine::SpriteManifest& sprites, bool whole_steps)
    : window_(window), assets_(assets), sprites_(sprites), whole_steps_(whole_steps), sign_(assets.font) {}

bool WindowCanvas::can_draw_in_surface(float scale) const {
    // 32-bit pixels without alpha (as X gives) are the picture's, their alpha byte unused.
    const Uint32 format = surface_->format->format;
    // fit() works out the picture's address at 4 bytes a pixel, which holds for these two formats.
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return false;
    const int w = static_cast<int>(std::lround(kScreenWidth * scale));
    const int h = static_cast<int>(std::lround(kScreenHeight * scale));
    // The picture is given a bare pointer into the surface, so the surface must need no locking
    // and must hold the picture whole.
    return !SDL_MUSTLOCK(surface_) && w <= surface_->w && h <= surface_->h;
}

void WindowCanvas::fit() {
    surface_ = SDL_GetWindowSurface(window_);
    whole_owed_ = true;
    sign_on_screen_ = false;
    if (!surface_) return;
    float scale = std::min(static_cast<float>(surface_->w) / kScreenWidth,
                           static_cast<float>(surface_->h) / kScreenHeight);
    // Below 1x the scale stays fractional, since flooring would make it 0. With whole steps, an
    // 800 x 1300 surface gives the smaller of 2.22 and 2.03, floored to 2.
    if (whole_steps_ && scale >= 1) scale = std::floor(scale);
    // A surface of no size gives 0, which could not be divided by later.
    if (!(scale > 0)) scale = 1;
    const bool in_surface = can_draw_in_surface(scale);
    // At scale 2 the picture is 720 x 1280, so in an 800 x 1300 surface left_ is 40 and top_ is
    // 10.
    left_ = (surface_->w - static_cast<int>(std::lround(kScreenWidth * scale))) / 2;
    top_ = (surface_->h - static_cast<int>(std::lround(kScreenHeight * scale))) / 2;
    void* at = static_cast<std::uint8_t*>(surface_->pixels) + top_ * surface_->pitch + left_ * 4;
    // Pictures are loaded again only for a new scale or a switch between shared and separate
    // pixels; the tolerance keeps a rounding difference from forcing that.
    if (!picture_ || std::fabs(picture_->scale() - scale) > 1e-4f || in_surface != in_surface_) {
        picture_.reset();  // its sheets go before the next ones load
        picture_ = in_surface ? std::make_unique<Picture>(assets_, sprites_, scale, at, surface_->pitch)
                              : std::make_unique<Picture>(assets_, sprites_, scale);
        picture_->load_pictures();
        // Blits out of the picture then replace the pixels they land on instead of blending with
        // them.
        if (picture_->surface()) SDL_SetSurfaceBlendMode(picture_->surface(), SDL_BLENDMODE_NONE);
    } else if (in_surface) {
        // The scale is the same, but the surface may have other pixels, another pitch or other
        // margins, so the kept picture is pointed at its new place.
        picture_->move_to(at, surface_->pitch);
    }
    in_surface_ = in_surface;
    scale_ = scale;
    // Comes after in_surface_ is set, which it reads, and before any blit: if the picture was
    // rebuilt, the old alias still points at the former one's pixels.
    alias_picture();
    if (const SDL_Surface* p = picture_->surface()) {
        left_ = (surface_->w - p->w) / 2;
        top_ = (surface_->h - p->h) / 2;
    }
}

// Called only while the picture is apart from the window. An area clipped to nothing is not
// reported.
void WindowCanvas::put(const SDL_Rect& picture_area, std::vector<SDL_Rect>& updated) {
    SDL_Rect from = picture_area;
    SDL_Rect to{left_ + from.x, top_ + from.y, from.w, from.h};
    SDL_Surface* source = as_window_pixels_ ? as_window_pixels_ : picture_->surface();
    SDL_BlitSurface(source, &from, surface_, &to);  // `to` comes back clipped
    if (to.w > 0 && to.h > 0) updated.push_back(to);
}

void WindowCanvas::alias_picture() {
    if (as_window_pixels_) SDL_FreeSurface(as_window_pixels_);
    as_window_pixels_ = nullptr;
    SDL_Surface* p = picture_ ? picture_->surface() : nullptr;
    if (!p || !surface_ || in_surface_) return;
    // A window of 32-bit pixels without alpha (as X gives) takes the picture's pixels as they
    // are, its alpha byte unused: seen as the window's own format, each row is one plain copy
    // instead of a conversion pixel by pixel.
    const Uint32 format = surface_->format->format;
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return;
    // Borrows the picture's pixels without copying or owning them, so it has to be made anew with
    // each picture. If it cannot be made, put() blits from the picture itself and SDL converts.
    as_window_pixels_ = SDL_CreateRGBSurfaceWithFormatFrom(p->pixels, p->w, p->h, 32, p->pitch, format);
    if (as_window_pixels_) SDL_SetSurfaceBlendMode(as_window_pixels_, SDL_BLENDMODE_NONE);
}

// surface_ belongs to the window and is left alone. The alias goes here, before the picture_
// member whose pixels it borrows.
WindowCanvas::~WindowCanvas() {
    if (as_window_pixels_) SDL_FreeSurface(as_window_pixels_);
    if (under_sign_) SDL_FreeSurface(under_sign_);
}

SDL_Rect WindowCanvas::sign_area(const engine::DisplayList& list) const {
    const SDL_Surface* s = sign_.picture();
    const SDL_Surface* p = picture_ ? picture_->surface() : nullptr;
    if (!s || !p) return {0, 0, 0, 0};
    // Centred across the game's screen, clear of a pop-up's text, and never past its edges.
    const double middle = sign_middle(list, s->w / scale_, s->h / scale_) * scale_;
    // sign_middle() is given sizes in the game's units and its answer is scaled back to pixels. At
    // scale 2, a middle of 500 becomes 1000, and a sign 60 pixels high starts at 970.
    SDL_Rect area{(p->w - s->w) / 2, static_cast<int>(std::lround(middle)) - s->h / 2, s->w, s->h};
    const SDL_Rect screen{0, 0, p->w, p->h};
    SDL_IntersectRect(&area, &screen, &area);
    return area;  // in the picture's pixels
}

void WindowCanvas::deliver(const std::vector<SDL_Rect>& drawn, bool whole, std::vector<SDL_Rect>& updated) {
    updated.clear();
    const SDL_Surface* p = picture_->surface();
    if (!whole) {
        for (const SDL_Rect& r : drawn) {
            if (!in_surface_) {
                put(r, updated);
            } else if (r.w > 0 && r.h > 0) {
                // Already drawn in the window's surface, the rectangle only needs shifting by the
                // margins to be sent.
                updated.push_back({left_ + r.x, top_ + r.y, r.w, r.h});
            }
        }
        return;
    }
    if (in_surface_) {
        // The bars round the picture, which is there already.
        const int right = left_ + p->w, bottom = top_ + p->h;
        // With a 720 x 1280 picture in an 800 x 1300 surface, these are two strips of 800 x 10
        // above and below and two of 40 x 1280 at the sides. Filling the whole surface here would
        // wipe the picture.
        const SDL_Rect bars[4] = {{0, 0, surface_->w, top_},
                                  {0, bottom, surface_->w, surface_->h - bottom},
                                  {0, top_, left_, p->h},
                                  {right, top_, surface_->w - right, p->h}};
        for (const SDL_Rect& bar : bars) {
            if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface_, &bar, SDL_MapRGB(surface_->format, 0, 0, 0));
        }
    } else {
        // Cleared before the put, which then covers all but the bars.
        SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
        put({0, 0, p->w, p->h}, updated);
    }
    // One rectangle for the whole window replaces whatever put() added.
    updated.assign(1, {0, 0, surface_->w, surface_->h});
}

bool WindowCanvas::show(const engine::DisplayList& list, bool whole, std::uint64_t now_ms) {
    if (!surface_) fit();
    if (!surface_ || !picture_ || !picture_->surface()) return false;
    const std::vector<SDL_Rect>& drawn = picture_->draw_changes(list);
    // Has to come before put_sign() blends over these pixels again, or the kept copy would take in
    // the sign.
    if (in_surface_) keep_redrawn_under_sign(drawn);
    std::vector<SDL_Rect>& updated = updated_;  // the last frame's room, used again
    deliver(drawn, whole || whole_owed_, updated);
    // Put apart, the picture comes whole into the window without the sign; drawn in the
    // window's pixels, it is there with the sign still over it.
    if ((whole || whole_owed_) && !in_surface_) sign_on_screen_ = false;
    whole_owed_ = false;
    put_sign(list, now_ms, updated);
    if (!updated.empty())
        SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
    return true;
}

// The sign: taken down when its time is up, put up again wherever the picture under it was
// just put in the window (blended over it once, never over itself).
void WindowCanvas::put_sign(const engine::DisplayList& list, std::uint64_t now_ms,
                            std::vector<SDL_Rect>& updated) {
    const SDL_Rect old_sign = sign_on_screen_ ? shown_sign_area_ : SDL_Rect{0, 0, 0, 0};
    const SDL_Rect area = sign_area(list);
    const bool moved = area.x != old_sign.x || area.y != old_sign.y;  // a pop-up came or went
    // A sign that is out of time, replaced or moved comes off first. In shared pixels,
    // keep_under_sign() would otherwise copy remains of the old sign as if they were the picture.
    if (sign_.expire(now_ms) || (sign_on_screen_ && (sign_changed_ || moved))) {
        if (sign_on_screen_) restore_under_sign(old_sign, updated);
        sign_on_screen_ = false;
    }
    sign_changed_ = false;
    if (!sign_.picture()) return;
    bool again = !sign_on_screen_;
    for (const SDL_Rect& u : updated) {
        // Sent rectangles are in window pixels, so they are shifted back before being compared
        // with the sign's area. A sign that none of them touches is left as it is.
        const SDL_Rect in_picture{u.x - left_, u.y - top_, u.w, u.h};
        again = again || SDL_HasIntersection(&in_picture, &area);
    }
    if (!again) return;
    if (sign_on_screen_) {
        // Perhaps only part of the sign was drawn over, so its whole area goes back to bare
        // picture; blending onto the rest would apply its translucent parts twice.
        restore_under_sign(area, updated);  // in the window's pixels, where it was
    } else if (in_surface_) {
        // The last moment at which these pixels are still free of the sign.
        keep_under_sign(area);
        updated.push_back({left_ + area.x, top_ + area.y, area.w, area.h});
    } else {
        put(area, updated);
    }
    SDL_Rect to{left_ + area.x, top_ + area.y, area.w, area.h};
    SDL_BlitSurface(sign_.picture(), nullptr, surface_, &to);
    shown_sign_area_ = area;
    sign_on_screen_ = true;
}

void WindowCanvas::restore_under_sign(const SDL_Rect& area, std::vector<SDL_Rect>& updated) {
    if (!in_surface_) {
        put(area, updated);
        return;
    }
    if (!under_sign_) return;
    SDL_Rect to = area;
    // The renderer leaves its last clip on the picture's surface.
    SDL_SetClipRect(picture_->surface(), nullptr);
    SDL_BlitSurface(under_sign_, nullptr, picture_->surface(), &to);
    updated.push_back({left_ + area.x, top_ + area.y, area.w, area.h});
}

void WindowCanvas::keep_under_sign(const SDL_Rect& area) {
    // The copy's surface is used again while the sign's area keeps its size.
    if (!under_sign_ || under_sign_->w != area.w || under_sign_->h != area.h) {
        if (under_sign_) SDL_FreeSurface(under_sign_);
        under_sign_ = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!under_sign_) return;
        SDL_SetSurfaceBlendMode(under_sign_, SDL_BLENDMODE_NONE);
    }
    SDL_Rect from = area;
    SDL_BlitSurface(picture_->surface(), &from, under_sign_, nullptr);
}

void WindowCanvas::keep_redrawn_under_sign(const std::vector<SDL_Rect>& drawn) {
    if (!sign_on_screen_ || !under_sign_) return;
    for (const SDL_Rect& r : drawn) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&r, &shown_sign_area_, &both)) continue;
        // The copy's origin is the sign's corner: with the sign at 260, 970, pixels redrawn at
        // 300, 980 go to 40, 10.
        SDL_Rect to{both.x - shown_sign_area_.x, both.y - shown_sign_area_.y, both.w, both.h};
        SDL_BlitSurface(picture_->surface(), &both, under_sign_, &to);
    }
}

bool WindowCanvas::sign_pending(std::uint64_t now_ms) const {
    return sign_changed_ || sign_.due(now_ms);
}

void WindowCanvas::sign(const std::string& text, std::uint64_t now_ms, std::uint64_t shown_ms) {
    // Nothing reaches the window here. The sign is made at the scale fit() last set, and the flag
    // has the next show() take down a former sign and put this one up.
    sign_.show(text, scale_, now_ms, shown_ms);
    sign_changed_ = true;
}

void WindowCanvas::to_screen(SDL_Event& event) const {
    const SDL_Surface* p = picture_ ? picture_->surface() : nullptr;
    if (!surface_ || !p) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;
    if (event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEBUTTONDOWN) {
        // Window positions are in points; the surface may hold more pixels than that.
        const double x = event.button.x * static_cast<double>(surface_->w) / w;
        const double y = event.button.y * static_cast<double>(surface_->h) / h;
        // In a 400 x 650 point window with an 800 x 1300 surface, left_ 40 and scale 2, a click at
        // x 220 is surface pixel 440 and game position 200. Flooring keeps a click just inside the
        // left bar at -1, where a plain cast would give 0, a position on the screen.
        event.button.x = static_cast<Sint32>(std::floor((x - left_) / scale_));
        event.button.y = static_cast<Sint32>(std::floor((y - top_) / scale_));
    } else if (event.type == SDL_FINGERUP || event.type == SDL_FINGERDOWN) {
        // Fingers come as fractions of the window: with the same sizes, 0.5 gives (400 - 40) / 720
        // = 0.5, and 0.02 falls in the bar and is pinned to 0.
        const double x = (event.tfinger.x * surface_->w - left_) / p->w;
        const double y = (event.tfinger.y * surface_->h - top_) / p->h;
        event.tfinger.x = static_cast<float>(std::clamp(x, 0.0, 1.0));
        event.tfinger.y = static_cast<float>(std::clamp(y, 0.0, 1.0));
    }
}

SDL_Surface* WindowCanvas::screenshot() const {
    if (!surface_ || !picture_ || !picture_->surface()) return nullptr;
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
    // The copy is of the surface with the sign on it, so bare picture is laid over that area: from
    // the picture when it is separate, from the kept pixels when the sign was blended into the
    // picture's own.
    if (shot && sign_on_screen_) {
        SDL_Rect from = shown_sign_area_;
        SDL_Rect to{left_ + from.x, top_ + from.y, from.w, from.h};
        if (!in_surface_) {
            SDL_BlitSurface(picture_->surface(), &from, shot, &to);
        } else if (under_sign_) {
            SDL_BlitSurface(under_sign_, nullptr, shot, &to);
        }
    }
    return shot;
}

std::string WindowCanvas::problem() const {
    return picture_ ? picture_->problem() : std::string("the window has no surface to draw in");
}

}  // namespace sdl
