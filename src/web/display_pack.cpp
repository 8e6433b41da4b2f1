/*
 * Flattens each draw command into a fixed-width row of doubles and a matching string, resolving
 * sprites to their place in the strip on the way.
 */
#include "web/display_pack.h"

namespace web {

namespace {

double packed(engine::Color c) {
    // Casting before the shift keeps a red of 128 or more out of a sign bit, and a double holds
    // all 32 bits exactly: 255, 128, 0, 255 gives 0xFF8000FF.
    return static_cast<double>((static_cast<unsigned>(c.r) << 24) | (static_cast<unsigned>(c.g) << 16) |
                               (static_cast<unsigned>(c.b) << 8) | c.a);
}

}  // namespace

void pack_display(const engine::DisplayList& list, const engine::SpriteManifest& sprites,
                  PackedDisplay& out) {
    out.numbers.clear();
    out.strings.clear();
    out.commands = 0;
    for (const engine::DrawCommand& c : list) {
        double row[kColumns] = {};
        if (c.kind == engine::DrawCommand::Kind::Sprite) {
            const engine::SpriteInfo* info = sprites.find(c.name);
            // Skipped before anything is appended, so rows, strings and the count stay in step.
            if (!info) continue;
            // Animations run past their last frame and wrap, both ways.
            const int frame = ((c.frame % info->frames) + info->frames) % info->frames;
            // With 4 frames of width 32, frame -1 wraps to 3 and starts at 96. Other kinds leave
            // these columns zero.
            row[kSourceX] = frame * info->width;
            row[kWidth] = info->width;
            row[kHeight] = info->height;
            row[kOriginX] = info->origin_x;
            row[kOriginY] = info->origin_y;
        }
        row[kKind] = static_cast<double>(c.kind);
        row[kX] = c.x;
        row[kY] = c.y;
        row[kX2] = c.x2;
        row[kY2] = c.y2;
        row[kAngle] = c.angle;
        row[kPercent] = c.percent;
        row[kAlign] = static_cast<double>(c.align);
        row[kColor] = packed(c.color);
        row[kBack] = packed(c.back);
        row[kBorder] = packed(c.border);
        row[kOutline] = c.outline ? 1 : 0;
        row[kScale] = c.scale;
        out.numbers.insert(out.numbers.end(), row, row + kColumns);
        // A zero byte inside a text would cut it short; the game's texts hold none.
        out.strings += c.name;
        out.strings += '\0';
        ++out.commands;
    }
}

}  // namespace web
