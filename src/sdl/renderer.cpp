#include "sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/text_metrics.h"
#include "sdl/damage.h"
#include "sdl/surface_fill.h"

namespace sdl {

namespace {

constexpr engine::Color kPlaceholder{255, 0, 255};         // a sprite whose picture is missing
constexpr double kLineSpacing = engine::kTextLineSpacing;  // line to line, in font heights

// The part of the font's size a text is drawn at: fitted to its box, never larger.
double text_size(const engine::DrawCommand& c) {
    return c.scale > 0 && c.scale < 1 ? c.scale : 1;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, const AssetPaths& assets, const engine::SpriteManifest& sprites,
                   SDL_Surface* target)
    : renderer_(renderer),
      target_(target),
      sprites_(sprites),
      sheets_(renderer, assets.pictures, /*keep_pixels=*/target != nullptr),
      turned_(renderer),
      text_(renderer, assets.font) {}

void Renderer::set_pixel_scale(float scale) {
    if (!(scale > 0)) return;
    scale_ = scale;
    last_valid_ = false;
    turned_.clear();  // they were made from the sheets, which may now go
    sheets_.set_pixel_scale(scale);
    text_.set_scale(scale);
}

void Renderer::reset_textures() {
    last_valid_ = false;
    turned_.clear();
    sheets_.clear();
    text_.clear();
}

void Renderer::load_pictures() {
    for (std::string_view name : sprites_.names()) sheets_.get(std::string(name));
}

void Renderer::draw(const engine::DisplayList& list) {
    set_colour(engine::kBlack);
    SDL_RenderClear(renderer_);
    draw_all(list);
    last_valid_ = false;
}

void Renderer::draw_all(const engine::DisplayList& list) {
    for (const engine::DrawCommand& c : list) {
        switch (c.kind) {
            case engine::DrawCommand::Kind::Sprite: sprite(c); break;
            case engine::DrawCommand::Kind::Text: text(c); break;
            case engine::DrawCommand::Kind::Bar: bar(c); break;
            case engine::DrawCommand::Kind::Rect: rect(c); break;
        }
    }
}

void Renderer::draw_changes(const engine::DisplayList& list) {
    constexpr SDL_Rect kScreen{0, 0, kScreenWidth, kScreenHeight};
    std::vector<SDL_Rect> areas;
    if (last_valid_) {
        areas = changed_areas(
            last_, list, [this](const engine::DrawCommand& c) { return bounds(c); }, kScreen);
    }
    long long changed = 0;
    for (const SDL_Rect& a : areas) changed += static_cast<long long>(a.w) * a.h;
    // Nearly all the screen changed: drawing it all is cheaper than drawing it in pieces.
    if (!last_valid_ || 4 * changed > 3 * static_cast<long long>(kScreenWidth) * kScreenHeight) {
        set_colour(engine::kBlack);
        SDL_RenderClear(renderer_);
        draw_all(list);
    } else {
        std::vector<SDL_Rect> boxes;
        boxes.reserve(list.size());
        for (const engine::DrawCommand& c : list) boxes.push_back(bounds(c));
        for (const SDL_Rect& a : areas) {
            clip_ = a;
            SDL_RenderSetClipRect(renderer_, &a);
            fill({static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.w),
                  static_cast<float>(a.h)},
                 engine::kBlack);
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (!SDL_HasIntersection(&boxes[i], &a)) continue;
                const engine::DrawCommand& c = list[i];
                switch (c.kind) {
                    case engine::DrawCommand::Kind::Sprite: sprite(c); break;
                    case engine::DrawCommand::Kind::Text: text(c); break;
                    case engine::DrawCommand::Kind::Bar: bar(c); break;
                    case engine::DrawCommand::Kind::Rect: rect(c); break;
                }
            }
        }
        clip_.reset();
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    last_ = list;
    last_valid_ = true;
}

SDL_Rect Renderer::bounds(const engine::DrawCommand& c) {
    double l = 0, t = 0, r = 0, b = 0;
    switch (c.kind) {
        case engine::DrawCommand::Kind::Sprite: {
            const engine::SpriteInfo* info = sprites_.find(c.name);
            if (!info) return {0, 0, 0, 0};
            if (c.angle == 0) {
                l = c.x - info->origin_x;
                t = c.y - info->origin_y;
                r = l + info->width;
                b = t + info->height;
                break;
            }
            // Turned: anything within reach of the turning point.
            const double w = std::max<double>(info->origin_x, info->width - info->origin_x);
            const double h = std::max<double>(info->origin_y, info->height - info->origin_y);
            const double reach = std::sqrt(w * w + h * h);
            l = c.x - reach;
            t = c.y - reach;
            r = c.x + reach;
            b = c.y + reach;
            break;
        }
        case engine::DrawCommand::Kind::Text: {
            if (!text_.has_font() || c.name.empty()) return {0, 0, 0, 0};
            int lines = 1, widest = 0;
            std::string_view rest = c.name;
            for (char ch : rest) lines += ch == '\n';
            while (true) {
                const std::size_t end = rest.find('\n');
                widest = std::max(widest, text_.line(rest.substr(0, end), c.color).width);
                if (end == std::string_view::npos) break;
                rest = rest.substr(end + 1);
            }
            const double font_h = text_.font_height();
            const double size = text_size(c);
            const double block_h = ((lines - 1) * font_h * kLineSpacing + font_h) * size / scale_;
            const double w = widest * size / scale_;
            l = c.align == engine::Align::Left     ? c.x
                : c.align == engine::Align::Centre ? c.x - w / 2
                                                   : c.x - w;
            r = l + w;
            t = c.y - block_h / 2;
            b = c.y + block_h / 2;
            break;
        }
        case engine::DrawCommand::Kind::Bar:
        case engine::DrawCommand::Kind::Rect:
            l = std::min(c.x, c.x2);
            r = std::max(c.x, c.x2);
            t = std::min(c.y, c.y2);
            b = std::max(c.y, c.y2);
            break;
    }
    if (!std::isfinite(l) || !std::isfinite(t) || !std::isfinite(r) || !std::isfinite(b)) {
        return {0, 0, kScreenWidth, kScreenHeight};  // cannot say: all of it
    }
    // Two pixels more all round: rounding to whole pixels and filtered edges reach that far.
    const double left = std::clamp(std::floor(l) - 2, -1.0, kScreenWidth + 1.0);
    const double top = std::clamp(std::floor(t) - 2, -1.0, kScreenHeight + 1.0);
    const double right = std::clamp(std::ceil(r) + 2, -1.0, kScreenWidth + 1.0);
    const double bottom = std::clamp(std::ceil(b) + 2, -1.0, kScreenHeight + 1.0);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

// Every edge lands on a whole device pixel, so nothing shimmers as it moves and two shapes
// sharing an edge neither overlap nor leave a gap.
float Renderer::snap(double v) const {
    return static_cast<float>(std::round(v * scale_) / scale_);
}

SDL_FRect Renderer::span(double x1, double y1, double x2, double y2) const {
    const float l = snap(std::min(x1, x2)), t = snap(std::min(y1, y2));
    const float r = snap(std::max(x1, x2)), b = snap(std::max(y1, y2));
    return {l, t, r - l, b - t};
}

// An opaque colour is written, not blended: SDL blends whenever asked to, even at full alpha.
void Renderer::set_colour(engine::Color c) {
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
}

void Renderer::fill(SDL_FRect r, engine::Color color) {
    if (r.w <= 0 || r.h <= 0) return;
    if (target_ && color.a < 255) {
        // Straight into the picture: what SDL has queued goes first, so the order holds.
        SDL_RenderFlush(renderer_);
        const int left = static_cast<int>(std::lround(r.x * scale_)),
                  top = static_cast<int>(std::lround(r.y * scale_));
        const int right = static_cast<int>(std::lround((r.x + r.w) * scale_));
        const int bottom = static_cast<int>(std::lround((r.y + r.h) * scale_));
        SDL_Rect area{left, top, right - left, bottom - top};
        if (clip_) {
            const SDL_Rect c{static_cast<int>(std::lround(clip_->x * scale_)),
                             static_cast<int>(std::lround(clip_->y * scale_)),
                             static_cast<int>(std::lround(clip_->w * scale_)),
                             static_cast<int>(std::lround(clip_->h * scale_))};
            if (!SDL_IntersectRect(&area, &c, &area)) return;
        }
        blend_fill(target_, area, color);
        return;
    }
    set_colour(color);
    SDL_RenderFillRectF(renderer_, &r);
}

void Renderer::sprite(const engine::DrawCommand& c) {
    const engine::SpriteInfo* info = sprites_.find(c.name);
    if (!info) return;  // nothing says how big it is, so there is nothing to draw
    const SDL_FRect dst{snap(c.x - info->origin_x), snap(c.y - info->origin_y),
                        static_cast<float>(info->width), static_cast<float>(info->height)};
    Sheet& sheet = sheets_.get(info->name);
    if (!sheet.texture) {
        engine::Color faint = kPlaceholder;
        faint.a = 64;
        fill(dst, faint);
        set_colour(kPlaceholder);
        SDL_RenderDrawRectF(renderer_, &dst);
        return;
    }
    // Animations run past their last frame and wrap, both ways.
    const int frame = ((c.frame % info->frames) + info->frames) % info->frames;
    const int d = sheet.density;
    const SDL_Rect src{frame * info->width * d, 0, info->width * d, info->height * d};
    if (c.angle == 0) {
        if (sheet.pixels && !sheet.opaque) {
            copy_around_core(sheet, frame, src, dst);
        } else {
            SDL_RenderCopyF(renderer_, sheet.texture, &src, &dst);
        }
        return;
    }
    if (sheet.pixels) {
        // Turning on the CPU: a copy turned once, then only copied.
        if (const TurnedFrame* t =
                turned_.get(sheet.pixels, src, info->origin_x * d, info->origin_y * d, c.angle)) {
            const SDL_FRect at{snap(c.x) + static_cast<float>(t->left) / d,
                               snap(c.y) + static_cast<float>(t->top) / d, static_cast<float>(t->width) / d,
                               static_cast<float>(t->height) / d};
            SDL_RenderCopyF(renderer_, t->texture, nullptr, &at);
            return;
        }
    }
    const SDL_FPoint centre{static_cast<float>(info->origin_x), static_cast<float>(info->origin_y)};
    // The game turns counter-clockwise; SDL turns clockwise.
    SDL_RenderCopyExF(renderer_, sheet.texture, &src, &dst, -c.angle, &centre, SDL_FLIP_NONE);
}

// Blending on the CPU costs several times a plain copy, and most panels are opaque but for a
// soft rim: their opaque inside is copied, and only the four strips around it are blended.
void Renderer::copy_around_core(Sheet& sheet, int frame, SDL_Rect src, SDL_FRect dst) {
    if (sheet.cores.size() <= static_cast<std::size_t>(frame)) sheet.cores.resize(frame + 1);
    std::optional<SDL_Rect>& core = sheet.cores[frame];
    if (!core) {
        core = opaque_core(sheet.pixels, src);
        // Small pictures, or little inside: one blended copy is cheaper than five.
        constexpr int kWorthIt = 64 * 64;
        if (core->w * core->h < kWorthIt || 2 * core->w * core->h < src.w * src.h) *core = {0, 0, 0, 0};
    }
    if (core->w == 0) {
        SDL_RenderCopyF(renderer_, sheet.texture, &src, &dst);
        return;
    }
    const float d = static_cast<float>(sheet.density);
    const SDL_Rect k = *core;
    // Top, bottom, left, right, in the frame's pixels; then the inside, unblended.
    const SDL_Rect parts[4] = {{0, 0, src.w, k.y},
                               {0, k.y + k.h, src.w, src.h - k.y - k.h},
                               {0, k.y, k.x, k.h},
                               {k.x + k.w, k.y, src.w - k.x - k.w, k.h}};
    auto copy = [&](SDL_Rect part) {
        if (part.w <= 0 || part.h <= 0) return;
        const SDL_Rect from{src.x + part.x, src.y + part.y, part.w, part.h};
        const SDL_FRect to{dst.x + part.x / d, dst.y + part.y / d, part.w / d, part.h / d};
        SDL_RenderCopyF(renderer_, sheet.texture, &from, &to);
    };
    for (const SDL_Rect& part : parts) copy(part);
    SDL_SetTextureBlendMode(sheet.texture, SDL_BLENDMODE_NONE);
    copy(k);
    SDL_SetTextureBlendMode(sheet.texture, SDL_BLENDMODE_BLEND);
}

void Renderer::text(const engine::DrawCommand& c) {
    if (!text_.has_font() || c.name.empty()) return;
    std::string_view rest = c.name;
    int lines = 1;
    for (char ch : rest) lines += ch == '\n';

    // Laid out in device pixels, where the glyphs were rasterised, then handed to SDL in
    // logical ones. A text fitted to its box is its lines drawn smaller about the anchor.
    const double size = text_size(c);
    const double font_h = text_.font_height() * size;
    const double line_h = font_h * kLineSpacing;
    const double block_h = (lines - 1) * line_h + font_h;
    const double top = c.y * scale_ - block_h / 2;
    for (int i = 0; i < lines; ++i) {
        const std::size_t end = rest.find('\n');
        const std::string_view one = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);

        const TextLine line = text_.line(one, c.color);
        if (!line.texture) continue;
        const double width = line.width * size, height = line.height * size;
        double left = c.x * scale_;
        if (c.align == engine::Align::Centre) left -= width / 2.0;
        if (c.align == engine::Align::Right) left -= width;
        const SDL_FRect dst{static_cast<float>(std::round(left) / scale_),
                            static_cast<float>(std::round(top + i * line_h) / scale_),
                            static_cast<float>(width / scale_), static_cast<float>(height / scale_)};
        SDL_SetTextureAlphaMod(line.texture, c.color.a);
        SDL_RenderCopyF(renderer_, line.texture, nullptr, &dst);
    }
}

void Renderer::bar(const engine::DrawCommand& c) {
    const SDL_FRect whole = span(c.x, c.y, c.x2, c.y2);
    fill(whole, c.back);
    const double percent = std::isnan(c.percent) ? 0 : std::clamp(c.percent, 0.0, 100.0);
    const double left = std::min(c.x, c.x2);
    fill(span(left, c.y, left + std::fabs(c.x2 - c.x) * percent / 100, c.y2), c.color);
    if (whole.w <= 0 || whole.h <= 0) return;
    set_colour(c.border);
    SDL_RenderDrawRectF(renderer_, &whole);
}

void Renderer::rect(const engine::DrawCommand& c) {
    const SDL_FRect r = span(c.x, c.y, c.x2, c.y2);
    if (!c.outline) {
        fill(r, c.color);
        return;
    }
    if (r.w <= 0 || r.h <= 0) return;
    set_colour(c.color);
    SDL_RenderDrawRectF(renderer_, &r);
}

}  // namespace sdl
