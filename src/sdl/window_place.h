#pragma once
// Where the window opens, fitted to the display: a plain function of numbers, so it is tested
// without a display.
#include "sdl/front_end.h"

namespace sdl {

// A display's usable area (without panels and docks), in screen pixels.
struct UsableArea {
    int x = 0, y = 0, w = 0, h = 0;
};

// A remembered place fitted into `usable`: a size larger than the area is cut to it (never
// below `min_w` x `min_h`), and a position is moved so that the whole window lies inside. A
// place without a position stays centred. An empty area changes nothing.
WindowPlace fitted_place(WindowPlace wanted, const UsableArea& usable, int min_w, int min_h);

}  // namespace sdl
