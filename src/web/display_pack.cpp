/*
 * Flattens a frame's draw commands into parallel arrays and works out which parts of the canvas a
 * new frame changes. pack_display adds to each array once per command it keeps, so one index finds
 * a command's row, string and box. CanvasChanges compares the next list with the one last reported
 * through shown. Both measure commands with box_of, so boxes and changed areas agree.
 */
#include "web/display_pack.h"

#include "engine/text_metrics.h"

namespace web {

namespace {

constexpr int kScreenWidth = 360, kScreenHeight = 640;

// The page draws the game's font at its logical size: a line is as wide as its advances.
const engine::TextMeasure& page_text() {
    static const engine::TextMeasure measure{[](std::string_view line) { return engine::text_width(line); },
                                             engine::kTextSize * engine::kTextLineHeight, 1};
    return measure;
}

engine::Area box_of(const engine::DrawCommand& c, const engine::SpriteManifest& sprites) {
    return engine::command_box(c, sprites, page_text(), kScreenWidth, kScreenHeight);
}

// The shifts are unsigned because a red of 128 or more would reach an int's sign bit; (255, 0, 0,
// 255) gives 0xFF0000FF, 4278190335, which a double holds exactly.
double packed(engine::Color c) {
    return static_cast<double>((static_cast<unsigned>(c.r) << 24) | (static_cast<unsigned>(c.g) << 16) |
                               (static_cast<unsigned>(c.b) << 8) | c.a);
}

}  // namespace

void pack_display(const engine::DisplayList& list, const engine::SpriteManifest& sprites,
                  PackedDisplay& out) {
    out.numbers.clear();
    out.strings.clear();
    out.boxes.clear();
    out.commands = 0;
    for (const engine::DrawCommand& c : list) {
        double row[kColumns] = {};
        if (c.kind == engine::DrawCommand::Kind::Sprite) {
            const engine::SpriteInfo* info = sprites.find(c.name);
            // Skipped before anything is appended, so the arrays and the count stay in step.
            if (!info) continue;
            // Animations run past their last frame and wrap, both ways.
            const int frame = ((c.frame % info->frames) + info->frames) % info->frames;
            // With 4 frames 32 wide, frame -1 becomes 3 and its left edge 96.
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
        const engine::Area b = box_of(c, sprites);
        // Even an empty box takes its four places, so the box of packed command i starts at 4 * i.
        if (b.empty()) {
            out.boxes.insert(out.boxes.end(), 4, 0.0);
        } else {
            out.boxes.insert(out.boxes.end(),
                             {static_cast<double>(b.x), static_cast<double>(b.y),
                              static_cast<double>(b.x + b.w), static_cast<double>(b.y + b.h)});
        }
        ++out.commands;
    }
}

std::optional<std::vector<double>> CanvasChanges::areas(const engine::DisplayList& now,
                                                        const engine::SpriteManifest& sprites) const {
    if (!known_) return std::nullopt;
    const auto box = [&](const engine::DrawCommand& c) { return box_of(c, sprites); };
    std::vector<double> out;
    long long changed = 0;
    for (const engine::Area& a :
         engine::changed_areas(shown_, now, box, {0, 0, kScreenWidth, kScreenHeight})) {
        changed += static_cast<long long>(a.w) * a.h;
        out.insert(out.end(), {static_cast<double>(a.x), static_cast<double>(a.y),
                               static_cast<double>(a.x + a.w), static_cast<double>(a.y + a.h)});
    }
    // The limit is three quarters of 230400 pixels: 172800 changed pixels still go out as pieces,
    // 172801 ask for a whole draw.
    if (4 * changed > 3LL * kScreenWidth * kScreenHeight) return std::nullopt;
    return out;
}

// Call this only once the list is really drawn: after a failed draw the older list must stay, or
// the next areas would miss what was not painted.
void CanvasChanges::shown(const engine::DisplayList& now) {
    shown_ = now;
    known_ = true;
}

}  // namespace web
