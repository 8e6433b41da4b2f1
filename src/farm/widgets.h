#pragma once
// Pieces of the screen that several places draw the same way.
#include <string>

#include "engine/display_list.h"

namespace farm {

inline constexpr engine::Color kProgressGreen{0, 128, 0};

// The progress bar: white back, green fill from the left, a border.
inline void draw_progress_bar(engine::Canvas& canvas, double x1, double y1, double x2, double y2,
                              double percent) {
    canvas.bar(x1, y1, x2, y2, percent, kProgressGreen);
}

// The cost plate of an upgrade row at height y, on the right of the panel: the active plate
// with the currency icon and the cost, or, at the cap, the greyed plate with "MAX".
inline void draw_cost_plate(engine::Canvas& canvas, double y, bool capped, const char* icon,
                            const std::string& cost) {
    if (capped) {
        canvas.sprite("s_topmenu2", 0, 270, y);
        canvas.text("MAX", 290, y, engine::Align::Right);
        return;
    }
    canvas.sprite("s_topmenu", 0, 270, y);
    canvas.sprite(icon, 0, 240, y);
    canvas.text(cost, 312, y, engine::Align::Right);
}

}  // namespace farm
