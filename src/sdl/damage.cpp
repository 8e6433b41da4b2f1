#include "sdl/damage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace sdl {

namespace {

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

bool touch(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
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

    // Boxes that meet become one, pass after pass until none do.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size();) {
                if (!touch(boxes[i], boxes[j])) {
                    ++j;
                    continue;
                }
                boxes[i] = around(boxes[i], boxes[j]);
                boxes[j] = boxes.back();
                boxes.pop_back();
                merged = true;
                j = i + 1;  // box i grew: look again at those already passed
            }
        }
    }
    if (boxes.size() > max_rects) {
        SDL_Rect all = boxes.front();
        for (const SDL_Rect& b : boxes) all = around(all, b);
        boxes.assign(1, all);
    }
    return boxes;
}

}  // namespace sdl
