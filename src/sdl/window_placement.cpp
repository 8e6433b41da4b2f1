/*
 * Chooses where the window opens and notes where it was left. first_place() either sizes a new
 * window to the display or passes a remembered place through remembered_place(), which picks a
 * display and has fitted_place() fit it there. These last two and frame_place() work only on the
 * numbers they are given, while SDL is asked in the other functions.
 */
#include "sdl/window_placement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "sdl/renderer.h"

namespace sdl {

namespace {

constexpr int kMinWidth = kScreenWidth / kSmallestWindow;
constexpr int kMinHeight = kScreenHeight / kSmallestWindow;

// The first size: the largest portrait window that fits the display (less room for the
// title bar), in whole steps of the screen when only those are wanted.
WindowPlace largest_fit(bool whole_steps) {
    // Without a position the window is centred, and this plain 1x size stands whenever the display
    // gives no usable room.
    WindowPlace p{kScreenWidth, kScreenHeight, {}, {}};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return p;
    const int room_w = usable.w - 16, room_h = usable.h - 48;
    if (room_w <= 0 || room_h <= 0) return p;
    double fit =
        std::min(static_cast<double>(room_w) / kScreenWidth, static_cast<double>(room_h) / kScreenHeight);
    // A usable area of 1920 x 1008 leaves 1904 x 960, so the height decides: 1.5, or 540 x 960. In
    // whole steps that becomes 360 x 640.
    if (whole_steps && fit >= 1) fit = std::floor(fit);
    p.w = std::max(kMinWidth, static_cast<int>(kScreenWidth * fit));
    p.h = std::max(kMinHeight, static_cast<int>(kScreenHeight * fit));
    return p;
}

// How far two spans overlap (0 when they do not).
int overlap(int a, int a_len, int b, int b_len) {
    return std::max(0, std::min(a + a_len, b + b_len) - std::max(a, b));
}

std::vector<Display> displays_there() {
    std::vector<Display> displays;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect b, u;
        if (SDL_GetDisplayBounds(d, &b) != 0) continue;
        // An empty usable area makes fitted_place() leave the place as it is.
        if (SDL_GetDisplayUsableBounds(d, &u) != 0) u = SDL_Rect{};
        displays.push_back({{b.x, b.y, b.w, b.h}, {u.x, u.y, u.w, u.h}});
    }
    return displays;
}

}  // namespace

WindowPlace fitted_place(WindowPlace p, const ScreenArea& usable, int min_w, int min_h) {
    if (usable.w <= 0 || usable.h <= 0) return p;
    p.w = std::max(std::min(p.w, usable.w), min_w);
    p.h = std::max(std::min(p.h, usable.h), min_h);
    // In an area 1920 wide starting at 0, a window 500 wide at 1700 moves to 1420. The inner max
    // keeps the upper bound from falling below the lower, which std::clamp does not allow, when
    // the minimum width exceeds the area.
    if (p.x) p.x = std::clamp(*p.x, usable.x, std::max(usable.x, usable.x + usable.w - p.w));
    if (p.y) p.y = std::clamp(*p.y, usable.y, std::max(usable.y, usable.y + usable.h - p.h));
    return p;
}

WindowPlace remembered_place(WindowPlace p, std::span<const Display> displays) {
    const Display* on = nullptr;
    if (p.x && p.y) {
        for (const Display& d : displays) {
            // The first display on which at least kReachable of the window shows both ways is
            // taken; a mere corner in view is not enough.
            if (overlap(*p.x, p.w, d.bounds.x, d.bounds.w) >= kReachable &&
                overlap(*p.y, p.h, d.bounds.y, d.bounds.h) >= kReachable) {
                on = &d;
                break;
            }
        }
    }
    if (!on) {
        // The remembered position is dropped, but the size is still kept and fitted to the first
        // display.
        p.x = p.y = std::nullopt;
        if (displays.empty()) return p;
        on = &displays.front();
    }
    return fitted_place(p, on->usable, kMinWidth, kMinHeight);
}

WindowPlace frame_place(const ScreenArea& area, int top, int left) {
    // Only the position moves out to the frame's corner: an area at 100, 130 inside a left border
    // of 5 and a title bar of 30 gives 95, 100, with the size unchanged.
    return WindowPlace{area.w, area.h, area.x - left, area.y - top};
}

WindowPlace first_place(const WindowOptions& o) {
    if (!o.place || o.place->w < kMinWidth || o.place->h < kMinHeight) return largest_fit(o.integer_scale);
    return remembered_place(*o.place, displays_there());
}

// SDL tells where the game's own area is, inside the frame a window manager draws round it.
void note_place(SDL_Window* window, WindowPlace& kept) {
    // In these states the size and position are not the ordinary window's, so `kept` holds on to
    // the last ones that were.
    if (SDL_GetWindowFlags(window) &
        (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
        return;
    ScreenArea area;
    int top = 0, left = 0;
    SDL_GetWindowSize(window, &area.w, &area.h);
    SDL_GetWindowPosition(window, &area.x, &area.y);
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) != 0) top = left = 0;
    kept = frame_place(area, top, left);
}

}  // namespace sdl
