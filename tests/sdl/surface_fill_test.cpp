// The fills and copies the renderer writes straight into its picture: each must give the very
// pixels of SDL's own operation or of the plain sum it stands for, at every offset and width
// (vector steps of eight pixels, with a tail of fewer), cut to the picture and to a clip.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "sdl/surface_fill.h"

namespace {

constexpr int kW = 61, kH = 37;  // not a whole number of vector steps

std::uint32_t& at(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// Two surfaces of the same noise (every alpha included).
struct Twins {
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    explicit Twins(std::uint32_t seed) {
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x)
                at(expected, x, y) = at(ours, x, y) = seed = seed * 1664525u + 1013904223u;
        }
    }
    ~Twins() {
        SDL_FreeSurface(expected);
        SDL_FreeSurface(ours);
    }
    // The first few differing pixels, as failures; whether there were none.
    bool same(const char* what) {
        int differing = 0;
        for (int y = 0; y < kH && differing < 5; ++y) {
            for (int x = 0; x < kW && differing < 5; ++x) {
                if (at(expected, x, y) == at(ours, x, y)) continue;
                ADD_FAILURE() << what << " at " << x << "," << y << std::hex << ": expected "
                              << at(expected, x, y) << ", ours " << at(ours, x, y);
                ++differing;
            }
        }
        return differing == 0;
    }
};

// Rectangles at odd offsets, narrower and wider than a vector step, off each edge, and empty.
const std::vector<SDL_Rect> kRects = {
    {0, 0, kW, kH},   {1, 3, 7, 5}, {3, 2, 9, 11},    {5, 1, 17, 4},
    {7, 9, 33, 3},    {2, 4, 8, 8}, {-4, -3, 30, 20}, {kW - 13, kH - 6, 40, 40},
    {-10, 5, 200, 1}, {2, 2, 0, 5},
};

TEST(SurfaceFill, SeeThroughFillIsTheRoundedBlendOfEveryByte) {
    Twins t(7);
    for (int a = 0; a < 256; ++a) {
        const engine::Color color{static_cast<std::uint8_t>(a * 7), static_cast<std::uint8_t>(a * 13),
                                  static_cast<std::uint8_t>(a * 29 + 3), static_cast<std::uint8_t>(a)};
        const SDL_Rect r = kRects[a % kRects.size()];
        sdl::blend_fill(t.ours, r, color);
        const std::uint32_t over = 0xFF000000u | color.r << 16 | color.g << 8 | color.b;
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, kH); ++y) {
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, kW); ++x) {
                std::uint32_t out = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const int sum = static_cast<int>((over >> shift) & 0xFF) * a +
                                    static_cast<int>((at(t.expected, x, y) >> shift) & 0xFF) * (255 - a);
                    out |= static_cast<std::uint32_t>((2 * sum + 255) / 510) << shift;  // sum / 255, rounded
                }
                at(t.expected, x, y) = out;
            }
        }
        if (!t.same(("alpha " + std::to_string(a)).c_str())) return;
    }
}

TEST(SurfaceFill, OpaqueFillAndPlainCopyGiveSdlsPixels) {
    const SDL_Rect clip{4, 3, 45, 29};
    for (std::size_t i = 0; i < kRects.size(); ++i) {
        for (const SDL_Rect* c : {static_cast<const SDL_Rect*>(nullptr), &clip}) {
            const std::string what = "rectangle " + std::to_string(i) + (c ? " in the clip" : "");
            Twins fill(static_cast<std::uint32_t>(i));
            const engine::Color color{200, 100, static_cast<std::uint8_t>(i), 255};
            SDL_Rect r = kRects[i];
            SDL_SetClipRect(fill.expected, c);
            SDL_FillRect(fill.expected, &r,
                         SDL_MapRGBA(fill.expected->format, color.r, color.g, color.b, 255));
            sdl::opaque_fill(fill.ours, kRects[i], color, c);
            fill.same(("fill: " + what).c_str());

            // A piece of noise copied to an odd place, cut by both surfaces.
            Twins copy(static_cast<std::uint32_t>(i) + 100);
            Twins from(static_cast<std::uint32_t>(i) + 200);
            SDL_SetSurfaceBlendMode(from.ours, SDL_BLENDMODE_NONE);
            const int x = kRects[i].x / 2 + 3, y = kRects[i].y / 2 - 1;
            SDL_Rect to{x, y, 0, 0}, piece = kRects[i];
            SDL_SetClipRect(copy.expected, c);
            SDL_BlitSurface(from.ours, &piece, copy.expected, &to);
            sdl::plain_copy(from.ours, kRects[i], copy.ours, x, y, c);
            copy.same(("copy: " + what).c_str());
        }
    }
}

}  // namespace
