#include "sdl/window_canvas.h"

#include <algorithm>
#include <cmath>

#include "sdl/renderer.h"

namespace sdl {

WindowCanvas::WindowCanvas(SDL_Window* window, const AssetPaths& assets,
                           const engine::SpriteManifest& sprites, bool whole_steps)
    : window_(window), assets_(assets), sprites_(sprites), whole_steps_(whole_steps), sign_(assets.font) {}

void WindowCanvas::fit() {
    surface_ = SDL_GetWindowSurface(window_);
    whole_owed_ = true;
    sign_on_screen_ = false;
    if (!surface_) return;
    float scale = std::min(static_cast<float>(surface_->w) / kScreenWidth,
                           static_cast<float>(surface_->h) / kScreenHeight);
    if (whole_steps_ && scale >= 1) scale = std::floor(scale);
    if (!(scale > 0)) scale = 1;
    if (!picture_ || std::fabs(picture_->scale() - scale) > 1e-4f) {
        picture_.reset();  // its sheets go before the next ones load
        picture_ = std::make_unique<Picture>(assets_, sprites_, scale);
        picture_->load_pictures();
        if (picture_->surface()) SDL_SetSurfaceBlendMode(picture_->surface(), SDL_BLENDMODE_NONE);
    }
    scale_ = scale;
    alias_picture();
    if (const SDL_Surface* p = picture_->surface()) {
        left_ = (surface_->w - p->w) / 2;
        top_ = (surface_->h - p->h) / 2;
    }
}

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
    if (!p || !surface_) return;
    // A window of 32-bit pixels without alpha (as X gives) takes the picture's pixels as they
    // are, its alpha byte unused: seen as the window's own format, each row is one plain copy
    // instead of a conversion pixel by pixel.
    const Uint32 format = surface_->format->format;
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return;
    as_window_pixels_ = SDL_CreateRGBSurfaceWithFormatFrom(p->pixels, p->w, p->h, 32, p->pitch, format);
    if (as_window_pixels_) SDL_SetSurfaceBlendMode(as_window_pixels_, SDL_BLENDMODE_NONE);
}

WindowCanvas::~WindowCanvas() {
    if (as_window_pixels_) SDL_FreeSurface(as_window_pixels_);
}

SDL_Rect WindowCanvas::sign_area(const engine::DisplayList& list) const {
    const SDL_Surface* s = sign_.picture();
    const SDL_Surface* p = picture_ ? picture_->surface() : nullptr;
    if (!s || !p) return {0, 0, 0, 0};
    // Centred across the game's screen, clear of a pop-up's text, and never past its edges.
    const double middle = sign_middle(list, s->w / scale_, s->h / scale_) * scale_;
    SDL_Rect area{(p->w - s->w) / 2, static_cast<int>(std::lround(middle)) - s->h / 2, s->w, s->h};
    const SDL_Rect screen{0, 0, p->w, p->h};
    SDL_IntersectRect(&area, &screen, &area);
    return area;  // in the picture's pixels
}

bool WindowCanvas::show(const engine::DisplayList& list, bool whole, std::uint64_t now_ms) {
    if (!surface_) fit();
    if (!surface_ || !picture_ || !picture_->surface()) return false;
    const std::vector<SDL_Rect> drawn = picture_->draw_changes(list);
    std::vector<SDL_Rect> updated;
    const SDL_Rect old_sign = sign_on_screen_ ? shown_sign_area_ : SDL_Rect{0, 0, 0, 0};
    if (whole || whole_owed_) {
        SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
        put({0, 0, picture_->surface()->w, picture_->surface()->h}, updated);
        updated.assign(1, {0, 0, surface_->w, surface_->h});
        whole_owed_ = false;
        sign_on_screen_ = false;
    } else {
        for (const SDL_Rect& r : drawn) put(r, updated);
    }

    // The sign: taken down when its time is up, put up again wherever the picture under it
    // was just put in the window (blended over it once, never over itself).
    const SDL_Rect area = sign_area(list);
    const bool moved = area.x != old_sign.x || area.y != old_sign.y;  // a pop-up came or went
    if (sign_.expire(now_ms) || (sign_on_screen_ && (sign_changed_ || moved))) {
        if (sign_on_screen_) put(old_sign, updated);
        sign_on_screen_ = false;
    }
    if (sign_.picture()) {
        bool again = !sign_on_screen_;
        for (const SDL_Rect& u : updated) {
            const SDL_Rect in_picture{u.x - left_, u.y - top_, u.w, u.h};
            again = again || SDL_HasIntersection(&in_picture, &area);
        }
        if (again) {
            put(area, updated);
            SDL_Rect to{left_ + area.x, top_ + area.y, area.w, area.h};
            SDL_BlitSurface(sign_.picture(), nullptr, surface_, &to);
            shown_sign_area_ = area;
            sign_on_screen_ = true;
        }
    }
    sign_changed_ = false;
    if (!updated.empty())
        SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
    return true;
}

bool WindowCanvas::sign_pending(std::uint64_t now_ms) const {
    return sign_changed_ || sign_.due(now_ms);
}

void WindowCanvas::sign(const std::string& text, std::uint64_t now_ms, std::uint64_t shown_ms) {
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
        event.button.x = static_cast<Sint32>(std::floor((x - left_) / scale_));
        event.button.y = static_cast<Sint32>(std::floor((y - top_) / scale_));
    } else if (event.type == SDL_FINGERUP || event.type == SDL_FINGERDOWN) {
        const double x = (event.tfinger.x * surface_->w - left_) / p->w;
        const double y = (event.tfinger.y * surface_->h - top_) / p->h;
        event.tfinger.x = static_cast<float>(std::clamp(x, 0.0, 1.0));
        event.tfinger.y = static_cast<float>(std::clamp(y, 0.0, 1.0));
    }
}

SDL_Surface* WindowCanvas::screenshot() const {
    if (!surface_ || !picture_ || !picture_->surface()) return nullptr;
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
    if (shot && sign_on_screen_) {
        SDL_Rect from = shown_sign_area_;
        SDL_Rect to{left_ + from.x, top_ + from.y, from.w, from.h};
        SDL_BlitSurface(picture_->surface(), &from, shot, &to);
    }
    return shot;
}

std::string WindowCanvas::problem() const {
    return picture_ ? picture_->problem() : std::string("the window has no surface to draw in");
}

}  // namespace sdl
