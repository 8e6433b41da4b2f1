// The width model of the game's font, which fits texts to their boxes.
#include <gtest/gtest.h>

#include "engine/display_list.h"
#include "engine/text_metrics.h"

namespace {

TEST(TextMetrics, WidthsByTheFontsAdvances) {
    struct Case {
        const char* text;
        double width;
    } cases[] = {
        {"", 0},
        {"0", 9.09},
        {"99999만", 5 * 9.09 + 14.1},  // every Hangul syllable is one width
        {"1.7e308", 5 * 9.09 + 4.545 + 8.175},
        {"감자\n99999만", 5 * 9.09 + 14.1},  // the widest line
        {"MAX", (969 + 727 + 666) * 0.015},
        {"\xE2\x80\xA6", 15},  // outside the table: a full em
        {"\xEA\xB0", 15},      // a cut sequence counts as one character
    };
    for (const Case& c : cases) EXPECT_NEAR(engine::text_width(c.text), c.width, 1e-9) << c.text;
    EXPECT_NEAR(engine::text_height("a"), 18, 1e-9);
    EXPECT_NEAR(engine::text_height("a\nb"), 18 + 18.75, 1e-9);
}

TEST(TextMetrics, FittedTextKeepsItsAnchorAndShrinksOnlyWhenTooWide) {
    engine::DisplayList list;
    engine::Canvas canvas(list);
    canvas.fitted_text("99999만", 244, 26, 62, engine::Align::Right);
    canvas.fitted_text("12345678901234567890", 180, 40, 91, engine::Align::Centre);
    canvas.fitted_text("x", 0, 0, 0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].scale, 1);
    EXPECT_EQ(list[0].x, 244);
    EXPECT_EQ(list[0].align, engine::Align::Right);
    EXPECT_NEAR(list[1].scale, 91 / (20 * 9.09), 1e-9);
    EXPECT_NEAR(engine::text_width(list[1].name) * list[1].scale, 91, 1e-9);
    EXPECT_EQ(list[2].scale, 0);
}

}  // namespace
