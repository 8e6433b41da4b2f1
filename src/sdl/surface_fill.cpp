#include "sdl/surface_fill.h"

#include <cstdint>

namespace sdl {

void blend_fill(SDL_Surface* argb, SDL_Rect r, engine::Color color) {
    const SDL_Rect whole{0, 0, argb->w, argb->h};
    SDL_Rect clip;
    if (!SDL_IntersectRect(&r, &whole, &clip)) return;
    const int a = color.a, keep = 255 - a;
    // Bytes of an ARGB8888 pixel in memory, lowest address first.
    constexpr bool kLittle = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    const int add0 = (kLittle ? color.b : 255) * a, add1 = (kLittle ? color.g : color.r) * a;
    const int add2 = (kLittle ? color.r : color.g) * a, add3 = (kLittle ? 255 : color.b) * a;
    // Plain locals and 16-bit sums (at most 255 * 255 + 128), which the compiler turns into
    // vector code; x / 255 rounded is (v + v / 256) / 256 with v = x + 128.
    const int x0 = clip.x, y0 = clip.y, w = clip.w, h = clip.h, pitch = argb->pitch;
    auto* const base = static_cast<std::uint8_t*>(argb->pixels);
    auto blend = [keep](std::uint8_t& byte, int add) {
        const auto v = static_cast<std::uint16_t>(add + byte * keep + 128);
        byte = static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
    };
    for (int y = y0; y < y0 + h; ++y) {
        std::uint8_t* p = base + y * pitch + x0 * 4;
        for (int i = 0; i < w; ++i, p += 4) {
            blend(p[0], add0);
            blend(p[1], add1);
            blend(p[2], add2);
            blend(p[3], add3);
        }
    }
}

}  // namespace sdl
