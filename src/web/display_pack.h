#pragma once
// A frame's display list packed for the page's canvas: one row of numbers a command and one
// zero-ended string a command, so that the page reads a frame in two views of memory instead
// of a call per command. Sprites come with their picture's place in its strip already looked
// up, so the page needs no sprite manifest; a sprite the manifest does not know is left out,
// as the desktop renderer leaves it out.
#include <optional>
#include <string>
#include <vector>

#include "engine/changed_areas.h"
#include "engine/display_list.h"
#include "engine/sprites.h"

namespace web {

// The columns of a row (the page reads them by the same numbers, in js/canvas_display.js).
// Colours are packed as 0xRRGGBBAA.
enum Column {
    kKind,  // 0 sprite, 1 text, 2 bar, 3 rectangle (engine::DrawCommand::Kind)
    kX,
    kY,
    kX2,
    kY2,
    kAngle,
    kPercent,
    kAlign,  // 0 left, 1 centre, 2 right
    kColor,
    kBack,
    kBorder,
    kOutline,
    kSourceX,  // sprite: the frame's left edge in its strip
    kWidth,
    kHeight,
    kOriginX,
    kOriginY,
    kScale,  // text: the part of the font's size it is drawn at
    kColumns
};

struct PackedDisplay {
    std::vector<double> numbers;  // kColumns a command
    std::string strings;          // the sprite name or the text, then '\0', a command
    // The logical pixels each command may touch, [left, top, right, bottom] (all 0 for none),
    // as the window's renderer finds them (engine::command_box), text by the font's advances.
    std::vector<double> boxes;
    int commands = 0;
    friend bool operator==(const PackedDisplay&, const PackedDisplay&) = default;
};

void pack_display(const engine::DisplayList& list, const engine::SpriteManifest& sprites, PackedDisplay& out);

// What is on the page's canvas, so that only what changed is drawn again, by the window's rule.
class CanvasChanges {
public:
    // The areas of the canvas to draw again for `now`, [left, top, right, bottom] in logical
    // pixels each, or nothing when it must be drawn whole: nothing is known to be on it yet, or
    // most of the screen changed (then one pass is cheaper than pieces).
    std::optional<std::vector<double>> areas(const engine::DisplayList& now,
                                             const engine::SpriteManifest& sprites) const;
    // `now` is on the canvas.
    void shown(const engine::DisplayList& now);

private:
    engine::DisplayList shown_;
    bool known_ = false;
};

}  // namespace web
