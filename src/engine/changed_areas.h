#pragma once
// What changed between two frames' display lists, as a few rectangles of the screen: the
// boxes of the commands that are not in both lists in the same order. Outside them, every
// pixel is drawn by the same commands in the same order as before, so it is as it was. The
// window's renderer and the page both draw only these rectangles again.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/display_list.h"
#include "engine/sprites.h"

namespace engine {

// A rectangle of the screen in logical pixels: from (x, y), w wide and h high.
struct Area {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    friend bool operator==(const Area&, const Area&) = default;
};

// How a front end measures its text, in units of its own (`units_per_pixel` to a logical
// pixel): the window measures its rasterised lines in device pixels, the page the font's
// advances in logical pixels. Without `line_width` there is no font, and a text draws nothing.
struct TextMeasure {
    std::function<double(std::string_view line)> line_width;
    double font_height = 0;
    double units_per_pixel = 1;
};

// The logical pixels a command may touch on a screen of that size, two pixels wider all round
// (rounding to whole pixels and filtered edges reach that far), kept within a pixel of the
// screen; empty when it draws nothing. A sprite the manifest does not know draws nothing.
Area command_box(const DrawCommand& c, const SpriteManifest& sprites, const TextMeasure& text, int screen_w,
                 int screen_h);

// The screen pixels a command may touch, in logical pixels (empty when it draws nothing).
using CommandBox = std::function<Area(const DrawCommand&)>;

// The rectangles to draw again, clipped to the screen, none overlapping another: the changed
// boxes rounded out to a grid of cells. At most `max_rects` of them (more become one around
// them all).
std::vector<Area> changed_areas(const DisplayList& before, const DisplayList& now, const CommandBox& box,
                                Area screen, std::size_t max_rects = 48);

}  // namespace engine
