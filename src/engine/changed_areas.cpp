#include "engine/changed_areas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/text_metrics.h"

namespace engine {

namespace {

constexpr int kCell = 24;  // logical pixels a side

std::size_t mix(std::size_t h, std::size_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

std::size_t bits(double d) {
    std::uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return static_cast<std::size_t>(u);
}

std::size_t colour(Color c) {
    return std::size_t{c.r} << 24 | std::size_t{c.g} << 16 | std::size_t{c.b} << 8 | c.a;
}

std::size_t hash_of(const DrawCommand& c) {
    std::size_t h = std::hash<std::string>{}(c.name);
    for (std::size_t v :
         {static_cast<std::size_t>(c.kind), static_cast<std::size_t>(c.frame), bits(c.x), bits(c.y),
          bits(c.x2), bits(c.y2), bits(c.angle), bits(c.percent), static_cast<std::size_t>(c.align),
          colour(c.color), colour(c.back), colour(c.border), static_cast<std::size_t>(c.outline)}) {
        h = mix(h, v);
    }
    return h;
}

// The part both rectangles share; empty when they do not meet.
Area common(const Area& a, const Area& b) {
    const int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const int r = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return r > l && bottom > t ? Area{l, t, r - l, bottom - t} : Area{};
}

Area around(const Area& a, const Area& b) {
    const int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    const int r = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return {l, t, r - l, bottom - t};
}

// The part of the font's size a text is drawn at: fitted to its box, never larger.
double text_size(const DrawCommand& c) {
    return c.scale > 0 && c.scale < 1 ? c.scale : 1;
}

struct Edges {
    double l = 0, t = 0, r = 0, b = 0;
};

// A sprite's edges; a turned one may reach anywhere within reach of its turning point.
bool sprite_edges(const DrawCommand& c, const SpriteManifest& sprites, Edges& e) {
    const SpriteInfo* info = sprites.find(c.name);
    if (!info) return false;
    if (c.angle == 0) {
        e.l = c.x - info->origin_x;
        e.t = c.y - info->origin_y;
        e.r = e.l + info->width;
        e.b = e.t + info->height;
        return true;
    }
    const double w = std::max<double>(info->origin_x, info->width - info->origin_x);
    const double h = std::max<double>(info->origin_y, info->height - info->origin_y);
    const double reach = std::sqrt(w * w + h * h);
    e = {c.x - reach, c.y - reach, c.x + reach, c.y + reach};
    return true;
}

// A text's block of lines about its anchor. A text fitted to its box is drawn smaller about
// the same anchor.
bool text_edges(const DrawCommand& c, const TextMeasure& text, Edges& e) {
    if (!text.line_width || c.name.empty()) return false;
    int lines = 1;
    double widest = 0;
    std::string_view rest = c.name;
    for (char ch : rest) lines += ch == '\n';
    while (true) {
        const std::size_t end = rest.find('\n');
        widest = std::max(widest, text.line_width(rest.substr(0, end)));
        if (end == std::string_view::npos) break;
        rest = rest.substr(end + 1);
    }
    const double font_h = text.font_height;
    const double size = text_size(c);
    const double block_h = ((lines - 1) * font_h * kTextLineSpacing + font_h) * size / text.units_per_pixel;
    const double w = widest * size / text.units_per_pixel;
    e.l = c.align == Align::Left ? c.x : c.align == Align::Centre ? c.x - w / 2 : c.x - w;
    e.r = e.l + w;
    e.t = c.y - block_h / 2;
    e.b = c.y + block_h / 2;
    return true;
}

}  // namespace

Area command_box(const DrawCommand& c, const SpriteManifest& sprites, const TextMeasure& text, int screen_w,
                 int screen_h) {
    Edges e;
    switch (c.kind) {
        case DrawCommand::Kind::Sprite:
            if (!sprite_edges(c, sprites, e)) return {};
            break;
        case DrawCommand::Kind::Text:
            if (!text_edges(c, text, e)) return {};
            break;
        case DrawCommand::Kind::Bar:
        case DrawCommand::Kind::Rect:
            e = {std::min(c.x, c.x2), std::min(c.y, c.y2), std::max(c.x, c.x2), std::max(c.y, c.y2)};
            break;
    }
    if (!std::isfinite(e.l) || !std::isfinite(e.t) || !std::isfinite(e.r) || !std::isfinite(e.b)) {
        return {0, 0, screen_w, screen_h};  // cannot say: all of it
    }
    const double w = screen_w, h = screen_h;
    const double left = std::clamp(std::floor(e.l) - 2, -1.0, w + 1.0);
    const double top = std::clamp(std::floor(e.t) - 2, -1.0, h + 1.0);
    const double right = std::clamp(std::ceil(e.r) + 2, -1.0, w + 1.0);
    const double bottom = std::clamp(std::ceil(e.b) + 2, -1.0, h + 1.0);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

namespace {

// The boxes of the commands not in both lists in the same order, clipped to the screen. Each
// new command is paired with an equal old one further on than the last pair, so that the
// pairs keep their order; whatever is left unpaired on either side changed.
std::vector<Area> changed_boxes(const DisplayList& before, const DisplayList& now, const CommandBox& box,
                                Area screen) {
    // (hash, index) of every old command, in that order: one block, not a list a hash.
    std::vector<std::pair<std::size_t, std::size_t>> old_at;
    old_at.reserve(before.size());
    for (std::size_t i = 0; i < before.size(); ++i) old_at.emplace_back(hash_of(before[i]), i);
    std::sort(old_at.begin(), old_at.end());
    std::vector<bool> old_paired(before.size(), false);
    std::vector<Area> boxes;
    auto add = [&](const DrawCommand& c) {
        const Area b = box(c);
        if (b.empty()) return;
        if (const Area clipped = common(b, screen); !clipped.empty()) boxes.push_back(clipped);
    };
    std::size_t next = 0;  // old indices below this are passed
    for (const DrawCommand& c : now) {
        bool paired = false;
        const std::size_t h = hash_of(c);
        for (auto it = std::lower_bound(old_at.begin(), old_at.end(), std::pair{h, next});
             it != old_at.end() && it->first == h; ++it) {
            const std::size_t i = it->second;
            if (!old_paired[i] && before[i] == c) {
                old_paired[i] = true;
                next = i + 1;
                paired = true;
                break;
            }
        }
        if (!paired) add(c);
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!old_paired[i]) add(before[i]);
    }
    return boxes;
}

// The marked cells of a grid taken as rectangles: runs of cells along each row, joined with
// the same run of the rows below.
std::vector<Area> cell_rectangles(const std::vector<std::uint8_t>& marked, int cols, int rows, Area screen) {
    auto cell_rect = [&](int c0, int c1, int r0, int r1) {
        return common({screen.x + c0 * kCell, screen.y + r0 * kCell, (c1 - c0) * kCell, (r1 - r0) * kCell},
                      screen);
    };
    struct Run {
        int c0, c1, r0;  // columns [c0, c1), from row r0 down to the row before this one
    };
    std::vector<Area> areas;
    std::vector<Run> open, row;
    for (int r = 0; r <= rows; ++r) {
        row.clear();
        for (int c = 0; r < rows && c < cols;) {
            if (!marked[static_cast<std::size_t>(r) * cols + c]) {
                ++c;
                continue;
            }
            const int c0 = c;
            while (c < cols && marked[static_cast<std::size_t>(r) * cols + c]) ++c;
            row.push_back({c0, c, r});
        }
        // A run that goes on in this row keeps its first row; one that does not is done.
        for (const Run& o : open) {
            auto same = std::find_if(row.begin(), row.end(),
                                     [&](const Run& n) { return n.c0 == o.c0 && n.c1 == o.c1; });
            if (same != row.end()) {
                same->r0 = o.r0;
            } else {
                areas.push_back(cell_rect(o.c0, o.c1, o.r0, r));
            }
        }
        open.swap(row);
    }
    return areas;
}

}  // namespace

std::vector<Area> changed_areas(const DisplayList& before, const DisplayList& now, const CommandBox& box,
                                Area screen, std::size_t max_rects) {
    std::vector<Area> boxes = changed_boxes(before, now, box, screen);
    if (boxes.empty()) return boxes;

    // The boxes are marked on a grid of cells. Unlike boxes merged wherever they meet, this
    // does not grow a chain of small changes across a field into one rectangle around them all.
    const int cols = (screen.w + kCell - 1) / kCell, rows = (screen.h + kCell - 1) / kCell;
    std::vector<std::uint8_t> marked(static_cast<std::size_t>(cols) * rows, 0);
    for (const Area& b : boxes) {
        const int c0 = (b.x - screen.x) / kCell, c1 = (b.x + b.w - 1 - screen.x) / kCell;
        const int r0 = (b.y - screen.y) / kCell, r1 = (b.y + b.h - 1 - screen.y) / kCell;
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) marked[static_cast<std::size_t>(r) * cols + c] = 1;
        }
    }
    std::vector<Area> areas = cell_rectangles(marked, cols, rows, screen);
    if (areas.size() > max_rects) {
        Area all = areas.front();
        for (const Area& a : areas) all = around(all, a);
        areas.assign(1, all);
    }
    return areas;
}

}  // namespace engine
