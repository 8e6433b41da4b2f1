#pragma once
// Pieces of the screen that several places draw the same way.
#include "engine/display_list.h"

namespace farm {

inline constexpr engine::Color kProgressGreen{0, 128, 0};

// The progress bar: white back, green fill from the left, a border.
inline void draw_progress_bar(engine::Canvas& canvas, double x1, double y1, double x2, double y2,
                              double percent) {
    canvas.bar(x1, y1, x2, y2, percent, kProgressGreen);
}

}  // namespace farm
