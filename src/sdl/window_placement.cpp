#include "sdl/window_placement.h"

#include <algorithm>
#include <cmath>

#include "sdl/renderer.h"
#include "sdl/window_place.h"

namespace sdl {

namespace {

// The first size: the largest portrait window that fits the display (less room for the
// title bar), in whole steps of the screen when only those are wanted.
WindowPlace largest_fit(bool whole_steps) {
    WindowPlace p{kScreenWidth, kScreenHeight, {}, {}};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return p;
    const int room_w = usable.w - 16, room_h = usable.h - 48;
    if (room_w <= 0 || room_h <= 0) return p;
    double fit =
        std::min(static_cast<double>(room_w) / kScreenWidth, static_cast<double>(room_h) / kScreenHeight);
    if (whole_steps && fit >= 1) fit = std::floor(fit);
    p.w = std::max(kScreenWidth / kSmallestWindow, static_cast<int>(kScreenWidth * fit));
    p.h = std::max(kScreenHeight / kSmallestWindow, static_cast<int>(kScreenHeight * fit));
    return p;
}

}  // namespace

// A remembered place is kept only while it is still on some display, so that a monitor
// unplugged since cannot leave the window out of reach, and it is fitted into that display's
// usable area, so that a hand-edited size cannot open a window larger than the screen.
WindowPlace first_place(const WindowOptions& o) {
    if (!o.place || o.place->w < kScreenWidth / kSmallestWindow ||
        o.place->h < kScreenHeight / kSmallestWindow)
        return largest_fit(o.integer_scale);
    WindowPlace p = *o.place;
    int display = 0;  // the one it opens on, whose usable area it is fitted to
    if (p.x && p.y) {
        const SDL_Rect wanted{*p.x, *p.y, p.w, p.h};
        bool seen = false;
        for (int d = 0; d < SDL_GetNumVideoDisplays() && !seen; ++d) {
            SDL_Rect bounds, overlap;
            seen = SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_IntersectRect(&wanted, &bounds, &overlap) &&
                   overlap.w >= 64 && overlap.h >= 64;
            if (seen) display = d;
        }
        if (!seen) p.x = p.y = std::nullopt;
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return p;
    return fitted_place(p, {usable.x, usable.y, usable.w, usable.h}, kScreenWidth / kSmallestWindow,
                        kScreenHeight / kSmallestWindow);
}

// SDL tells where the game's own area is, inside the frame a window manager draws round it; a
// window asked for at a place has its frame put there. So the frame's corner is what is kept,
// or a remembered window would open a title bar lower each run.
void note_place(SDL_Window* window, WindowPlace& kept) {
    if (SDL_GetWindowFlags(window) &
        (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
        return;
    int wx = 0, wy = 0, top = 0, left = 0;
    SDL_GetWindowSize(window, &kept.w, &kept.h);
    SDL_GetWindowPosition(window, &wx, &wy);
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) != 0) top = left = 0;
    kept.x = wx - left;
    kept.y = wy - top;
}

}  // namespace sdl
