#include "sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace sdl {

namespace {

constexpr engine::Color kPlaceholder{255, 0, 255};  // a sprite whose picture is missing
constexpr double kLineSpacing = 1.25;               // line to line, in font heights

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, const AssetPaths& assets, const engine::SpriteManifest& sprites)
    : renderer_(renderer),
      sprites_(sprites),
      sheets_(renderer, assets.pictures),
      text_(renderer, assets.font) {}

void Renderer::set_pixel_scale(float scale) {
    if (!(scale > 0)) return;
    scale_ = scale;
    text_.set_scale(scale);
}

void Renderer::reset_textures() {
    sheets_.clear();
    text_.clear();
}

void Renderer::draw(const engine::DisplayList& list) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const engine::DrawCommand& c : list) {
        switch (c.kind) {
            case engine::DrawCommand::Kind::Sprite: sprite(c); break;
            case engine::DrawCommand::Kind::Text: text(c); break;
            case engine::DrawCommand::Kind::Bar: bar(c); break;
            case engine::DrawCommand::Kind::Rect: rect(c); break;
        }
    }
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

void Renderer::fill(SDL_FRect r, engine::Color color) {
    if (r.w <= 0 || r.h <= 0) return;
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &r);
}

void Renderer::sprite(const engine::DrawCommand& c) {
    const engine::SpriteInfo* info = sprites_.find(c.name);
    if (!info) return;  // nothing says how big it is, so there is nothing to draw
    const SDL_FRect dst{snap(c.x - info->origin_x), snap(c.y - info->origin_y),
                        static_cast<float>(info->width), static_cast<float>(info->height)};
    SDL_Texture* texture = sheets_.get(info->name);
    if (!texture) {
        engine::Color faint = kPlaceholder;
        faint.a = 64;
        fill(dst, faint);
        SDL_SetRenderDrawColor(renderer_, kPlaceholder.r, kPlaceholder.g, kPlaceholder.b, 255);
        SDL_RenderDrawRectF(renderer_, &dst);
        return;
    }
    // Animations run past their last frame and wrap, both ways.
    const int frame = ((c.frame % info->frames) + info->frames) % info->frames;
    const SDL_Rect src{frame * info->width, 0, info->width, info->height};
    if (c.angle == 0) {
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        return;
    }
    const SDL_FPoint centre{static_cast<float>(info->origin_x), static_cast<float>(info->origin_y)};
    // The game turns counter-clockwise; SDL turns clockwise.
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, -c.angle, &centre, SDL_FLIP_NONE);
}

void Renderer::text(const engine::DrawCommand& c) {
    if (!text_.has_font() || c.name.empty()) return;
    std::string_view rest = c.name;
    int lines = 1;
    for (char ch : rest) lines += ch == '\n';

    // Laid out in device pixels, where the glyphs were rasterised, then handed to SDL in
    // logical ones.
    const double font_h = text_.font_height();
    const double line_h = font_h * kLineSpacing;
    const double block_h = (lines - 1) * line_h + font_h;
    const double top = c.y * scale_ - block_h / 2;
    for (int i = 0; i < lines; ++i) {
        const std::size_t end = rest.find('\n');
        const std::string_view one = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);

        const TextLine line = text_.line(one, c.color);
        if (!line.texture) continue;
        double left = c.x * scale_;
        if (c.align == engine::Align::Centre) left -= line.width / 2.0;
        if (c.align == engine::Align::Right) left -= line.width;
        const SDL_FRect dst{static_cast<float>(std::round(left) / scale_),
                            static_cast<float>(std::round(top + i * line_h) / scale_), line.width / scale_,
                            line.height / scale_};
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
    SDL_SetRenderDrawColor(renderer_, c.border.r, c.border.g, c.border.b, c.border.a);
    SDL_RenderDrawRectF(renderer_, &whole);
}

void Renderer::rect(const engine::DrawCommand& c) {
    const SDL_FRect r = span(c.x, c.y, c.x2, c.y2);
    if (!c.outline) {
        fill(r, c.color);
        return;
    }
    if (r.w <= 0 || r.h <= 0) return;
    SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
    SDL_RenderDrawRectF(renderer_, &r);
}

}  // namespace sdl
