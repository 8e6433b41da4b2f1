#include "sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "engine/changed_areas.h"
#include "engine/text_metrics.h"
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

Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* target, const AssetPaths& assets,
                   const engine::SpriteManifest& sprites, float scale)
    : renderer_(renderer),
      target_(target),
      sprites_(sprites),
      sheets_(assets.pictures),
      turned_(scale > 0 ? scale : 1),
      text_(renderer, assets.font),
      scale_(scale > 0 ? scale : 1) {
    sheets_.set_pixel_scale(scale_);
    text_.set_scale(scale_);
}

void Renderer::load_pictures() {
    for (std::string_view name : sprites_.names()) {
        if (const engine::SpriteInfo* info = sprites_.find(name)) sheets_.read(info->name);
    }
}

void Renderer::end_draw() {
    // Turned copies are kept by the sheet they show, not its pixels: a strip decoded again is
    // the same picture, and its copies stay within their own budget.
    sheets_.trim([](const SDL_Surface*) {});
    turned_.next_frame();
}

void Renderer::draw(const engine::DisplayList& list) {
    set_colour(engine::kBlack);
    SDL_RenderClear(renderer_);
    draw_all(list);
    last_valid_ = false;
    end_draw();
}

void Renderer::command(const engine::DrawCommand& c) {
    switch (c.kind) {
        case engine::DrawCommand::Kind::Sprite: sprite(c); break;
        case engine::DrawCommand::Kind::Text: text(c); break;
        case engine::DrawCommand::Kind::Bar: bar(c); break;
        case engine::DrawCommand::Kind::Rect: rect(c); break;
    }
}

void Renderer::draw_all(const engine::DisplayList& list) {
    for (const engine::DrawCommand& c : list) command(c);
}

const std::vector<SDL_Rect>& Renderer::draw_changes(const engine::DisplayList& list) {
    constexpr SDL_Rect kScreen{0, 0, kScreenWidth, kScreenHeight};
    // The frame's lists reuse the last frame's room.
    std::vector<SDL_Rect>& areas = areas_;
    std::vector<SDL_Rect>& drawn = drawn_;
    const std::vector<SDL_Rect>& boxes = boxes_;
    areas.clear();
    drawn.clear();
    find_boxes(list);
    if (last_valid_) {
        const auto box = [this, &list](const engine::DrawCommand& c) {
            const SDL_Rect b = known_box(c, list);
            return engine::Area{b.x, b.y, b.w, b.h};
        };
        for (const engine::Area& a :
             engine::changed_areas(last_, list, box, {0, 0, kScreenWidth, kScreenHeight}))
            areas.push_back({a.x, a.y, a.w, a.h});
    }
    if (last_valid_ && areas.empty()) {
        shown(list);
        return drawn;
    }
    long long changed = 0;
    for (const SDL_Rect& a : areas) changed += static_cast<long long>(a.w) * a.h;
    find_covers(list);
    // Draws in `area` (the picture's pixels) what shows there: a command wholly under a later
    // opaque one is passed over, as is the black under a picture that fills the area.
    auto draw_in = [&](const SDL_Rect& area, const SDL_Rect& logical) {
        if (!covered(0, area)) fill(area, engine::kBlack);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!SDL_HasIntersection(&boxes[i], &logical)) continue;
            SDL_Rect ink = device_box(boxes[i]);
            if (!SDL_IntersectRect(&ink, &area, &ink) || covered(i + 1, ink)) continue;
            drawing_ = i;
            command(list[i]);
        }
        drawing_.reset();
    };
    // Nearly all the screen changed: drawing it all is cheaper than drawing it in pieces.
    if (!last_valid_ || 4 * changed > 3 * static_cast<long long>(kScreenWidth) * kScreenHeight) {
        const SDL_Rect whole{0, 0, target_->w, target_->h};
        draw_in(whole, kScreen);
        drawn.push_back(whole);
    } else {
        for (const SDL_Rect& a : areas) {
            // The area in the picture's pixels: every pixel it touches.
            const SDL_Rect picture{0, 0, target_->w, target_->h};
            SDL_Rect area = device_box(a);
            if (!SDL_IntersectRect(&area, &picture, &area)) continue;
            clip_ = area;
            SDL_RenderSetClipRect(renderer_, &area);
            draw_in(area, a);
            drawn.push_back(area);
        }
        clip_.reset();
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    shown(list);
    end_draw();
    return drawn;
}

void Renderer::shown(const engine::DisplayList& list) {
    last_ = list;
    last_boxes_.swap(boxes_);
    last_valid_ = true;
}

