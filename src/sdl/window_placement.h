#pragma once
// Where the window opens on the displays there are, and where it is now, to be remembered.
// The rules are plain functions of numbers, so they are tested without a display.
#include <SDL.h>

#include <span>

#include "sdl/front_end.h"

namespace sdl {

constexpr int kSmallestWindow = 4;  // the window may shrink to a quarter of the screen
// How much of a remembered window must still be on a display, each way, for it to reopen
// there: less than this is a strip too thin to take hold of.
constexpr int kReachable = 64;

// A rectangle of the screen, in screen pixels.
struct ScreenArea {
    int x = 0, y = 0, w = 0, h = 0;
};

// A display: all of it, and the part of it not taken by panels and docks.
struct Display {
    ScreenArea bounds, usable;
};

// A remembered place fitted into `usable`: a size larger than the area is cut to it (never
// below `min_w` x `min_h`), and a position is moved so that the whole window lies inside. A
// place without a position stays centred. An empty area changes nothing.
WindowPlace fitted_place(WindowPlace wanted, const ScreenArea& usable, int min_w, int min_h);

// A remembered place on the displays there are: kept on the first display that still shows
// kReachable pixels of it each way and fitted into that display's usable area; otherwise
// centred on the first display, so that a monitor unplugged since cannot leave the window
// out of reach.
WindowPlace remembered_place(WindowPlace wanted, std::span<const Display> displays);

// The place to remember of a window whose game area is `area`, inside a frame whose title
// bar is `top` pixels high and whose left edge is `left` wide. A window asked for at a place
// has its frame put there, so the frame's corner is what is kept, or the window would open a
// title bar lower each run.
WindowPlace frame_place(const ScreenArea& area, int top, int left);

// Where the window opens: the remembered place (remembered_place), or, without one, the
// largest portrait window the display holds.
WindowPlace first_place(const WindowOptions& options);

// Takes the window's place and size into `kept` while it is a plain window (not fullscreen,
// minimised or maximised); otherwise `kept` stays as it was.
void note_place(SDL_Window* window, WindowPlace& kept);

}  // namespace sdl
