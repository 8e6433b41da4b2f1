#include "sdl/damage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace sdl {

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

std::size_t colour(engine::Color c) {
    return std::size_t{c.r} << 24 | std::size_t{c.g} << 16 | std::size_t{c.b} << 8 | c.a;
}

std::size_t hash_of(const engine::DrawCommand& c) {
    std::size_t h = std::hash<std::string>{}(c.name);
    for (std::size_t v :
         {static_cast<std::size_t>(c.kind), static_cast<std::size_t>(c.frame), bits(c.x), bits(c.y),
          bits(c.x2), bits(c.y2), bits(c.angle), bits(c.percent), static_cast<std::size_t>(c.align),
          colour(c.color), colour(c.back), colour(c.border), static_cast<std::size_t>(c.outline)}) {
        h = mix(h, v);
    }
    return h;
}

SDL_Rect around(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

}  // namespace

std::vector<SDL_Rect> changed_areas(const engine::DisplayList& before, const engine::DisplayList& now,
                                    const CommandBox& box, SDL_Rect screen, std::size_t max_rects) {
    // Pair each new command with an equal old one further on than the last pair, so that the
    // pairs keep their order; whatever is left unpaired on either side changed.
    std::unordered_map<std::size_t, std::vector<std::size_t>> old_at;  // hash -> indices, rising
    for (std::size_t i = 0; i < before.size(); ++i) old_at[hash_of(before[i])].push_back(i);
    std::vector<bool> old_paired(before.size(), false);
    std::vector<SDL_Rect> boxes;
    auto add = [&](const engine::DrawCommand& c) {
        SDL_Rect b = box(c), clipped;
        if (b.w > 0 && b.h > 0 && SDL_IntersectRect(&b, &screen, &clipped)) boxes.push_back(clipped);
    };
    std::size_t next = 0;  // old indices below this are passed
    for (const engine::DrawCommand& c : now) {
        bool paired = false;
        if (auto it = old_at.find(hash_of(c)); it != old_at.end()) {
            auto& at = it->second;
            for (auto i = std::lower_bound(at.begin(), at.end(), next); i != at.end(); ++i) {
                if (!old_paired[*i] && before[*i] == c) {
                    old_paired[*i] = true;
                    next = *i + 1;
                    paired = true;
                    break;
                }
            }
        }
        if (!paired) add(c);
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!old_paired[i]) add(before[i]);
    }

    if (boxes.empty()) return boxes;

    // The boxes are marked on a grid of cells, and the marked cells taken as rectangles: runs
    // of cells along each row, joined with the same run of the rows below. Unlike boxes
    // merged wherever they meet, this does not grow a chain of small changes across a field
    // into one rectangle around them all.
    const int cols = (screen.w + kCell - 1) / kCell, rows = (screen.h + kCell - 1) / kCell;
    std::vector<std::uint8_t> marked(static_cast<std::size_t>(cols) * rows, 0);
    for (const SDL_Rect& b : boxes) {
        const int c0 = (b.x - screen.x) / kCell, c1 = (b.x + b.w - 1 - screen.x) / kCell;
        const int r0 = (b.y - screen.y) / kCell, r1 = (b.y + b.h - 1 - screen.y) / kCell;
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) marked[static_cast<std::size_t>(r) * cols + c] = 1;
        }
    }
    auto cell_rect = [&](int c0, int c1, int r0, int r1) {
        SDL_Rect r{screen.x + c0 * kCell, screen.y + r0 * kCell, (c1 - c0) * kCell, (r1 - r0) * kCell};
        SDL_IntersectRect(&r, &screen, &r);
        return r;
    };
    struct Run {
        int c0, c1, r0;  // columns [c0, c1), from row r0 down to the row before this one
    };
    std::vector<SDL_Rect> areas;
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
    if (areas.size() > max_rects) {
        SDL_Rect all = areas.front();
        for (const SDL_Rect& a : areas) all = around(all, a);
        areas.assign(1, all);
    }
    return areas;
}

}  // namespace sdl
