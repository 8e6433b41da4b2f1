// The packed display the page draws: each command's box, and the areas of the canvas to draw
// again, found by the window's rule.
#include "web/display_pack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/text_metrics.h"

namespace {

// The box test below bears out the size: s_box at (100, 50) covers 20 by 10 from that point, its
// top left corner.
const auto kSprites = engine::SpriteManifest::parse("s_box,1,20,10,0,0,0,0,19,9\n");

TEST(CanvasChanges, DrawsWholeUntilAFrameIsShownThenOnlyWhatChanged) {
    // The sprite moves 10 to the right between before and moved, while the strip from y 300 to 320
    // is the same in both.
    engine::DisplayList before, moved, most;
    engine::Canvas(before).sprite("s_box", 0, 100, 100);
    engine::Canvas(before).rect(0, 300, 360, 320, {0, 90, 0});
    engine::Canvas(moved).sprite("s_box", 0, 110, 100);
    engine::Canvas(moved).rect(0, 300, 360, 320, {0, 90, 0});
    engine::Canvas(most).rect(0, 0, 360, 600, {0, 0, 90});

    web::CanvasChanges canvas;
    EXPECT_FALSE(canvas.areas(before, kSprites)) << "nothing is known to be on the canvas";
    canvas.shown(before);
    const auto areas = canvas.areas(moved, kSprites);
    ASSERT_TRUE(areas);
    ASSERT_FALSE(areas->empty());
    // Each area is four numbers with its top edge second, so the loop steps by four and reads a +
    // 1.
    ASSERT_EQ(areas->size() % 4, 0u);
    for (std::size_t a = 0; a < areas->size(); a += 4) {
        EXPECT_LT((*areas)[a + 1], 300) << "the field strip below did not change";
    }
    // Asking for the areas of moved did not record it as shown, so before still matches the canvas
    // and nothing needs drawing.
    EXPECT_TRUE(canvas.areas(before, kSprites)->empty());
    EXPECT_FALSE(canvas.areas(most, kSprites)) << "most of the screen changed: drawn whole";
}

TEST(PackDisplay, GivesEachPackedCommandItsBoxWithTextByTheFontsAdvances) {
    engine::DisplayList list;
    engine::Canvas(list).sprite("s_unknown", 0, 5, 5);  // left out
    engine::Canvas(list).sprite("s_box", 0, 100, 50);
    engine::Canvas(list).text("감자", 10, 200);
    engine::Canvas(list).text("", 10, 200);
    web::PackedDisplay packed;
    web::pack_display(list, kSprites, packed);
    // Four commands went in and the unknown sprite was dropped; the three left have four numbers
    // each, 12 in all.
    ASSERT_EQ(packed.commands, 3);
    ASSERT_EQ(packed.boxes.size(), 12u);
    // The sprite's edges, 100, 50, 120 and 60, each pushed out by 2.
    EXPECT_EQ(std::vector<double>(packed.boxes.begin(), packed.boxes.begin() + 4),
              (std::vector<double>{98, 48, 122, 62}));
    // Text is centred vertically on its y, so its box starts half a height above 200; fractional
    // edges round outwards before the margin of 2.
    const double half = engine::text_height("감자") / 2;
    EXPECT_EQ(packed.boxes[4], 8);
    EXPECT_EQ(packed.boxes[6], std::ceil(10 + engine::text_width("감자")) + 2);
    EXPECT_EQ(packed.boxes[5], std::floor(200 - half) - 2);
    // The empty text keeps its place with a box of zeros, so box i still belongs to command i.
    EXPECT_EQ(std::vector<double>(packed.boxes.begin() + 8, packed.boxes.end()), (std::vector<double>(4, 0)))
        << "an empty text draws nothing";
}

}  // namespace
