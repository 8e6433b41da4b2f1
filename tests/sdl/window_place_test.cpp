// A remembered window size and place, from settings.ini, fitted to the display's usable area.
#include "sdl/window_place.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Runs each wanted place through fitted_place with a usable area and compares size and position
// with the expected row. The size is cut first and the position follows from it: 720 by 1280 at
// 300, 500 becomes 1040 tall, which leaves y = 0 as the one row where it fits. A position that is
// not set stays unset, and an empty area changes nothing.
TEST(WindowPlace, FittedIntoTheUsableArea) {
    const sdl::UsableArea desk{0, 0, 1920, 1040};       // a panel takes the bottom 40 pixels
    // The right edge is x = 0 and the top y = 100, so a window 400 wide wanted at -100, 0 lands at
    // -400, 100.
    const sdl::UsableArea left{-1280, 100, 1280, 900};  // a second display left of the first
    struct Case {
        const char* name;
        sdl::WindowPlace wanted;
        sdl::UsableArea usable;
        sdl::WindowPlace fitted;
    } cases[] = {
        {"fits as it is", {360, 640, 100, 50}, desk, {360, 640, 100, 50}},
        {"as large as the file allows", {16384, 16384, 0, 0}, desk, {1920, 1040, 0, 0}},
        {"too tall, placed low: cut and moved up", {720, 1280, 300, 500}, desk, {720, 1040, 300, 0}},
        {"off the right and bottom edges", {360, 640, 1800, 900}, desk, {360, 640, 1560, 400}},
        {"above and left of the area", {360, 640, -500, -20}, desk, {360, 640, 0, 0}},
        {"centred stays centred",
         {5000, 700, std::nullopt, std::nullopt},
         desk,
         {1920, 700, std::nullopt, std::nullopt}},
        {"on a display with a negative origin", {400, 700, -100, 0}, left, {400, 700, -400, 100}},
        {"never below the smallest window", {2000, 2000, 0, 0}, {0, 0, 60, 100}, {90, 160, 0, 0}},
        {"no area known: unchanged", {16384, 16384, 5, 5}, {}, {16384, 16384, 5, 5}},
    };
    for (const Case& c : cases) {
        const sdl::WindowPlace p = sdl::fitted_place(c.wanted, c.usable, 90, 160);
        EXPECT_EQ(p.w, c.fitted.w) << c.name;
        EXPECT_EQ(p.h, c.fitted.h) << c.name;
        EXPECT_EQ(p.x, c.fitted.x) << c.name;
        EXPECT_EQ(p.y, c.fitted.y) << c.name;
    }
}

}  // namespace
