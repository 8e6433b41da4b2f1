#pragma once
// Pieces of the screen that several screens draw the same way.
#include <string>

#include "engine/display_list.h"
#include "state/game_state.h"
#include "state/number_text.h"

namespace widgets {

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

// The three amounts at the top, the same on the farm and the tower screen.
inline void draw_top_bar(engine::Canvas& canvas, const state::GameState& s) {
    canvas.sprite("s_topmenu", 0, 200, 26);
    canvas.sprite("s_potato1icon", 0, 168, 26);
    canvas.text(state::number_text(s.potato), 244, 26, engine::Align::Right);
    canvas.sprite("s_topmenu", 0, 300, 26);
    canvas.sprite("s_rubyicon", 0, 270, 26);
    canvas.text(state::number_text(s.ruby), 343, 26, engine::Align::Right);
}

}  // namespace widgets