void Renderer::find_boxes(const engine::DisplayList& list) {
    boxes_.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const bool same = last_valid_ && i < last_.size() && i < last_boxes_.size() && list[i] == last_[i];
        boxes_.push_back(same ? last_boxes_[i] : bounds(list[i]));
    }
}

SDL_Rect Renderer::known_box(const engine::DrawCommand& c, const engine::DisplayList& list) {
    // Where `c` is in `in`, if it is one of its commands.
    const auto index = [&c](const engine::DisplayList& in) -> std::optional<std::size_t> {
        const std::less_equal<const engine::DrawCommand*> at_or_before;
        if (in.empty() || !at_or_before(in.data(), &c) || !at_or_before(&c, &in.back())) return std::nullopt;
        return static_cast<std::size_t>(&c - in.data());
    };
    if (const auto i = index(list)) return boxes_[*i];
    if (const auto i = index(last_); i && *i < last_boxes_.size()) return last_boxes_[*i];
    return bounds(c);
}

SDL_Rect Renderer::device_box(const SDL_Rect& logical) const {
    const int left = static_cast<int>(std::floor(logical.x * scale_));
    const int top = static_cast<int>(std::floor(logical.y * scale_));
    const int right = static_cast<int>(std::ceil((logical.x + logical.w) * scale_));
    const int bottom = static_cast<int>(std::ceil((logical.y + logical.h) * scale_));
    return {left, top, right - left, bottom - top};
}

void Renderer::find_covers(const engine::DisplayList& list) {
    covers_.clear();
    // Most commands name the sprite they named in the last list drawn, at the same place in it.
    looked_up_.swap(last_looked_up_);
    looked_up_.assign(list.size(), {});
    for (std::size_t i = 0; i < list.size(); ++i) {
        const engine::DrawCommand& c = list[i];
        SDL_Rect r{0, 0, 0, 0};
        switch (c.kind) {
            case engine::DrawCommand::Kind::Sprite: {
                const LookedUp was = i < last_looked_up_.size() ? last_looked_up_[i] : LookedUp{};
                const bool same = was.info && was.info->name == c.name;
                const engine::SpriteInfo* info = same ? was.info : sprites_.find(c.name);
                if (!info) break;
                Sheet& sheet =
                    same ? sheets_.again(*was.sheet, info->name, info->frames, info->width, info->height)
                         : sheets_.get(info->name, info->frames, info->width, info->height);
                looked_up_[i] = {info, &sheet};
                if (!sheet.pixels || c.angle != 0) break;
                const int frame = ((c.frame % info->frames) + info->frames) % info->frames;
                const SDL_Rect dst{at(c.x - info->origin_x), at(c.y - info->origin_y), sheet.frame_w,
                                   sheet.frame_h};
                if (sheet.opaque) {
                    r = dst;
                } else {
                    const SDL_Rect k = core_of(sheet, frame);
                    r = {dst.x + k.x, dst.y + k.y, k.w, k.h};
                }
                break;
            }
            case engine::DrawCommand::Kind::Rect:
                if (!c.outline && c.color.a == 255) r = span(c.x, c.y, c.x2, c.y2);
                break;
            case engine::DrawCommand::Kind::Bar:
                if (c.back.a == 255) r = span(c.x, c.y, c.x2, c.y2);
                break;
            case engine::DrawCommand::Kind::Text: break;
        }
        // Only what hides a good deal is worth asking about for every command below it.
        if (r.w >= 32 && r.h >= 32) covers_.push_back({i, r});
    }
}

bool Renderer::covered(std::size_t from, const SDL_Rect& r) const {
    for (const Cover& k : covers_) {
        if (k.index < from) continue;
        if (r.x >= k.rect.x && r.y >= k.rect.y && r.x + r.w <= k.rect.x + k.rect.w &&
            r.y + r.h <= k.rect.y + k.rect.h)
            return true;
    }
    return false;
}

SDL_Rect Renderer::bounds(const engine::DrawCommand& c) {
    engine::TextMeasure measure;
    if (text_.has_font()) {
        // The rasterised lines, in the picture's pixels.
        measure.line_width = [this, &c](std::string_view line) {
            return static_cast<double>(text_.line(line, c.color).width);
        };
        measure.font_height = text_.font_height();
        measure.units_per_pixel = scale_;
    }
    const engine::Area a = engine::command_box(c, sprites_, measure, kScreenWidth, kScreenHeight);
    return {a.x, a.y, a.w, a.h};
}

// Every edge lands on a whole pixel of the picture, so nothing shimmers as it moves and two
// shapes sharing an edge neither overlap nor leave a gap.
int Renderer::at(double v) const {
    // Far off the picture is as good as a little off it, and stays a valid int.
    return static_cast<int>(std::clamp(std::round(v * scale_), -1e6, 1e6));
}

