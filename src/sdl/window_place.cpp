/*
 * Fits size before position, since the position's limits depend on the final size.
 */
#include "sdl/window_place.h"

#include <algorithm>

namespace sdl {

WindowPlace fitted_place(WindowPlace p, const UsableArea& usable, int min_w, int min_h) {
    if (usable.w <= 0 || usable.h <= 0) return p;
    p.w = std::max(std::min(p.w, usable.w), min_w);
    p.h = std::max(std::min(p.h, usable.h), min_h);
    // The inner max keeps the clamp's limits in order when `min_w` is wider than the area.
    if (p.x) p.x = std::clamp(*p.x, usable.x, std::max(usable.x, usable.x + usable.w - p.w));
    if (p.y) p.y = std::clamp(*p.y, usable.y, std::max(usable.y, usable.y + usable.h - p.h));
    return p;
}

}  // namespace sdl
