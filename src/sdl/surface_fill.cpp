#include "sdl/surface_fill.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define POTATOFARM_AVX2 1
#endif

namespace sdl {

namespace {

// `r` cut to the surface and to `clip` when given; false when nothing of it is left.
bool cut_to(const SDL_Surface* surface, const SDL_Rect* clip, SDL_Rect& r) {
    SDL_Rect allowed{0, 0, surface->w, surface->h};
    if (clip && !SDL_IntersectRect(&allowed, clip, &allowed)) return false;
    return SDL_IntersectRect(&r, &allowed, &r);
}

#if defined(POTATOFARM_AVX2)
bool has_avx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
}
#endif

// What a see-through fill adds to each byte of a pixel in memory (lowest address first), and
// the share of the byte it keeps.
struct FillSums {
    int add[4];
    int keep;
};

FillSums fill_sums(engine::Color color) {
    const int a = color.a;
    // Bytes of an ARGB8888 pixel in memory, lowest address first.
    constexpr bool kLittle = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    return {{(kLittle ? color.b : 255) * a, (kLittle ? color.g : color.r) * a,
             (kLittle ? color.r : color.g) * a, (kLittle ? 255 : color.b) * a},
            255 - a};
}

// 16-bit sums (at most 255 * 255 + 128); x / 255 rounded is (v + v / 256) / 256 with
// v = x + 128.
inline void blend_fill_pixels(std::uint8_t* p, int n, const FillSums& f) {
    for (int i = 0; i < n; ++i, p += 4) {
        for (int b = 0; b < 4; ++b) {
            const auto v = static_cast<std::uint16_t>(f.add[b] + p[b] * f.keep + 128);
            p[b] = static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
        }
    }
}

#if defined(POTATOFARM_AVX2)
// Sixteen bytes widened to 16 bits, blended as blend_fill_pixels does.
__attribute__((target("avx2"))) inline __m256i blend_fill_half(__m256i bytes, __m256i keep, __m256i add) {
    const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(bytes, keep), add);
    return _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), 8);
}

// Eight pixels at a time, with the very sums of blend_fill_pixels.
__attribute__((target("avx2"))) void blend_fill_row_avx2(std::uint8_t* p, int w, const FillSums& f) {
    const auto lane = [&f](int b) { return static_cast<short>(f.add[b] + 128); };
    const __m256i add =
        _mm256_setr_epi16(lane(0), lane(1), lane(2), lane(3), lane(0), lane(1), lane(2), lane(3), lane(0),
                          lane(1), lane(2), lane(3), lane(0), lane(1), lane(2), lane(3));
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(f.keep)), zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= w; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(p + 4 * i);
        const __m256i pixels = _mm256_loadu_si256(at);
        // Unpacking and packing both work within each 128-bit half, so the order comes back.
        const __m256i lo = blend_fill_half(_mm256_unpacklo_epi8(pixels, zero), keep, add);
        const __m256i hi = blend_fill_half(_mm256_unpackhi_epi8(pixels, zero), keep, add);
        _mm256_storeu_si256(at, _mm256_packus_epi16(lo, hi));
    }
    blend_fill_pixels(p + 4 * i, w - i, f);
}
#endif

}  // namespace

void blend_fill(SDL_Surface* argb, SDL_Rect r, engine::Color color) {
    const SDL_Rect whole{0, 0, argb->w, argb->h};
    SDL_Rect clip;
    if (!SDL_IntersectRect(&r, &whole, &clip)) return;
    const FillSums sums = fill_sums(color);
    auto* const base = static_cast<std::uint8_t*>(argb->pixels) + clip.x * 4;
#if defined(POTATOFARM_AVX2)
    if (has_avx2()) {
        for (int y = clip.y; y < clip.y + clip.h; ++y)
            blend_fill_row_avx2(base + y * argb->pitch, clip.w, sums);
        return;
    }
#endif
    for (int y = clip.y; y < clip.y + clip.h; ++y) blend_fill_pixels(base + y * argb->pitch, clip.w, sums);
}

void opaque_fill(SDL_Surface* argb, SDL_Rect r, engine::Color color, const SDL_Rect* clip) {
    if (!cut_to(argb, clip, r)) return;
    const std::uint32_t pixel = SDL_MapRGBA(argb->format, color.r, color.g, color.b, 255);
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(argb->pixels) + y * argb->pitch);
        std::fill_n(row + r.x, r.w, pixel);
    }
}

namespace {

// The one-pixel rule that the vector code repeats. Shifting by 8 divides by 256, not 255, so alpha
// 255 would turn 255 into 254; that is why the two extreme alphas return early. Otherwise 200 at
// alpha 128 over 100 gives 100 + 49 = 149. Both halves are cut down before they are added, and
// merging them into one shift would change results.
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
    // A product is at most 255 * 255 = 65025, so the low 16 bits hold all of it, and the shift
    // must be the unsigned one.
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

#endif

void blend_row(const std::uint32_t* s, std::uint32_t* d, int w) {
    int i = 0;
#if defined(POTATOFARM_AVX2)
    // A row of 23 pixels goes 16 here, 4 in the SSE2 loop and 3 in the last one, with i carrying
    // the position through.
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
        // SSE2 has no blend instruction, so and / and-not pick between the two values by mask.
        out = _mm_or_si128(_mm_and_si128(opaque, src), _mm_andnot_si128(opaque, out));
        out = _mm_or_si128(_mm_and_si128(clear, dst), _mm_andnot_si128(clear, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < w; ++i) d[i] = blend_pixel(s[i], d[i]);
}

// Where `from` of `src` copied to (x, y) of `dst` lands, cut to both surfaces and to `clip`:
// `to` in `dst`, from (sx, sy) of `src`. False when nothing does.
bool cut_copy(const SDL_Surface* src, SDL_Rect from, const SDL_Surface* dst, int x, int y,
              const SDL_Rect* clip, int& sx, int& sy, SDL_Rect& to) {
    const SDL_Rect source{0, 0, src->w, src->h};
    SDL_Rect cut;
    if (!SDL_IntersectRect(&from, &source, &cut)) return false;
    x += cut.x - from.x;
    y += cut.y - from.y;
    to = {x, y, cut.w, cut.h};
    if (!cut_to(dst, clip, to)) return false;
    sx = cut.x + (to.x - x);
    sy = cut.y + (to.y - y);
    return true;
}

// Calls `row(s, d, w)` with each row of the copy, cut as cut_copy() cuts it.
template <typename Row>
void each_row(const SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, int x, int y, const SDL_Rect* clip,
              Row row) {
    int sx = 0, sy = 0;
    SDL_Rect to;
    if (!cut_copy(src, from, dst, x, y, clip, sx, sy, to)) return;
    for (int j = 0; j < to.h; ++j) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels) +
                                                               (sy + j) * src->pitch);
        auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                                   (to.y + j) * dst->pitch);
        row(s + sx, d + to.x, to.w);
    }
}

}  // namespace

void blend_copy(const SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, int x, int y, const SDL_Rect* clip) {
    each_row(src, from, dst, x, y, clip, blend_row);
}

void plain_copy(const SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, int x, int y, const SDL_Rect* clip) {
    each_row(src, from, dst, x, y, clip, [](const std::uint32_t* s, std::uint32_t* d, int w) {
        std::memcpy(d, s, static_cast<std::size_t>(w) * 4);
    });
}

}  // namespace sdl