SDL_Rect Renderer::span(double x1, double y1, double x2, double y2) const {
    const int l = at(std::min(x1, x2)), t = at(std::min(y1, y2));
    const int r = at(std::max(x1, x2)), b = at(std::max(y1, y2));
    return {l, t, r - l, b - t};
}

// An opaque colour is written, not blended: SDL blends whenever asked to, even at full alpha.
void Renderer::set_colour(engine::Color c) {
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
}

void Renderer::fill(SDL_Rect r, engine::Color color) {
    if (r.w <= 0 || r.h <= 0) return;
    if (color.a < 255) {
        // Straight into the picture: what SDL has queued goes first, so the order holds.
        SDL_RenderFlush(renderer_);
        if (clip_ && !SDL_IntersectRect(&r, &*clip_, &r)) return;
        // A dim under a panel drawn later need not reach under it: what it hides there, it
        // hides whatever the dim made of it.
        const Cover* under = nullptr;
        long long most = 0;
        if (drawing_) {
            for (const Cover& k : covers_) {
                SDL_Rect both;
                if (k.index <= *drawing_ || !SDL_IntersectRect(&k.rect, &r, &both)) continue;
                if (static_cast<long long>(both.w) * both.h > most) {
                    most = static_cast<long long>(both.w) * both.h;
                    under = &k;
                }
            }
        }
        SDL_Rect hole;
        if (!under || !SDL_IntersectRect(&under->rect, &r, &hole)) {
            blend_fill(target_, r, color);
            return;
        }
        // Above, below, and the two sides of the hole.
        blend_fill(target_, {r.x, r.y, r.w, hole.y - r.y}, color);
        blend_fill(target_, {r.x, hole.y + hole.h, r.w, r.y + r.h - hole.y - hole.h}, color);
        blend_fill(target_, {r.x, hole.y, hole.x - r.x, hole.h}, color);
        blend_fill(target_, {hole.x + hole.w, hole.y, r.x + r.w - hole.x - hole.w, hole.h}, color);
        return;
    }
    // Straight into the picture too, as the pixels SDL's fill would write.
    SDL_RenderFlush(renderer_);
    opaque_fill(target_, r, color, clip_ ? &*clip_ : nullptr);
}

