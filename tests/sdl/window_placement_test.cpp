// Where the window reopens: a remembered size and place, from settings.ini, on the displays
// there are now.
#include "sdl/window_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

void expect_place(const sdl::WindowPlace& got, const sdl::WindowPlace& want, const char* name) {
    EXPECT_EQ(got.w, want.w) << name;
    EXPECT_EQ(got.h, want.h) << name;
    EXPECT_EQ(got.x, want.x) << name;
    EXPECT_EQ(got.y, want.y) << name;
}

TEST(WindowPlacement, FittedIntoTheUsableArea) {
    const sdl::ScreenArea desk{0, 0, 1920, 1040};       // a panel takes the bottom 40 pixels
    const sdl::ScreenArea left{-1280, 100, 1280, 900};  // a second display left of the first
    struct Case {
        const char* name;
        sdl::WindowPlace wanted;
        sdl::ScreenArea usable;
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
    for (const Case& c : cases)
        expect_place(sdl::fitted_place(c.wanted, c.usable, 90, 160), c.fitted, c.name);
}

// Two displays side by side: 1920 x 1080 with a panel below, and 1280 x 1024 to its right.
const std::vector<sdl::Display> kDesk = {
    {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
    {{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}},
};

TEST(WindowPlacement, ARememberedPlaceIsKeptOnlyWhereItCanBeTakenHoldOf) {
    constexpr auto centred = std::nullopt;
    struct Case {
        const char* name;
        sdl::WindowPlace wanted;
        sdl::WindowPlace opened;
    } cases[] = {
        {"wholly on the second display", {360, 640, 2000, 100}, {360, 640, 2000, 100}},
        {"200 pixels still on the second display: moved into it",
         {360, 640, 3000, 100},
         {360, 640, 2840, 100}},
        {"across both: on the first, moved into it", {360, 640, 1800, 100}, {360, 640, 1560, 100}},
        {"a strip 20 pixels wide on the right edge", {360, 640, 3180, 100}, {360, 640, centred, centred}},
        {"a strip 20 pixels high on the bottom edge", {360, 640, 100, 1060}, {360, 640, centred, centred}},
        {"a strip 20 pixels high above the top edge", {360, 640, 100, -620}, {360, 640, centred, centred}},
        {"just enough each way: a corner of 64 x 64", {360, 640, 3136, 960}, {360, 640, 2840, 384}},
        {"on no display at all (unplugged)", {360, 640, -5000, 200}, {360, 640, centred, centred}},
        {"centred: its size fitted to the first display",
         {720, 1280, centred, centred},
         {720, 1040, centred, centred}},
    };
    for (const Case& c : cases) expect_place(sdl::remembered_place(c.wanted, kDesk), c.opened, c.name);
    expect_place(sdl::remembered_place({360, 640, 10, 10}, {}), {360, 640, centred, centred},
                 "no display known");
}

// A window manager that puts a window's frame where it was asked for, its game area a title bar
// and a left edge inside it; the window is closed where it opened and opened again.
TEST(WindowPlacement, AWindowUnderAFrameReopensWhereItWasLeft) {
    constexpr int kTop = 30, kLeft = 4;
    sdl::WindowPlace place{360, 640, 500, 200};
    for (int run = 1; run <= 3; ++run) {
        const sdl::WindowPlace opened = sdl::remembered_place(place, kDesk);
        const sdl::ScreenArea game_area{*opened.x + kLeft, *opened.y + kTop, opened.w, opened.h};
        place = sdl::frame_place(game_area, kTop, kLeft);
        EXPECT_EQ(place.x, 500) << "run " << run;
        EXPECT_EQ(place.y, 200) << "run " << run;
        EXPECT_EQ(place.w, 360) << "run " << run;
        EXPECT_EQ(place.h, 640) << "run " << run;
    }
}

}  // namespace
