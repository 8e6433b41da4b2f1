// The changed areas the window's renderer and the page draw again, and the boxes they start from.
#include "engine/changed_areas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using engine::Area;
using engine::DisplayList;

constexpr Area kScreen{0, 0, 360, 640};

// Truncates the corners and adds no margin, so it is exact only for whole coordinates with x2 >= x
// and y2 >= y, as the tests here pass.
Area box_of_rect(const engine::DrawCommand& c) {
    return {static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.x2 - c.x),
            static_cast<int>(c.y2 - c.y)};
}

// Takes the areas as a union, so r may be split between several of them. Right and bottom edges
// are exclusive: x 60 with width 50 ends at pixel 109. An r without pixels counts as covered.
bool covered(const std::vector<Area>& areas, const Area& r) {
    // Every pixel of r lies in some area.
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            if (std::none_of(areas.begin(), areas.end(), [&](const Area& a) {
                    return x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;
                }))
                return false;
        }
    }
    return true;
}

TEST(ChangedAreas, TwoUnchangedPicturesThatSwapTheirOrderAreDrawnAgainWhereTheyOverlap) {
    DisplayList before, now;
    engine::Canvas(before).rect(10, 10, 110, 110, {200, 0, 0});
    engine::Canvas(before).rect(60, 60, 160, 160, {0, 0, 200});
    engine::Canvas(now).rect(60, 60, 160, 160, {0, 0, 200});
    engine::Canvas(now).rect(10, 10, 110, 110, {200, 0, 0});
    const auto areas = engine::changed_areas(before, now, box_of_rect, kScreen);
    // The squares span 10 to 110 and 60 to 160, so they share 60 to 110 both ways. Larger areas
    // pass too.
    EXPECT_TRUE(covered(areas, {60, 60, 50, 50})) << "which one is on top changed there";
    EXPECT_TRUE(engine::changed_areas(before, before, box_of_rect, kScreen).empty());
}

TEST(ChangedAreas, MoreSeparateChangesThanItKeepsApartAreAllStillCovered) {
    constexpr std::size_t kKept = 4;
    DisplayList before, now;
    std::vector<Area> moved;
    for (int i = 0; i < 12; ++i) {  // far apart, each moved a little: 12 separate changes
        // Columns start at 10, 130 and 250, rows at 10, 160, 310 and 460. A shape and its moved
        // copy span 25 pixels, which leaves 95 between columns and 125 between rows.
        const int x = (i % 3) * 120 + 10, y = (i / 3) * 150 + 10;
        engine::Canvas(before).rect(x, y, x + 20, y + 20, {200, 0, 0});
        engine::Canvas(now).rect(x + 5, y + 5, x + 25, y + 25, {200, 0, 0});
        // Both places count: the old one to wipe the shape away, the new one to show it.
        moved.push_back({x, y, 20, 20});
        moved.push_back({x + 5, y + 5, 20, 20});
    }
    const auto areas = engine::changed_areas(before, now, box_of_rect, kScreen, kKept);
    EXPECT_LE(areas.size(), kKept);
    for (const Area& m : moved) EXPECT_TRUE(covered(areas, m)) << "at " << m.x << "," << m.y;
}

TEST(CommandBox, ReachesEveryPixelACommandMayTouch) {
    const auto sprites = engine::SpriteManifest::parse("s_box,2,20,10,5,5,0,0,19,9\n");
    // Ten units a character at two units a pixel; a font 8 units high.
    const engine::TextMeasure measure{[](std::string_view line) { return 10.0 * line.size(); }, 8, 2};
    const double inf = std::numeric_limits<double>::infinity();
    // The kind stays at its default, which the cases rely on being a sprite.
    auto sprite = [](double x, double y, double angle, const char* name = "s_box") {
        engine::DrawCommand c;
        c.name = name;
        c.x = x;
        c.y = y;
        c.angle = angle;
        return c;
    };
    auto text = [](const char* t, engine::Align align, double scale = 0) {
        engine::DrawCommand c;
        c.kind = engine::DrawCommand::Kind::Text;
        c.name = t;
        c.x = 100;
        c.y = 50;
        c.align = align;
        c.scale = scale;
        return c;
    };
    engine::DrawCommand rect;
    rect.kind = engine::DrawCommand::Kind::Rect;
    rect.x = 30.5, rect.y = 40, rect.x2 = 10, rect.y2 = 20;
    engine::DrawCommand far = rect;
    // An edge at infinity has no pixel, so the expected box is the whole screen.
    far.x = inf;
    engine::DrawCommand off = rect;
    off.x = -500, off.x2 = 900;
    // Boxes round outward to whole pixels, then gain 2 on each side. The unturned sprite spans 95
    // to 115, so its box starts at 93 and is 24 wide. Turned, its farthest corner lies 15.8 from
    // the origin, which gives 82 to 118 both ways. "abcd" is 40 units, so 20 pixels, or 10 at half
    // size: aligned right it spans 90 to 100, and its box starts at 88, 14 wide.
    struct Case {
        const char* what;
        engine::DrawCommand c;
        Area box;
    } cases[] = {
        {"a sprite about its origin", sprite(100, 50, 0), {93, 43, 24, 14}},
        {"a turned sprite: its reach", sprite(100, 50, 30), {82, 32, 36, 36}},
        {"an unknown sprite", sprite(100, 50, 0, "s_none"), {}},
        {"a rectangle given corner to corner", rect, {8, 18, 25, 24}},
        {"a rectangle that cannot be placed", far, {0, 0, 360, 640}},
        {"a rectangle kept within a pixel of the screen", off, {-1, 18, 362, 24}},
        {"a left text, two lines", text("abcd\nab", engine::Align::Left), {98, 43, 24, 14}},
        {"a centred text", text("abcd", engine::Align::Centre), {88, 46, 24, 8}},
        {"a right text fitted at half size", text("abcd", engine::Align::Right, 0.5), {88, 47, 14, 6}},
        {"an empty text", text("", engine::Align::Left), {}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(engine::command_box(k.c, sprites, measure, 360, 640), k.box) << k.what;
    }
    EXPECT_TRUE(engine::command_box(text("abcd", engine::Align::Left), sprites, {}, 360, 640).empty())
        << "no font, no text";
}

}  // namespace