void Renderer::outline(SDL_Rect r, engine::Color color) {
    if (r.w <= 0 || r.h <= 0) return;
    if (scale_ == 1) {
        set_colour(color);
        SDL_RenderDrawRect(renderer_, &r);
        return;
    }
    // A line one logical pixel wide, drawn as four strips that do not overlap.
    const int t = std::clamp(static_cast<int>(std::lround(scale_)), 1, std::min(r.w, r.h));
    fill({r.x, r.y, r.w, t}, color);
    fill({r.x, r.y + r.h - t, r.w, t}, color);
    fill({r.x, r.y + t, t, r.h - 2 * t}, color);
    fill({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, color);
}

void Renderer::sprite(const engine::DrawCommand& c) {
    // A command drawn in several areas is looked up once a frame.
    const bool known = drawing_ && *drawing_ < looked_up_.size() && looked_up_[*drawing_].info;
    const engine::SpriteInfo* info = known ? looked_up_[*drawing_].info : sprites_.find(c.name);
    if (!info) return;  // nothing says how big it is, so there is nothing to draw
    Sheet& sheet = known ? *looked_up_[*drawing_].sheet
                         : sheets_.get(info->name, info->frames, info->width, info->height);
    if (!sheet.pixels) {
        const SDL_Rect dst{at(c.x - info->origin_x), at(c.y - info->origin_y), at(info->width),
                           at(info->height)};
        engine::Color faint = kPlaceholder;
        faint.a = 64;
        fill(dst, faint);
        outline(dst, kPlaceholder);
        return;
    }
    // Animations run past their last frame and wrap, both ways.
    const int frame = ((c.frame % info->frames) + info->frames) % info->frames;
    // Frames are at the picture's own scale: every copy is 1:1.
    const SDL_Rect src{frame * sheet.frame_w, 0, sheet.frame_w, sheet.frame_h};
    const SDL_Rect dst{at(c.x - info->origin_x), at(c.y - info->origin_y), sheet.frame_w, sheet.frame_h};
    if (c.angle == 0) {
        if (sheet.opaque) {
            copy(sheet.pixels, src, dst.x, dst.y);
        } else {
            copy_around_core(sheet, frame, src, dst);
        }
        return;
    }
    // Turning on the CPU: a copy turned once, then only copied.
    const double k = static_cast<double>(sheet.frame_w) / info->width;  // frame pixels per logical one
    if (const TurnedFrame* t =
            turned_.get(sheet.pixels, src, info->origin_x * k, info->origin_y * k, c.angle, &sheet))
        blend(t->pixels, {0, 0, t->width, t->height}, at(c.x) + t->left, at(c.y) + t->top);
}

// Blending on the CPU costs several times a plain copy, and most panels are opaque but for a
// soft rim: their opaque inside is copied, and only the four strips around it are blended.
SDL_Rect Renderer::core_of(Sheet& sheet, int frame) {
    if (sheet.cores.size() <= static_cast<std::size_t>(frame)) sheet.cores.resize(frame + 1);
    std::optional<SDL_Rect>& core = sheet.cores[frame];
    if (!core) {
        const SDL_Rect src{frame * sheet.frame_w, 0, sheet.frame_w, sheet.frame_h};
        core = opaque_core(sheet.pixels, src);
        // Small pictures, or little inside: one blended copy is cheaper than five.
        constexpr int kWorthIt = 64 * 64;
        if (core->w * core->h < kWorthIt || 2 * core->w * core->h < src.w * src.h) *core = {0, 0, 0, 0};
    }
    return *core;
}

void Renderer::copy_around_core(Sheet& sheet, int frame, SDL_Rect src, SDL_Rect dst) {
    const SDL_Rect k = core_of(sheet, frame);
    if (k.w == 0) {
        blend(sheet.pixels, src, dst.x, dst.y);
        return;
    }
    // Top, bottom, left, right, in the frame's pixels; then the inside, unblended.
    const SDL_Rect parts[4] = {{0, 0, src.w, k.y},
                               {0, k.y + k.h, src.w, src.h - k.y - k.h},
                               {0, k.y, k.x, k.h},
                               {k.x + k.w, k.y, src.w - k.x - k.w, k.h}};
    auto rim = [&](SDL_Rect part) {
        if (part.w <= 0 || part.h <= 0) return;
        blend(sheet.pixels, {src.x + part.x, src.y + part.y, part.w, part.h}, dst.x + part.x, dst.y + part.y);
    };
    for (const SDL_Rect& part : parts) rim(part);
    copy(sheet.pixels, {src.x + k.x, src.y + k.y, k.w, k.h}, dst.x + k.x, dst.y + k.y);
}

void Renderer::copy(const SDL_Surface* pixels, SDL_Rect from, int x, int y) {
    // Straight into the picture: what SDL has queued goes first, so the order holds.
    SDL_RenderFlush(renderer_);
    plain_copy(pixels, from, target_, x, y, clip_ ? &*clip_ : nullptr);
}

void Renderer::blend(const SDL_Surface* pixels, SDL_Rect from, int x, int y) {
    // Straight into the picture: what SDL has queued goes first, so the order holds.
    SDL_RenderFlush(renderer_);
    blend_copy(pixels, from, target_, x, y, clip_ ? &*clip_ : nullptr);
}

void Renderer::text(const engine::DrawCommand& c) {
    if (!text_.has_font() || c.name.empty()) return;
    std::string_view rest = c.name;
    int lines = 1;
    for (char ch : rest) lines += ch == '\n';

    // Laid out in the picture's pixels, where the glyphs were rasterised. A text fitted to its
    // box is its lines drawn smaller about the anchor.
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
        const SDL_Rect dst{static_cast<int>(std::clamp(std::round(left), -1e6, 1e6)),
                           static_cast<int>(std::clamp(std::round(top + i * line_h), -1e6, 1e6)),
                           static_cast<int>(std::round(width)), static_cast<int>(std::round(height))};
        SDL_SetTextureAlphaMod(line.texture, c.color.a);
        SDL_RenderCopy(renderer_, line.texture, nullptr, &dst);
    }
}

void Renderer::bar(const engine::DrawCommand& c) {
    const SDL_Rect whole = span(c.x, c.y, c.x2, c.y2);
    fill(whole, c.back);
    const double percent = std::isnan(c.percent) ? 0 : std::clamp(c.percent, 0.0, 100.0);
    const double left = std::min(c.x, c.x2);
    fill(span(left, c.y, left + std::fabs(c.x2 - c.x) * percent / 100, c.y2), c.color);
    outline(whole, c.border);
}

void Renderer::rect(const engine::DrawCommand& c) {
    const SDL_Rect r = span(c.x, c.y, c.x2, c.y2);
    if (c.outline) {
        outline(r, c.color);
    } else {
        fill(r, c.color);
    }
}

}  // namespace sdl
