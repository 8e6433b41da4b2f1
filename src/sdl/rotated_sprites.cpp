#include "sdl/rotated_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <numbers>

namespace sdl {

namespace {

constexpr std::int32_t kStepsPerTurn = 360 * RotatedSprites::kStepsPerDegree;

std::uint32_t at(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                  y * s->pitch)[x];
}

// lround() for what is not negative, without a call: the fraction past the whole part is
// exact in a double, so the halfway case rounds up as lround() does.
long round_up_half(double v) {
    const long whole = static_cast<long>(v);
    return whole + (v - static_cast<double>(whole) >= 0.5);
}

// The frame's colour at (u, v), in its pixels: the four pixels around that spot weighted by
// coverage, in premultiplied colour so that edges do not darken; 0 where none of them lies in it.
std::uint32_t sample(const SDL_Surface* pixels, const SDL_Rect& frame, double u, double v) {
    const double fu = std::floor(u), fv = std::floor(v);
    const int u0 = static_cast<int>(fu), v0 = static_cast<int>(fv);
    const double wu = u - fu, wv = v - fv;
    std::uint32_t taps[4] = {0, 0, 0, 0};
    std::uint32_t any = 0;
    for (int k = 0; k < 4; ++k) {
        const int px = u0 + (k & 1), py = v0 + (k >> 1);
        if (px < 0 || py < 0 || px >= frame.w || py >= frame.h) continue;
        taps[k] = at(pixels, frame.x + px, frame.y + py);
        any |= taps[k];
    }
    // Four clear pixels weigh nothing, whatever their weights: the common case round a sprite.
    if ((any >> 24) == 0) return 0;
    double a = 0, r = 0, g = 0, b = 0;
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t p = taps[k];
        if ((p >> 24) == 0) continue;  // adds nothing to any sum
        const double weight = ((k & 1) ? wu : 1 - wu) * ((k >> 1) ? wv : 1 - wv);
        if (weight <= 0) continue;
        const double pa = (p >> 24) * weight;
        a += pa;
        r += ((p >> 16) & 0xFF) * pa;
        g += ((p >> 8) & 0xFF) * pa;
        b += (p & 0xFF) * pa;
    }
    if (a <= 0) return 0;
    auto channel = [](double v) {
        return static_cast<std::uint32_t>(std::clamp(round_up_half(v), 0L, 255L));
    };
    return channel(a) << 24 | channel(r / a) << 16 | channel(g / a) << 8 | channel(b / a);
}

// Narrows [first, last] to the steps i at which t0 + i * d may lie within (lo, hi), with a
// step to spare on each side: outside it every sample is 0.
void narrow(double t0, double d, double lo, double hi, double& first, double& last) {
    if (std::fabs(d) < 1e-9) {
        if (t0 <= lo - 1 || t0 >= hi + 1) last = first - 1;
        return;
    }
    double a = (lo - t0) / d, b = (hi - t0) / d;
    if (a > b) std::swap(a, b);
    first = std::max(first, std::floor(a) - 2);
    last = std::min(last, std::ceil(b) + 2);
}

// The copy cut to `ink` (corners, then far corners), where it is smaller: a turned frame's
// corners are clear, and a clear pixel blended is no pixel drawn, so they are neither kept
// nor blended each time the copy is drawn.
SDL_Surface* cropped(SDL_Surface* out, SDL_Rect ink, int& left, int& top) {
    if (ink.w <= ink.x) ink = {0, 0, 1, 1};  // nothing but clear: one clear pixel will do
    const int w = ink.w - ink.x, h = ink.h - ink.y;
    if (w == out->w && h == out->h) return out;
    SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!cut) return out;
    SDL_Rect from{ink.x, ink.y, w, h};
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(out, &from, cut, nullptr);
    SDL_FreeSurface(out);
    left += ink.x;
    top += ink.y;
    return cut;
}

}  // namespace

