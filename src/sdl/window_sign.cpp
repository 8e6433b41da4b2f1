/*
 * Draws a short text on a dark board into an SDL surface and finds a height for it on the 360 by
 * 640 logical screen. The picture is built once in show() and then held, so drawing it needs no
 * font. picture_ is the state the rest hangs on: clear() frees it, show() replaces it, and
 * expire() drops it when its time is up. sign_middle() works apart from the sign, on the display
 * list alone.
 */
#include "sdl/window_sign.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/text_metrics.h"
#include "sdl/text_cache.h"

namespace sdl {

namespace {

constexpr int kPadding = 10;                  // logical pixels round the text
constexpr SDL_Color kBoard{20, 20, 20, 200};  // the sign's board
constexpr SDL_Color kLetters{255, 255, 255, 255};

// Outlines don't count, since they shade nothing. Larger rectangles do.
bool covers_screen(const engine::DrawCommand& c) {
    return c.kind == engine::DrawCommand::Kind::Rect && !c.outline && c.x <= 0 && c.y <= 0 && c.x2 >= 360 &&
           c.y2 >= 640;
}

// Whether a sign w by h about (180, middle) overlaps the text's box.
bool over_text(const engine::DrawCommand& t, double middle, double w, double h) {
    // The comparisons are strict, so boxes that only touch don't overlap. A centred text 100 wide
    // at x 180 spans 130 to 230.
    const double tw = engine::text_width(t.name) * t.scale, th = engine::text_height(t.name) * t.scale;
    const double left = t.align == engine::Align::Left     ? t.x
                        : t.align == engine::Align::Centre ? t.x - tw / 2
                                                           : t.x - tw;
    return left < 180 + w / 2 && 180 - w / 2 < left + tw && t.y - th / 2 < middle + h / 2 &&
           middle - h / 2 < t.y + th / 2;
}

}  // namespace

double sign_middle(const engine::DisplayList& list, double w, double h) {
    auto from = list.end();
    for (auto it = list.begin(); it != list.end(); ++it) {
        // Later matches overwrite earlier ones, so the topmost pop-up decides.
        if (covers_screen(*it)) from = it;
    }
    if (from == list.end()) return 320;  // no pop-up: the middle of the screen
    // Tried in order of distance from the centre: 180 above, 180 below, then 260 each way.
    for (const double middle : {320.0, 140.0, 500.0, 60.0, 580.0}) {
        const bool clear = std::none_of(from, list.end(), [&](const engine::DrawCommand& c) {
            return c.kind == engine::DrawCommand::Kind::Text && !c.name.empty() && over_text(c, middle, w, h);
        });
        if (clear) return middle;
    }
    // Every place is taken, so some overlap is accepted.
    return 140;
}

WindowSign::WindowSign(std::filesystem::path font) : font_file_(std::move(font)) {
    // The destructor calls TTF_Quit only if this succeeded, which keeps the count balanced.
    ttf_ = TTF_Init() == 0;  // SDL_ttf counts its users
}

WindowSign::~WindowSign() {
    clear();
    if (ttf_) TTF_Quit();
}

void WindowSign::clear() {
    if (picture_) SDL_FreeSurface(picture_);
    picture_ = nullptr;
    text_.clear();
}

void WindowSign::show(const std::string& text, float scale, std::uint64_t now_ms, std::uint64_t shown_ms) {
    // The old sign goes first, so any early return below leaves none up.
    clear();
    // Written as a negation so that a NaN scale is refused too.
    if (!ttf_ || text.empty() || !(scale > 0)) return;
    // At the size of the game's own text.
    TTF_Font* font = TTF_OpenFont(font_file_.string().c_str(), TextCache::point_size(scale));
    if (!font) return;
    std::vector<SDL_Surface*> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        // Empty lines are dropped and take no height: "a\n\nb" gives two rows.
        if (!line.empty()) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), kLetters)) lines.push_back(s);
        }
        start = end + 1;
    }
    const int line_h = TTF_FontLineSkip(font);
    TTF_CloseFont(font);
    if (lines.empty()) return;

    // At scale 1.5 this is 15 pixels, and the cut below is 5.
    const int pad = std::max(1, static_cast<int>(std::lround(kPadding * scale)));
    int widest = 0;
    for (SDL_Surface* s : lines) widest = std::max(widest, s->w);
    const int w = widest + 2 * pad, h = line_h * static_cast<int>(lines.size()) + 2 * pad;
    picture_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (picture_) {
        SDL_FillRect(picture_, nullptr, 0);
        // The board's corners cut off by a pixel or two, so it reads as a sign, not a hole.
        const int cut = std::max(1, pad / 3);
        SDL_Rect board{cut, 0, w - 2 * cut, h};
        // Filling overwrites rather than blends, so the board is no darker where the two
        // rectangles cross.
        SDL_FillRect(picture_, &board, SDL_MapRGBA(picture_->format, kBoard.r, kBoard.g, kBoard.b, kBoard.a));
        board = {0, cut, w, h - 2 * cut};
        SDL_FillRect(picture_, &board, SDL_MapRGBA(picture_->format, kBoard.r, kBoard.g, kBoard.b, kBoard.a));
        SDL_SetSurfaceBlendMode(picture_, SDL_BLENDMODE_BLEND);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SDL_Rect at{(w - lines[i]->w) / 2, pad + static_cast<int>(i) * line_h, lines[i]->w, lines[i]->h};
            SDL_SetSurfaceBlendMode(lines[i], SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(lines[i], nullptr, picture_, &at);
        }
        text_ = text;
        until_ms_ = now_ms + shown_ms;
    }
    // The line surfaces are owned here and freed even when the picture could not be made.
    for (SDL_Surface* s : lines) SDL_FreeSurface(s);
}

bool WindowSign::expire(std::uint64_t now_ms) {
    // due() tests picture_ first, so a deadline left over from a cleared sign has no effect.
    if (!due(now_ms)) return false;
    clear();
    return true;
}

}  // namespace sdl
