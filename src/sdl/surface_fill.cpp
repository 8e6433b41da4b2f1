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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define POTATOFARM_AVX2 1
#endif

namespace sdl {

namespace {

std::uint32_t blend_pixel(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const std::uint32_t p = s | 0xFF000000u, keep = 255 - a;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t c = (((p >> shift) & 0xFF) * a >> 8) + (((d >> shift) & 0xFF) * keep >> 8);
        out |= (c & 0xFF) << shift;
    }
    return out;
}

#if defined(POTATOFARM_AVX2)
// Two pixels' channels, widened to 16 bits: (s * a >> 8) + (d * (255 - a) >> 8).
__attribute__((target("avx2"))) inline __m256i blend_half(__m256i ps, __m256i ds, __m256i as) {
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), as);
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(ps, as), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(ds, keep), 8));
}

// Eight pixels at a time where the processor has AVX2; the same sums as the loop below.
__attribute__((target("avx2"))) int blend_row_avx2(const std::uint32_t* s, std::uint32_t* d, int w) {
    int i = 0;
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i ff32 = _mm256_set1_epi32(255);
    for (; i + 8 <= w; i += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        const __m256i a = _mm256_srli_epi32(src, 24);
        // Eight clear pixels leave the row as it is, eight opaque ones replace it: most of a
        // sprite's rows are runs of one or the other.
        const __m256i clear = _mm256_cmpeq_epi32(a, zero), opaque = _mm256_cmpeq_epi32(a, ff32);
        if (_mm256_movemask_epi8(clear) == -1) continue;
        if (_mm256_movemask_epi8(opaque) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), src);
            continue;
        }
        const __m256i a4 =
            _mm256_or_si256(_mm256_or_si256(a, _mm256_slli_epi32(a, 8)),
                            _mm256_or_si256(_mm256_slli_epi32(a, 16), _mm256_slli_epi32(a, 24)));
        const __m256i p = _mm256_or_si256(src, full);
        // Unpacking and packing both work within each 128-bit half, so the order comes back.
        const __m256i lo = blend_half(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(dst, zero),
                                      _mm256_unpacklo_epi8(a4, zero));
        const __m256i hi = blend_half(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(dst, zero),
                                      _mm256_unpackhi_epi8(a4, zero));
        __m256i out = _mm256_packus_epi16(lo, hi);
        out = _mm256_blendv_epi8(out, src, opaque);
        out = _mm256_blendv_epi8(out, dst, clear);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
    }
    return i;
}

bool has_avx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
}
#endif

void blend_row(const std::uint32_t* s, std::uint32_t* d, int w) {
    int i = 0;
#if defined(POTATOFARM_AVX2)
    if (has_avx2()) i = blend_row_avx2(s, d, w);
#endif
#if defined(__SSE2__)
    // Four pixels at a time, each channel widened to 16 bits.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i ff16 = _mm_set1_epi16(255), ff32 = _mm_set1_epi32(255);
    for (; i + 4 <= w; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i a = _mm_srli_epi32(src, 24);
        const __m128i a4 = _mm_or_si128(_mm_or_si128(a, _mm_slli_epi32(a, 8)),
                                        _mm_or_si128(_mm_slli_epi32(a, 16), _mm_slli_epi32(a, 24)));
        const __m128i p = _mm_or_si128(src, full);
        auto half = [&](__m128i ps, __m128i ds, __m128i as) {
            const __m128i keep = _mm_sub_epi16(ff16, as);
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(ps, as), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(ds, keep), 8));
        };
        const __m128i lo =
            half(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi8(a4, zero));
        const __m128i hi =
            half(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi8(a4, zero));
        __m128i out = _mm_packus_epi16(lo, hi);
        const __m128i clear = _mm_cmpeq_epi32(a, zero), opaque = _mm_cmpeq_epi32(a, ff32);
        out = _mm_or_si128(_mm_and_si128(opaque, src), _mm_andnot_si128(opaque, out));
        out = _mm_or_si128(_mm_and_si128(clear, dst), _mm_andnot_si128(clear, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < w; ++i) d[i] = blend_pixel(s[i], d[i]);
}

}  // namespace

void blend_copy(const SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, int x, int y, const SDL_Rect* clip) {
    // The source rectangle within its surface, and where it lands, cut to what may be drawn.
    const SDL_Rect source{0, 0, src->w, src->h};
    SDL_Rect cut;
    if (!SDL_IntersectRect(&from, &source, &cut)) return;
    x += cut.x - from.x;
    y += cut.y - from.y;
    SDL_Rect to{x, y, cut.w, cut.h}, allowed{0, 0, dst->w, dst->h};
    if (clip && !SDL_IntersectRect(&allowed, clip, &allowed)) return;
    if (!SDL_IntersectRect(&to, &allowed, &to)) return;
    const int sx = cut.x + (to.x - x), sy = cut.y + (to.y - y);
    for (int j = 0; j < to.h; ++j) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels) +
                                                               (sy + j) * src->pitch);
        auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                                   (to.y + j) * dst->pitch);
        blend_row(s + sx, d + to.x, to.w);
    }
}

}  // namespace sdl