SDL_Surface* turn_frame(SDL_Surface* pixels, SDL_Rect frame, double turn_x, double turn_y, double degrees,
                        int& left, int& top) {
    const double rad = degrees * std::numbers::pi / 180;
    const double c = std::cos(rad), s = std::sin(rad);
    // A point (dx, dy) from the turning point lands at (dx c + dy s, -dx s + dy c) on a screen
    // whose y grows downwards; the copy is the box around the four corners.
    double lo_x = 1e300, hi_x = -1e300, lo_y = 1e300, hi_y = -1e300;
    for (double dx : {-turn_x, frame.w - turn_x}) {
        for (double dy : {-turn_y, frame.h - turn_y}) {
            const double x = dx * c + dy * s, y = -dx * s + dy * c;
            lo_x = std::min(lo_x, x);
            hi_x = std::max(hi_x, x);
            lo_y = std::min(lo_y, y);
            hi_y = std::max(hi_y, y);
        }
    }
    // The small allowance keeps a quarter turn from growing a row of nothing by rounding.
    left = static_cast<int>(std::floor(lo_x + 1e-9));
    top = static_cast<int>(std::floor(lo_y + 1e-9));
    const int w = static_cast<int>(std::ceil(hi_x - 1e-9)) - left;
    const int h = static_cast<int>(std::ceil(hi_y - 1e-9)) - top;
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);

    // Each pixel of the copy looks back into the frame. Along a row the spot looked at moves in
    // a straight line, so only the stretch of the row where it can fall on the frame is sampled:
    // a turned frame's corners are empty.
    SDL_Rect ink{w, h, 0, 0};  // corners first, then the far ones: the box of what is not clear
    for (int j = 0; j < h; ++j) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + j * out->pitch);
        const double y = top + j + 0.5;
        const double x0 = left + 0.5;
        double first = 0, last = w - 1;
        narrow(turn_x + x0 * c - y * s - 0.5, c, -1, frame.w, first, last);
        narrow(turn_y + x0 * s + y * c - 0.5, s, -1, frame.h, first, last);
        for (int i = static_cast<int>(std::max(first, 0.0));
             i <= static_cast<int>(std::min<double>(last, w - 1)); ++i) {
            const double x = left + i + 0.5;
            row[i] = sample(pixels, frame, turn_x + x * c - y * s - 0.5, turn_y + x * s + y * c - 0.5);
            if (row[i] == 0) continue;
            ink = {std::min(ink.x, i), std::min(ink.y, j), std::max(ink.w, i + 1), std::max(ink.h, j + 1)};
        }
    }
    return cropped(out, ink, left, top);
}

std::size_t RotatedSprites::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>{}(k.source);
    for (std::int64_t v : {std::int64_t{k.frame_x}, std::int64_t{k.frame_y}, std::int64_t{k.steps}}) {
        h ^= std::hash<std::int64_t>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}

RotatedSprites::~RotatedSprites() {
    clear();
}

const TurnedFrame* RotatedSprites::get(SDL_Surface* pixels, SDL_Rect frame, double turn_x, double turn_y,
                                       double degrees, const void* source) {
    if (!pixels || !std::isfinite(degrees)) return nullptr;
    std::int64_t steps = std::llround(std::fmod(degrees, 360.0) * kStepsPerDegree) % kStepsPerTurn;
    if (steps < 0) steps += kStepsPerTurn;
    const Key key{source ? source : pixels, frame.x, frame.y, static_cast<std::int32_t>(steps)};
    free_spare();
    if (auto it = index_.find(key); it != index_.end()) {
        copies_.splice(copies_.begin(), copies_, it->second);
        it->second->drawn = frame_;
        return &it->second->copy;
    }

    TurnedFrame made;
    if (SDL_Surface* turned = turn_frame(pixels, frame, turn_x, turn_y,
                                         static_cast<double>(steps) / kStepsPerDegree, made.left, made.top)) {
        made.width = turned->w;
        made.height = turned->h;
        made.pixels = turned;
    }
    if (!made.pixels) return nullptr;
    ++turned_;
    const std::size_t bytes = static_cast<std::size_t>(made.pixels->pitch) * made.height;
    if (!make_room(bytes)) {
        spare_ = made;
        return &spare_;
    }
    copies_.push_front({key, made, frame_});
    index_.emplace(key, copies_.begin());
    bytes_ += bytes;
    return &copies_.front().copy;
}

bool RotatedSprites::make_room(std::size_t bytes) {
    // An empty cache takes a copy whatever its size: it is about to be drawn.
    while (!copies_.empty() && bytes_ + bytes > budget_) {
        const auto oldest = std::prev(copies_.end());
        if (frame_ - oldest->drawn < kIdleFrames) return false;
        drop(oldest);
    }
    return true;
}

void RotatedSprites::free_spare() {
    if (spare_.pixels) SDL_FreeSurface(spare_.pixels);
    spare_ = {};
}

void RotatedSprites::drop(std::list<Entry>::iterator it) {
    bytes_ -= static_cast<std::size_t>(it->copy.pixels->pitch) * it->copy.height;
    SDL_FreeSurface(it->copy.pixels);
    index_.erase(it->key);
    copies_.erase(it);
}

void RotatedSprites::forget(const void* source) {
    free_spare();
    for (auto it = copies_.begin(); it != copies_.end();) {
        const auto next = std::next(it);
        if (it->key.source == source) drop(it);
        it = next;
    }
}

void RotatedSprites::set_scale(float scale) {
    clear();
    budget_ = static_cast<std::size_t>(static_cast<double>(kBudgetAt1x) * std::max(scale, 1.0f));
}

void RotatedSprites::clear() {
    free_spare();
    for (Entry& e : copies_) SDL_FreeSurface(e.copy.pixels);
    copies_.clear();
    index_.clear();
    bytes_ = 0;
}

}  // namespace sdl
