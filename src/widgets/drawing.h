#pragma once
// Pieces of the screen that several screens draw the same way.
#include <string>

#include "engine/display_list.h"
#include "engine/text_metrics.h"
#include "state/game_state.h"
#include "state/number_text.h"

namespace widgets {

inline constexpr engine::Color kProgressGreen{0, 128, 0};

// The progress bar: white back, green fill from the left, a border.
inline void draw_progress_bar(engine::Canvas& canvas, double x1, double y1, double x2, double y2,
                              double percent) {
    canvas.bar(x1, y1, x2, y2, percent, kProgressGreen);
}

// An amount on a plate beside its 24-pixel icon, right-aligned at x: it may take the plate
// from the icon's right edge on.
inline void draw_amount_beside_icon(engine::Canvas& canvas, const std::string& amount, double x, double y,
                                    double icon_x) {
    canvas.fitted_text(amount, x, y, x - (icon_x + 12), engine::Align::Right);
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
    draw_amount_beside_icon(canvas, cost, 312, y, 240);
}

// The three amounts at the top, the same on the farm and the tower screen.
inline void draw_top_bar(engine::Canvas& canvas, const state::GameState& s, state::Notation n) {
    canvas.sprite("s_topmenu", 0, 200, 26);
    canvas.sprite("s_potato1icon", 0, 168, 26);
    draw_amount_beside_icon(canvas, state::number_text(s.potato, n), 244, 26, 168);
    canvas.sprite("s_topmenu", 0, 300, 26);
    canvas.sprite("s_rubyicon", 0, 270, 26);
    draw_amount_beside_icon(canvas, state::number_text(s.ruby, n), 343, 26, 270);
}

// A hit-point bar from (x1, y1) to (x2, y2) with "left/most" centred on it at text_y: in full
// while that fits the bar, else each side by the number display rule, smaller if need be. In
// scientific notation, only what is below 10^9 is written in full.
inline void draw_hit_points(engine::Canvas& canvas, double x1, double y1, double x2, double y2, double text_y,
                            double hplow, double hpmax, state::Notation n) {
    canvas.bar(x1, y1, x2, y2, hplow / hpmax * 100, {220, 40, 40});
    const double room = x2 - x1 - 4;  // clear of the bar's border
    auto full = [n](double v) {
        return n == state::Notation::Korean ? state::whole_text(v) : state::amount_text(v, n);
    };
    std::string text = full(hplow) + "/" + full(hpmax);
    if (engine::text_width(text) > room)
        text = state::number_text(hplow, n) + "/" + state::number_text(hpmax, n);
    canvas.fitted_text(text, (x1 + x2) / 2, text_y, room, engine::Align::Centre);
}

}  // namespace widgets
