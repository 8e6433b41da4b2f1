/*
 * Turns drawing calls into DrawCommand records appended to the caller's list, without drawing
 * anything. Each method starts from a default command and sets the fields its kind uses, so the
 * others keep their defaults and commands can be compared whole. Commands stay in call order.
 */
#include "engine/display_list.h"

#include <algorithm>
#include <cmath>

#include "engine/text_metrics.h"

namespace engine {

void Canvas::sprite(std::string_view name, int frame, double x, double y, double angle) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Sprite;
    c.name = name;
    c.frame = frame;
    c.x = x;
    c.y = y;
    c.angle = angle;
    out_.push_back(std::move(c));
}

void Canvas::text(std::string_view text, double x, double y, Align align, Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.name = text;
    c.x = x;
    c.y = y;
    c.align = align;
    c.color = color;
    out_.push_back(std::move(c));
}

void Canvas::fitted_text(std::string_view text, double x, double y, double width, Align align, Color color) {
    // The parameter hides the method of the same name, hence this->. text() has just appended its
    // command, so back() below is that one and only its scale is left to change.
    this->text(text, x, y, align, color);
    out_.back().scale = fitting_scale(text, width);
}

void Canvas::bar(double x1, double y1, double x2, double y2, double percent, Color fill, Color back,
                 Color border) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Bar;
    c.x = x1;
    c.y = y1;
    c.x2 = x2;
    c.y2 = y2;
    // A bar fed 0/0 or a save's odd numbers still draws: not-a-number counts as empty.
    c.percent = std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 100.0);
    c.color = fill;
    c.back = back;
    c.border = border;
    out_.push_back(std::move(c));
}

void Canvas::rect(double x1, double y1, double x2, double y2, Color color, bool outline) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Rect;
    c.x = x1;
    c.y = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.color = color;
    c.outline = outline;
    out_.push_back(std::move(c));
}

}  // namespace engine
