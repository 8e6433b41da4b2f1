// The SDL front end without a display: the offscreen renderer's pixels, the text cache, the
// sound commands on SDL's dummy audio device and the translation of SDL's input events.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/session.h"
#include "engine/display_list.h"
#include "engine/sprites.h"
#include "engine/text_metrics.h"
#include "sdl/audio.h"
#include "sdl/events.h"
#include "sdl/front_end.h"
#include "sdl/renderer.h"
#include "sdl/text_cache.h"
#include "state/game.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::DisplayList;

// What an untouched pixel reads after a render. It differs from the 0 that pixel() returns for a
// place outside the picture, where the alpha is 0 too.
constexpr std::uint32_t kOpaqueBlack = 0xFF000000;

// Packs a colour the way pixel() returns one, with alpha in the top byte. Each channel is widened
// before its shift so that alpha cannot run into an int's sign bit. {200, 30, 40}, opaque by
// default, becomes 0xFFC81E28.
std::uint32_t argb(Color c) {
    return std::uint32_t{c.a} << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}
// The channels come back as int, not unsigned, so that two of them can be subtracted and passed to
// std::abs when pictures are compared with a tolerance.
int red(std::uint32_t p) {
    return (p >> 16) & 0xFF;
}
int green(std::uint32_t p) {
    return (p >> 8) & 0xFF;
}
int blue(std::uint32_t p) {
    return p & 0xFF;
}
// All three channels must be below the middle, so a half-covered edge of black text on white
// counts only from about half cover up, and a strong red such as 0xFFC80000 is not dark. Alpha is
// ignored: the 0 read outside the picture counts as dark.
bool dark(std::uint32_t p) {
    return red(p) < 128 && green(p) < 128 && blue(p) < 128;
}

// A folder of its own for each test, gone afterwards.
class TempDir {
public:
    // Needs a running test, because current_test_info() is null outside one. A fixture's member is
    // fine: gtest builds the fixture when its test is already current.
    TempDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id too: two build trees may run the same test at once.
        const std::string name =
            "potatofarm_sdl_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name();
        path_ = fs::temp_directory_path() / name;
        // Clears what a killed run may have left under the same process id. A path that does not
        // exist is no error here.
        fs::remove_all(path_);
        fs::create_directories(path_ / "pictures");
        fs::create_directories(path_ / "sounds");
    }
    // The tests declare the folder before the renderer, session or audio that reads from it, so it
    // is destroyed after them and the files last as long as their reader.
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Pictures and sounds come from the test's own folder, so a sprite or cue exists only if the test
// wrote it there. The font is the built one, because the text tests measure real glyphs.
sdl::AssetPaths assets_in(const TempDir& dir) {
    return {dir.path() / "pictures", dir.path() / "sounds", sdl::built_assets().font, {}};
}

// "strip": two frames of 20 x 10 with the origin in the middle. Frame 0 is red; frame 1 is
// green on its left half and blue on its right, so that turns and frames can be told apart.
const engine::SpriteManifest& test_sprites() {
    // Static, so the manifest is parsed once and the reference stays valid for the whole run. A
    // picture file must be as wide as all its frames side by side: 2 x 20 = 40 pixels for the
    // strip, 2 x 160 = 320 for the panel. No test writes a picture for the ghost.
    static const auto m = engine::SpriteManifest::parse(
        "strip, 2, 20, 10, 10, 5, 0, 0, 19, 9\n"
        "ghost, 1, 30, 20, 0, 0, 0, 0, 29, 19\n"
        "panel, 2, 160, 120, 0, 0, 0, 0, 159, 119\n");
    return m;
}

// The file name must be the sprite's name in the manifest with .png after it. A failed ASSERT
// leaves only this helper, not the test that called it, which is also why it returns void.
void write_strip(const fs::path& pictures) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    const SDL_Rect frame0{0, 0, 20, 10}, left1{20, 0, 10, 10}, right1{30, 0, 10, 10};
    SDL_FillRect(s, &frame0, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &left1, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    SDL_FillRect(s, &right1, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, (pictures / "strip.png").string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// Goes through a real Canvas so that the command is just what the game would record. It is
// returned by value, since the list ends with this function.
engine::DrawCommand sprite(const char* name, int frame, double x, double y, double angle = 0) {
    DisplayList list;
    engine::Canvas(list).sprite(name, frame, x, y, angle);
    return list.front();
}

// The rows and columns holding dark pixels inside a region.
struct Ink {
    int count = 0;
    // Start values that the first dark pixel replaces through min and max. With no ink they stay
    // as they are and right - left is hugely negative, so a check for a least width fails on a
    // blank picture instead of passing.
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    std::vector<int> rows;  // dark pixels per row, indexed from y = 0
};

// The region runs up to but not including x2 and y2, and must lie inside the 1x picture: rows is
// indexed by screen row, not by row of the region, and a pixel outside reads 0, which would count
// as ink.
Ink ink(const sdl::OffscreenRenderer& r, int x1, int y1, int x2, int y2) {
    Ink out;
    out.rows.assign(sdl::kScreenHeight, 0);
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            if (!dark(r.pixel(x, y))) continue;
            ++out.count;
            ++out.rows[y];
            out.left = std::min(out.left, x);
            out.right = std::max(out.right, x);
            out.top = std::min(out.top, y);
            out.bottom = std::max(out.bottom, y);
        }
    }
    return out;
}

// Text on a white page, to find its dark ink.
DisplayList on_white(const std::string& text, double x, double y, engine::Align align) {
    DisplayList list;
    engine::Canvas c(list);
    // The page has to come first, since later commands paint over earlier ones. Without it the
    // black start of each render would itself count as ink.
    c.rect(0, 0, 360, 640, engine::kWhite);
    c.text(text, x, y, align, engine::kBlack);
    return list;
}

// ---- shapes ---------------------------------------------------------------------------------

TEST(OffscreenRenderer, RectanglesCoverFromTheirFirstCornerUpToTheSecond) {
    TempDir dir;
    sdl::OffscreenRenderer r(assets_in(dir), test_sprites());
    const Color colour{200, 30, 40};
    DisplayList list;
    engine::Canvas c(list);
    c.rect(10, 20, 50, 60, colour);
    c.rect(100, 100, 140, 130, colour, /*outline=*/true);
    r.render(list);

    struct Case {
        int x, y;
        std::uint32_t want;
    };
    // The second corner is left out: the filled box covers columns 10 to 49 and rows 20 to 59, so
    // 49,59 is coloured and 50,40 is not. The outline keeps to the same rule and lies inside its
    // box, with its last column at 139 and its last row at 129.
    for (const Case& k : std::vector<Case>{{10, 20, argb(colour)},
                                           {49, 59, argb(colour)},
                                           {30, 40, argb(colour)},
                                           {9, 40, kOpaqueBlack},
                                           {50, 40, kOpaqueBlack},
                                           {30, 60, kOpaqueBlack},
                                           {100, 115, argb(colour)},  // outline: the edges
                                           {139, 115, argb(colour)},
                                           {120, 100, argb(colour)},
                                           {120, 129, argb(colour)},
                                           {120, 115, kOpaqueBlack},  // and nothing inside
                                           {140, 115, kOpaqueBlack}}) {
        EXPECT_EQ(r.pixel(k.x, k.y), k.want) << "at " << k.x << "," << k.y;
    }
}

TEST(OffscreenRenderer, RectangleAlphaBlendsOverWhatIsBelow) {
    TempDir dir;
    sdl::OffscreenRenderer r(assets_in(dir), test_sprites());
    DisplayList list;
    engine::Canvas c(list);
    c.rect(0, 0, 100, 100, engine::kWhite);
    c.rect(0, 0, 100, 100, {0, 0, 0, 128});
    r.render(list);
    const std::uint32_t p = r.pixel(50, 50);
    // Black at alpha 128 over white leaves 255 x (255 - 128) / 255 = 127. The tolerance leaves
    // room for how the blend rounds.
    EXPECT_NEAR(red(p), 127, 2);
    EXPECT_NEAR(green(p), 127, 2);
    EXPECT_EQ(p >> 24, 0xFFu) << "the picture stays opaque";
}

TEST(OffscreenRenderer, BarFillsFromTheLeftByItsPercentInsideABorder) {
    TempDir dir;
    sdl::OffscreenRenderer r(assets_in(dir), test_sprites());
    const Color fill{220, 40, 40}, back{240, 240, 240}, border{10, 20, 30};
    struct Case {
        double percent;
        int last_filled;  // the rightmost filled column, inside the border
    };
    // The one-pixel border leaves columns 101 to 198 for the fill, 98 in all. At 50% that is 49
    // columns, ending at 149; at 25% it is 24.5, cut to 24, ending at 124. At 0% the column named
    // is 100, which is the border itself.
    for (const Case& k : std::vector<Case>{{50, 149}, {0, 100}, {100, 198}, {25, 124}}) {
        DisplayList list;
        engine::Canvas(list).bar(100, 300, 200, 320, k.percent, fill, back, border);
        r.render(list);
        SCOPED_TRACE(testing::Message() << k.percent << "%");
        if (k.percent > 0) {
            EXPECT_EQ(r.pixel(101, 310), argb(fill));
        }
        EXPECT_EQ(r.pixel(k.last_filled, 310), k.percent > 0 ? argb(fill) : argb(border));
        if (k.percent < 100) {
            EXPECT_EQ(r.pixel(k.last_filled + 1, 310), argb(back));
        }
        // The inside's top right corner shows the background until the bar is full, so a fill that
        // reaches the end early is caught here.
        EXPECT_EQ(r.pixel(198, 301), k.percent < 100 ? argb(back) : argb(fill));
        for (auto [x, y] : {std::pair{100, 310}, {199, 310}, {150, 300}, {150, 319}}) {
            EXPECT_EQ(r.pixel(x, y), argb(border)) << "border at " << x << "," << y;
        }
        EXPECT_EQ(r.pixel(200, 310), kOpaqueBlack);
        EXPECT_EQ(r.pixel(150, 320), kOpaqueBlack);
    }
}

TEST(OffscreenRenderer, EachRenderStartsFromABlackPicture) {
    TempDir dir;
    sdl::OffscreenRenderer r(assets_in(dir), test_sprites());
    DisplayList list;
    engine::Canvas(list).rect(0, 0, 360, 640, engine::kWhite);
    r.render(list);
    // An empty list has to clear the white of the render before it. A renderer that draws only
    // changes must therefore count a command that is gone as a change.
    r.render({});
    EXPECT_EQ(r.pixel(180, 320), kOpaqueBlack);
    // Outside the picture pixel() answers 0 instead of reading memory that is not there. Column
    // 360 is the first one past the right edge.
    EXPECT_EQ(r.pixel(-1, 0), 0u);
    EXPECT_EQ(r.pixel(360, 0), 0u);
}

// ---- sprites --------------------------------------------------------------------------------

TEST(OffscreenRenderer, SpriteFramesAreDrawnAtTheOriginAndWrapAround) {
    TempDir dir;
    write_strip(dir.path() / "pictures");
    sdl::OffscreenRenderer r(assets_in(dir), test_sprites());
    const std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

    r.render({sprite("strip", 0, 100, 100)});
    // The origin (10, 5) lands on the position, so the picture starts at 100 - 10 = 90 and 100 - 5
    // = 95 and covers columns 90 to 109 and rows 95 to 104. The three black checks are each one
    // pixel past an edge.
    EXPECT_EQ(r.pixel(90, 95), kRed) << "top-left corner is origin-away from the position";
    EXPECT_EQ(r.pixel(109, 104), kRed);
    EXPECT_EQ(r.pixel(89, 100), kOpaqueBlack);
    EXPECT_EQ(r.pixel(110, 100), kOpaqueBlack);
    EXPECT_EQ(r.pixel(100, 105), kOpaqueBlack);

    // With two frames, 3 and -1 both mean frame 1. The negative one is worth its own check,
    // because a plain % in C++ would give -1 and not 1.
    for (int frame : {1, 3, -1}) {
        r.render({sprite("strip", frame, 100, 100)});
        EXPECT_EQ(r.pixel(95, 100), kGreen) << "frame " << frame;
        EXPECT_EQ(r.pixel(105, 100), kBlue) << "frame " << frame;
    }
}

// "panel": two frames of 160 x 120, opaque white inside a 3-pixel rim of half-transparent
// white; frame 1 also has a see-through hole at (20, 20). Panels are copied in parts (the
// opaque inside apart from the rest), which must look exactly like one blended copy.
void write_panel(const fs::path& pictures) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 320, 120, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 128));
    // Frame 1 starts at column 160 of the file, so its inside starts at 163 and its hole, at 20
    // within the frame, at 180. SDL_FillRect replaces pixels, alpha included, and does not blend,
    // so the order of the fills makes the rim, the inside and then the hole.
    const SDL_Rect inside0{3, 3, 154, 114}, inside1{163, 3, 154, 114}, hole{180, 20, 1, 1};
    SDL_FillRect(s, &inside0, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    SDL_FillRect(s, &inside1, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    SDL_FillRect(s, &hole, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    ASSERT_EQ(IMG_SavePNG(s, (pictures / "panel.png").string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

TEST(OffscreenRenderer, PanelsBlendTheirRimAndCoverWithTheirInside) {
    TempDir dir;
    write_panel(dir.path() / "pictures");
    sdl::OffscreenRenderer r(assets_in(dir), test_sprites());
    for (int frame : {0, 1}) {
        SCOPED_TRACE(frame);
        DisplayList list;
        engine::Canvas c(list);
        c.rect(0, 0, 360, 640, {200, 0, 0});
        c.sprite("panel", frame, 100, 100);
        r.render(list);
        const std::uint32_t rim = r.pixel(101, 150);
        // White at alpha 128 over a red of 200 gives 200 + 55 x 128 / 255, about 228, and green
        // goes from 0 to 128. A rim copied as if opaque would be 255 in both.
        EXPECT_NEAR(red(rim), 228, 2) << "half white over red";
        EXPECT_NEAR(green(rim), 128, 2);
        // The panel covers columns 100 to 259 and rows 100 to 219. These points are two of its
        // corners and the innermost rim pixels on each side, such as column 102; the list after it
        // takes the inside pixels that touch them, such as column 103, so a seam between the
        // copied parts shows up on either side.
        for (auto [x, y] :
             {std::pair{100, 100}, {259, 219}, {102, 150}, {257, 150}, {180, 102}, {180, 217}}) {
            EXPECT_NEAR(green(r.pixel(x, y)), 128, 2) << "rim at " << x << "," << y;
        }
        for (auto [x, y] :
             {std::pair{103, 103}, {256, 216}, {103, 150}, {256, 103}, {121, 121}, {180, 160}}) {
            EXPECT_EQ(r.pixel(x, y), 0xFFFFFFFFu) << "inside at " << x << "," << y;
        }
        // The hole is one pixel at 20,20 of the frame, here 120,120, and must let the page's red
        // through even though it lies in the inside that is otherwise opaque. Its neighbour at
        // 121,121 was checked as white above.
        EXPECT_EQ(r.pixel(120, 120), frame == 0 ? 0xFFFFFFFFu : 0xFFC80000u) << "the hole shows the red";
        EXPECT_EQ(r.pixel(260, 150), 0xFFC80000u) << "nothing beyond the picture";
    }
}

TEST(OffscreenRenderer, SeeThroughFillsBlendOnlyInsideThePicture) {
    TempDir dir;
    sdl::OffscreenRenderer r(assets_in(dir), test_sprites());
    DisplayList list;
    engine::Canvas c(list);
    c.rect(0, 0, 360, 640, engine::kWhite);
    // Alpha 51 is a fifth, so over white red and green fall to 255 x 4 / 5 = 204, which is CC,
    // while blue stays at FF. The box must be cut to the picture's columns 0 to 359 and rows 0 to
    // 19.
    c.rect(-50, -50, 900, 20, {0, 0, 255, 51});  // off three edges of the screen
    c.rect(100, 300, 200, 400, {0, 0, 0, 0});
    r.render(list);
    EXPECT_EQ(r.pixel(0, 0), 0xFFCCCCFFu);
    EXPECT_EQ(r.pixel(359, 19), 0xFFCCCCFFu);
    EXPECT_EQ(r.pixel(359, 20), 0xFFFFFFFFu);
    EXPECT_EQ(r.pixel(150, 350), 0xFFFFFFFFu) << "alpha 0 changes nothing";
}

TEST(OffscreenRenderer, SpriteAngleTurnsCounterClockwiseAroundTheOrigin) {
    TempDir dir;
    write_strip(dir.path() / "pictures");
    sdl::OffscreenRenderer r(assets_in(dir), test_sprites());
    // Frame 1 is green left of the origin, blue right of it; a quarter turn counter-clockwise
    // on a screen whose y grows downwards brings the right half to the top.
    r.render({sprite("strip", 1, 200, 200, 90)});
    // Turned a quarter, the 20 x 10 frame is 10 wide and 20 high, so it reaches ten rows above and
    // below 200 but only five columns to each side. Rows 193 and 206 lie well within the two
    // halves, away from the seam and the ends where rounding might move a pixel.
    EXPECT_EQ(r.pixel(200, 193), 0xFF0000FFu);
    EXPECT_EQ(r.pixel(200, 206), 0xFF00FF00u);
    EXPECT_EQ(r.pixel(190, 200), kOpaqueBlack) << "no longer wide";

    r.render({sprite("strip", 1, 200, 200, -90)});
    EXPECT_EQ(r.pixel(200, 193), 0xFF00FF00u);
    EXPECT_EQ(r.pixel(200, 206), 0xFF0000FFu);

    // Turned copies are kept: a whole turn later, the same angle, and another frame's turn.
    r.render({sprite("strip", 1, 200, 200, 450)});
    EXPECT_EQ(r.pixel(200, 193), 0xFF0000FFu);
    r.render({sprite("strip", 0, 200, 200, 90)});
    EXPECT_EQ(r.pixel(200, 193), 0xFFFF0000u) << "frame 0 turned, not frame 1's copy";
    EXPECT_EQ(r.pixel(200, 206), 0xFFFF0000u);
}

TEST(OffscreenRenderer, MissingPicturesDrawAPlaceholderAndUnknownSpritesNothing) {
    TempDir dir;
    sdl::OffscreenRenderer r(assets_in(dir), test_sprites());
    DisplayList list;
    list.push_back(sprite("ghost", 0, 50, 60));      // in the manifest, no picture
    list.push_back(sprite("nowhere", 0, 200, 200));  // not even in the manifest
    list.push_back(sprite("strip", 0, 200, 300));    // picture missing in this folder too
    r.render(list);
    r.render(list);  // and again, once the misses are known

    // The placeholder has the size and origin the manifest gives: the ghost's 30 x 20 at 50,60
    // ends at 79,79, and the strip's corner is at 200 - 10, 300 - 5. A name the manifest does not
    // hold has no size to outline, so nothing is drawn for it.
    EXPECT_EQ(r.pixel(50, 60), 0xFFFF00FFu) << "outlined in magenta";
    EXPECT_EQ(r.pixel(79, 79), 0xFFFF00FFu);
    const std::uint32_t inside = r.pixel(65, 70);
    EXPECT_GT(red(inside), 0);
    EXPECT_EQ(green(inside), 0);
    EXPECT_EQ(r.pixel(80, 70), kOpaqueBlack);
    EXPECT_EQ(r.pixel(200, 200), kOpaqueBlack);
    EXPECT_EQ(r.pixel(190, 295), 0xFFFF00FFu);
}

// ---- text -----------------------------------------------------------------------------------

TEST(OffscreenRenderer, FontIsFound) {
    TempDir dir;
    sdl::OffscreenRenderer r(assets_in(dir), test_sprites());
    // An empty problem() means the renderer has its font. If this fails, look here first: the
    // other text tests would then fail for want of any ink.
    EXPECT_EQ(r.problem(), "");
}

TEST(OffscreenRenderer, TextIsCentredOnItsLineAndAlignedOnItsAnchor) {
    TempDir dir;
    sdl::OffscreenRenderer r(assets_in(dir), test_sprites());
    struct Case {
        engine::Align align;
        const char* name;
    };
    for (const Case& k : std::vector<Case>{{engine::Align::Left, "left"},
                                           {engine::Align::Centre, "centre"},
                                           {engine::Align::Right, "right"}}) {
        SCOPED_TRACE(k.name);
        r.render(on_white("감자농장 12 층", 180, 320, k.align));
        // Counting ink twice, over the whole picture and over a band around the anchor, shows with
        // one comparison that no ink lies outside the band. The position checks can then use the
        // band alone.
        const Ink all = ink(r, 0, 0, 360, 640);
        const Ink near = ink(r, 60, 300, 300, 340);
        ASSERT_GT(near.count, 50) << "Korean text draws";
        EXPECT_EQ(all.count, near.count) << "nothing far from the anchor";
        EXPECT_NEAR((near.top + near.bottom) / 2.0, 320, 3);
        const int width = near.right - near.left;
        EXPECT_GT(width, 60);
        switch (k.align) {
            // The three pixels allowed are for the blank space a glyph carries at its sides: the
            // anchor fixes the text's advance box, and the ink begins a little inside it.
            case engine::Align::Left: EXPECT_NEAR(near.left, 180, 3); break;
            case engine::Align::Centre: EXPECT_NEAR((near.left + near.right) / 2.0, 180, 3); break;
            case engine::Align::Right: EXPECT_NEAR(near.right, 180, 3); break;
        }
    }
}

TEST(OffscreenRenderer, LinesOfTextStackEvenlyAroundTheAnchor) {
    TempDir dir;
    sdl::OffscreenRenderer r(assets_in(dir), test_sprites());
    r.render(on_white("가\n가\n가", 180, 320, engine::Align::Centre));
    const Ink all = ink(r, 0, 0, 360, 640);
    ASSERT_GT(all.count, 0);
    // Three runs of inked rows, one per line.
    std::vector<std::pair<int, int>> runs;
    // Rows with ink that follow each other are joined into one run, and a blank row ends it. This
    // needs a glyph with no blank row inside: the long upright stroke of this one spans its
    // height, so each line of text makes exactly one run.
    for (int y = 0; y < 640; ++y) {
        if (all.rows[y] == 0) continue;
        if (!runs.empty() && runs.back().second == y - 1) {
            runs.back().second = y;
        } else {
            runs.push_back({y, y});
        }
    }
    ASSERT_EQ(runs.size(), 3u);
    const double mid0 = (runs[0].first + runs[0].second) / 2.0;
    const double mid1 = (runs[1].first + runs[1].second) / 2.0;
    const double mid2 = (runs[2].first + runs[2].second) / 2.0;
    EXPECT_NEAR(mid1, 320, 3) << "the middle line sits on the anchor";
    EXPECT_NEAR(mid1 - mid0, mid2 - mid1, 1);
    // Lines nearer than the font's size would run into each other, and twice the size would look
    // like a blank line between them.
    EXPECT_GT(mid1 - mid0, sdl::TextCache::kFontSize);
    EXPECT_LT(mid1 - mid0, 2 * sdl::TextCache::kFontSize);
    // Left and right edges that lie evenly about 180 add up to 360. Comparing the sum avoids
    // halving it, so the tolerance here is 1.5 pixels of the centre.
    EXPECT_NEAR(all.left + all.right, 2 * 180, 3) << "every line centred on x";
}

// The core fits texts by the font's advances: the window's font must draw them that wide.
TEST(OffscreenRenderer, TextIsAsWideAsTheCoreMeasuresIt) {
    TempDir dir;
    sdl::OffscreenRenderer r(assets_in(dir), test_sprites());
    for (const char* text :
         {"99999만", "1.7e308/1.7e308", "23634192/23634192", "감자농장 12345 층", "MAX", "time error"}) {
        SCOPED_TRACE(text);
        // Starts near the left edge so that the long texts have room: ink cut off at the picture's
        // side would measure too narrow.
        r.render(on_white(text, 20, 320, engine::Align::Left));
        const Ink all = ink(r, 0, 0, 360, 640);
        const double model = engine::text_width(text);
        // Ink starts a little after the first advance begins and ends a little before the last
        // one does.
        EXPECT_LE(all.right - all.left + 1, model + 1);
        EXPECT_GE(all.right - all.left + 1, model - 6);
    }
}

TEST(OffscreenRenderer, FittedTextIsDrawnSmallerInsideItsBoxOnTheSameAnchor) {
    TempDir dir;
    sdl::OffscreenRenderer r(assets_in(dir), test_sprites());
    const std::string text = "1234567890123456";
    const double room = 60;
    // Makes sure that fitting really has to shrink the text, to less than half. The limit on the
    // ink's height at the end of the loop rests on this.
    ASSERT_GT(engine::text_width(text), 2 * room);
    struct Case {
        engine::Align align;
        // Where 60 pixels of room begin for an anchor at 180: at the anchor itself for left, 180 -
        // 30 = 150 for centre and 180 - 60 = 120 for right.
        double box_left;
    } cases[] = {{engine::Align::Left, 180}, {engine::Align::Centre, 150}, {engine::Align::Right, 120}};
    for (const Case& c : cases) {
        DisplayList list;
        engine::Canvas canvas(list);
        canvas.rect(0, 0, 360, 640, engine::kWhite);
        canvas.fitted_text(text, 180, 320, room, c.align);
        r.render(list);
        const Ink all = ink(r, 0, 0, 360, 640);
        ASSERT_GT(all.count, 0);
        EXPECT_GE(all.left, c.box_left - 1);
        EXPECT_LE(all.right, c.box_left + room + 1);
        EXPECT_GE(all.right - all.left, room - 8) << "uses its room";
        EXPECT_NEAR((all.top + all.bottom) / 2.0, 320, 2) << "on its line";
        EXPECT_LT(all.bottom - all.top, 9) << "smaller in height too";
    }
}

TEST(OffscreenRenderer, TextTakesItsColourAndAlpha) {
    TempDir dir;
    sdl::OffscreenRenderer r(assets_in(dir), test_sprites());
    DisplayList list;
    engine::Canvas c(list);
    // Solid squares, because the middle of a filled glyph carries the text's exact colour, while
    // thin strokes would be mostly blended edge pixels. Green 200 is C8 in the check below.
    c.text("■■■■", 180, 320, engine::Align::Centre, {0, 200, 0});
    c.text("■■■■", 180, 400, engine::Align::Centre, {0, 200, 0, 0});
    r.render(list);
    int greenish = 0;
    for (int x = 140; x < 220; ++x) greenish += r.pixel(x, 320) == 0xFF00C800u;
    EXPECT_GT(greenish, 10);
    // ASSERT and not EXPECT, so that one visible pixel ends the test instead of giving up to
    // eighty failures.
    for (int x = 140; x < 220; ++x) ASSERT_EQ(r.pixel(x, 400), kOpaqueBlack) << "alpha 0 is unseen";
}

TEST(OffscreenRenderer, SavesWhatItDrewAsPng) {
    TempDir dir;
    sdl::OffscreenRenderer r(assets_in(dir), test_sprites());
    DisplayList list;
    engine::Canvas(list).rect(10, 10, 20, 20, {1, 2, 3});
    r.render(list);
    std::string error;
    const fs::path file = dir.path() / "shot.png";
    ASSERT_TRUE(r.save_png(file, error)) << error;
    SDL_Surface* back = IMG_Load(file.string().c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 360);
    EXPECT_EQ(back->h, 640);
    // IMG_Load picks the surface's format to suit the file, so the picture is converted before a
    // pixel is read as a 32-bit ARGB value.
    SDL_Surface* argb_back = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(argb_back, nullptr);
    // The pitch is in bytes, so the row is found on a byte pointer and only then read as pixels.
    // Pixel 15,15 lies inside the box, which covers 10 to 19 both ways.
    const auto* row = static_cast<const std::uint8_t*>(argb_back->pixels) + 15 * argb_back->pitch;
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(row)[15], 0xFF010203u);
    SDL_FreeSurface(argb_back);
    SDL_FreeSurface(back);

    // A missing folder has to be reported through the return value and the reason, and is not
    // created on the way.
    EXPECT_FALSE(r.save_png(dir.path() / "no such folder" / "shot.png", error));
    EXPECT_NE(error, "");
}

// ---- the text cache -------------------------------------------------------------------------

class TextCacheTest : public testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        // The software renderer draws into the surface, so the cache gets real textures with no
        // window or video driver. If this fails, the ASSERT keeps the test's body from running.
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
    }
    // The renderer goes before the surface it draws into. gtest calls this even after SetUp
    // failed, hence the null checks. A test's cache is a local of its body, so it is gone before
    // its renderer is.
    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(TextCacheTest, ALineIsRasterisedOncePerColour) {
    sdl::TextCache cache(renderer_, sdl::built_assets().font);
    ASSERT_TRUE(cache.has_font()) << cache.error();
    const sdl::TextLine first = cache.line("감자", engine::kBlack);
    ASSERT_NE(first.texture, nullptr);
    EXPECT_GT(first.width, 0);
    EXPECT_EQ(first.height, cache.font_height());
    // The same texture pointer means the line was found again and not drawn anew. Alpha is not
    // part of what a line is looked up by, so a text fading out costs no new texture per step.
    EXPECT_EQ(cache.line("감자", engine::kBlack).texture, first.texture);
    EXPECT_EQ(cache.line("감자", {0, 0, 0, 100}).texture, first.texture) << "alpha is applied later";
    EXPECT_EQ(cache.rasterised(), 1u);
    EXPECT_NE(cache.line("감자", engine::kWhite).texture, first.texture);
    EXPECT_EQ(cache.rasterised(), 2u);
    // Empty text has nothing to rasterise: it gives a null texture, which callers must expect, and
    // takes no place in the cache, so the size stays at the two colours.
    EXPECT_EQ(cache.line("", engine::kBlack).texture, nullptr);
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(TextCacheTest, ChangingTextEvictsTheLeastRecentlyUsed) {
    sdl::TextCache cache(renderer_, sdl::built_assets().font);
    ASSERT_TRUE(cache.has_font()) << cache.error();
    cache.line("label", engine::kBlack);
    // With the label, 101 lines more than fit. The label is asked for again at i = 0, 100, 200 and
    // so on, which keeps it among the recently used as long as the capacity is well above 100.
    const std::size_t n = sdl::TextCache::kCapacity + 100;
    for (std::size_t i = 0; i < n; ++i) {
        cache.line(std::to_string(i), engine::kBlack);
        if (i % 100 == 0) cache.line("label", engine::kBlack);  // drawn every so often
    }
    EXPECT_EQ(cache.size(), sdl::TextCache::kCapacity);
    // One for the label and one for each number: had the label been evicted even once, the count
    // would be higher. Asking for "0" again then adds one, as it was the least recently used
    // number and has gone.
    EXPECT_EQ(cache.rasterised(), 1 + n) << "a line in use stays, however much else comes";
    cache.line("0", engine::kBlack);
    EXPECT_EQ(cache.rasterised(), 2 + n) << "the oldest went";
}

// At 3x a line holds nine times the pixels: the cache's pixels stay within its budget there
// too, long before it holds kCapacity lines.
TEST_F(TextCacheTest, LinesAtAScaleStayWithinABudgetOfPixels) {
    sdl::TextCache cache(renderer_, sdl::built_assets().font);
    ASSERT_TRUE(cache.has_font()) << cache.error();
    cache.set_scale(3);
    // The budget grows with the scale, but a line's pixels grow with its square: three times the
    // budget against nine times the pixels, so about a third as many lines fit as at 1x.
    const std::size_t budget = sdl::TextCache::kBudgetAt1x * 3;
    for (int i = 0; i < static_cast<int>(sdl::TextCache::kCapacity); ++i) {
        // The number makes every text different, so each call adds a line and puts the budget
        // under pressure. It is checked after every call, since going over it for one line would
        // be missed at the end.
        ASSERT_NE(cache.line("감자 " + std::to_string(i * 7919), engine::kBlack).texture, nullptr);
        EXPECT_LE(cache.bytes(), budget);
    }
    EXPECT_LT(cache.size(), sdl::TextCache::kCapacity);
}

TEST_F(TextCacheTest, AScaleRasterisesAtThatManyDevicePixels) {
    sdl::TextCache cache(renderer_, sdl::built_assets().font);
    ASSERT_TRUE(cache.has_font()) << cache.error();
    const int one = cache.line("가", engine::kBlack).height;
    cache.set_scale(2);
    // Lines rasterised for the old scale have the wrong size, so a change of scale empties the
    // cache. A height kept from the first line would otherwise be returned here.
    EXPECT_EQ(cache.size(), 0u);
    const int two = cache.line("가", engine::kBlack).height;
    EXPECT_NEAR(two, 2 * one, 2);
}

TEST_F(TextCacheTest, NoFontMeansNoTextAndAReason) {
    // A missing font must not stop the program: the cache can still be built and asked for lines,
    // and each request gives a null texture, as empty text does.
    sdl::TextCache cache(renderer_, "no such font.ttf");
    EXPECT_FALSE(cache.has_font());
    EXPECT_NE(cache.error(), "");
    EXPECT_EQ(cache.line("감자", engine::kBlack).texture, nullptr);
}

// ---- sound ----------------------------------------------------------------------------------

// A second of quiet, 16-bit mono at 22050 Hz.
void write_wav(const fs::path& file) {
    const std::uint32_t rate = 22050, samples = rate, bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // Writes the number's bytes as they lie in memory. The header's fields are little-endian, so
    // this relies on a machine that is too.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // What follows the first 8 bytes: 4 for the word WAVE, 8 + 16 for the format part, 8 for the
    // data part's heading, together 36, and then 44100 bytes of samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    const std::vector<char> silence(bytes, 0);
    out.write(silence.data(), bytes);
}

class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        // No sound card needed: SDL's dummy device mixes into nothing at real speed.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        // Each cue lasts a second and the dummy device plays at real speed, so a cue started in a
        // test is still playing when the test counts channels right after. A much shorter file
        // could end before the check.
        for (const char* cue : {"sd_bgm1", "sd_bgm2", "sd_pick", "sd_peck"}) {
            write_wav(dir_.path() / "sounds" / (std::string(cue) + ".wav"));
        }
    }
    using Kind = engine::SoundCommand::Kind;
    TempDir dir_;
};

TEST_F(AudioTest, MusicLoopsUntilStoppedByName) {
    sdl::Audio audio(dir_.path() / "sounds", /*mute=*/false);
    ASSERT_TRUE(audio.active()) << audio.error();
    // The commands run in order, and stopping a tune that is not playing must do no harm to the
    // one started after it.
    audio.execute({{Kind::Stop, "sd_bgm2"}, {Kind::Loop, "sd_bgm1"}});
    EXPECT_TRUE(Mix_PlayingMusic());
    audio.execute({{Kind::Stop, "sd_bgm2"}});
    EXPECT_TRUE(Mix_PlayingMusic()) << "stopping another tune leaves this one";
    audio.execute({{Kind::Stop, "sd_bgm1"}});
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(AudioTest, CuesPlayOnChannelsAndStopByName) {
    sdl::Audio audio(dir_.path() / "sounds", /*mute=*/false);
    ASSERT_TRUE(audio.active()) << audio.error();
    // Eight more plays than there are channels, to fill the mixer. The parentheses matter: they
    // ask for that many copies of one command, where braces would make a list of the two items.
    engine::SoundList burst(sdl::Audio::kChannels + 8, {Kind::Play, "sd_pick"});
    burst.push_back({Kind::Play, "sd_no_such_cue"});
    burst.push_back({Kind::Play, "sd_peck"});
    audio.execute(burst);
    // Every channel is busy and none more; the cue without a file was passed over without taking
    // one. Once the picks are stopped a single channel is left playing, which shows that the last
    // cue took its place from one of them.
    EXPECT_EQ(Mix_Playing(-1), sdl::Audio::kChannels);
    EXPECT_FALSE(Mix_PlayingMusic());
    audio.execute({{Kind::Stop, "sd_pick"}});
    EXPECT_EQ(Mix_Playing(-1), 1) << "the newest cue found room in a full mixer";
    audio.execute({{Kind::Stop, "sd_peck"}});
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioTest, MutedOpensNothing) {
    sdl::Audio audio(dir_.path() / "sounds", /*mute=*/true);
    EXPECT_FALSE(audio.active());
    audio.execute({{Kind::Loop, "sd_bgm1"}, {Kind::Play, "sd_pick"}});
    // Asks SDL itself whether the audio subsystem is up. When the sound tests share a process,
    // this also needs each earlier Audio to have closed it on its way out.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// ---- input ----------------------------------------------------------------------------------

SDL_Event mouse_up(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    // Zeroed first, so fields not set here hold no leftovers. The default 0 for which stands for
    // an ordinary mouse; SDL_TOUCH_MOUSEID marks a click that SDL made up from a touch.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels. Taken over the
// 360 x 640 picture, 0.5 and 0.25 are 180 and 160.
SDL_Event finger_up(float x, float y) {
    SDL_Event e{};
    e.type = SDL_FINGERUP;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
}

SDL_Event of_type(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(Translate, SdlEventsBecomeTheGamesInput) {
    using engine::InputEvent;
    const InputEvent back = InputEvent::key_press(engine::kBackKey);
    struct Case {
        const char* what;
        SDL_Event event;
        std::optional<InputEvent> want;
    };
    // The picture takes x from 0 to 359 and y from 0 to 639; beyond that are the black bars, which
    // give no input. A touch reaches the game as a finger event, so the click made from it has to
    // be dropped or one tap would count twice. A finger at exactly 0 or 1 is taken as held at the
    // picture's edge by the bar, though a click at 0 is good.
    const std::vector<Case> cases = {
        {"left click", mouse_up(120, 450), InputEvent::release(120, 450)},
        {"click at the corner", mouse_up(0, 0), InputEvent::release(0, 0)},
        {"click at the far corner", mouse_up(359, 639), InputEvent::release(359, 639)},
        {"right click", mouse_up(120, 450, SDL_BUTTON_RIGHT), std::nullopt},
        {"click in the left bar", mouse_up(-3, 300), std::nullopt},
        {"click in the right bar", mouse_up(360, 300), std::nullopt},
        {"click in the bottom bar", mouse_up(100, 640), std::nullopt},
        {"click made from a touch", mouse_up(120, 450, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), std::nullopt},
        {"finger", finger_up(0.5f, 0.25f), InputEvent::release(180, 160)},
        {"finger pinned to the left bar", finger_up(0.0f, 0.5f), std::nullopt},
        {"finger pinned to the bottom bar", finger_up(0.5f, 1.0f), std::nullopt},
        {"Backspace", key(SDL_KEYDOWN, SDLK_BACKSPACE), back},
        {"the device's back key", key(SDL_KEYDOWN, SDLK_AC_BACK), back},
        {"Backspace held down", key(SDL_KEYDOWN, SDLK_BACKSPACE, true), std::nullopt},
        {"Backspace let go", key(SDL_KEYUP, SDLK_BACKSPACE), std::nullopt},
        {"another key", key(SDL_KEYDOWN, SDLK_ESCAPE), std::nullopt},
        {"window closed", of_type(SDL_QUIT), back},
        {"mouse pressed", of_type(SDL_MOUSEBUTTONDOWN), std::nullopt},
        {"finger down", of_type(SDL_FINGERDOWN), std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto got = sdl::translate(k.event);
        ASSERT_EQ(got.has_value(), k.want.has_value());
        // Both are empty here, since the line before has compared them. Reading through an empty
        // optional would be undefined.
        if (!got) continue;
        EXPECT_EQ(got->kind, k.want->kind);
        EXPECT_DOUBLE_EQ(got->x, k.want->x);
        EXPECT_DOUBLE_EQ(got->y, k.want->y);
        EXPECT_EQ(got->key, k.want->key);
    }
}

// ---- the window ---------------------------------------------------------------------------

// Runs inside the window's game: sends itself SDL events and writes down what comes back.
class WindowProbe : public state::Kind {
public:
    WindowProbe() : Kind("probe") {}
    int frames = 0;
    int key_frame = 0;
    std::vector<std::string> log;

    void on_step() override {
        ++frames;
        // Raises a sound on every step, so that the test can see afterwards that none is left
        // waiting.
        world().play("sd_pick");
        // The click and the closing are pushed some frames apart, so they arrive in different
        // frames and in a known order.
        if (frames == 3) {
            SDL_Event click{};
            click.type = SDL_MOUSEBUTTONUP;
            click.button.button = SDL_BUTTON_LEFT;
            click.button.windowID = window_id();
            click.button.x = 100;
            click.button.y = 200;
            SDL_PushEvent(&click);
        }
        if (frames == 6) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        if (frames == 100) game().end_game();  // a safety net: the test failed by now
    }
    void on_release(double x, double y) override {
        // The game passes positions as double. They are cut to whole numbers so that the log can
        // be compared as plain text.
        log.push_back("release " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    void on_key(int code) override {
        log.push_back("key " + std::to_string(code));
        // The key comes in before the step of the frame it belongs to, so frames still holds the
        // count of the frame before. That frame's own step still runs and must be the last: the
        // test compares the two numbers.
        key_frame = frames + 1;  // input comes before the step
        game().end_game();
    }
    void on_draw(engine::Canvas& c) override {
        c.rect(0, 0, 360, 640, {40, 90, 40});
        c.text("감자", 180, 320, engine::Align::Centre);
    }

private:
    static Uint32 window_id() {
        // An offscreen window may have neither focus. Then 1 is used, the first id SDL gives out.
        SDL_Window* w = SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GetKeyboardFocus();
        return w ? SDL_GetWindowID(w) : 1;
    }
};

// A game for a real window nobody sees: SDL's offscreen video driver, all drawn in software,
// so that no OpenGL library is loaded (its leaks would fail a sanitised run).
struct OffscreenWindowGame {
    // SDL reads these hints when it starts video and makes a renderer, so the struct has to exist
    // before run_window is called.
    OffscreenWindowGame() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    TempDir dir;
    // The session is built on the random source, the clock and the store, so they are declared
    // before it and outlive it. The reference to the game comes last because it is taken from the
    // session.
    engine::SeededRandom random{1};
    engine::FrameClock clock{{2026, 1, 1, 0, 0, 0}};
    engine::MemorySaveStore save;
    // Not started: each test puts in the probe it drives.
    app::Session session{{random, clock, save}, std::cerr};
    state::Game& game = session.game();
};

TEST(RunWindow, RunsFramesWithTheInputUntilTheGameAsksToEnd) {
    OffscreenWindowGame w;
    auto& dir = w.dir;
    auto& game = w.game;
    // The reference is read after the window has closed, which works because the game, and the
    // probe in it, belong to w and not to run_window.
    auto& probe = game.create<WindowProbe>(0, 0, 0);
    game.loop("sd_bgm1");  // raised before the first frame, with no such cue on disk

    sdl::WindowOptions options;
    options.mute = true;
    options.place = sdl::WindowPlace{360, 640, {}, {}};  // 1:1, so the click lands where it was sent
    ASSERT_EQ(sdl::run_window(w.session, assets_in(dir), options), 0);
    // A late frame may run two at once, so which frame gets an event is not pinned here.
    EXPECT_EQ(probe.log, (std::vector<std::string>{"release 100,200", "key 8"}))
        << "closing the window is the back key";
    // Compares with the frame the key came in on: one more would mean a frame ran after
    // end_game(), one less that the key's own frame was dropped.
    EXPECT_EQ(probe.frames, probe.key_frame) << "no frame runs after the game asked to end";
    EXPECT_TRUE(game.pending_sounds().empty()) << "every frame's sounds were taken";
}

}  // namespace

namespace {

// Moves until frame 10, then stands still; hides the window on frame 6 and shows it again on
// frame 10; ends the game on frame 14.
class SleepProbe : public state::Kind {
public:
    SleepProbe() : Kind("sleeper") {}
    int frames = 0;
    void on_step() override {
        ++frames;
        SDL_Window* window = nullptr;
        // The front end does not hand its window to the game, so the probe tries the low ids until
        // SDL knows one. Nothing is hidden or shown if none is found.
        for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
        if (frames == 6 && window) SDL_HideWindow(window);
        if (frames == 10 && window) SDL_ShowWindow(window);
        if (frames == 14) game().end_game();
    }
    // The box moves five pixels a frame up to frame 10, so frames 7 to 10 each have something new
    // to draw and only the hidden window can keep them from it. From frame 11 the picture no
    // longer changes.
    void on_draw(engine::Canvas& c) override { c.rect(std::min(frames, 10) * 5, 0, 100, 100, {200, 0, 0}); }
};

TEST(RunWindow, DrawsOnlyWhatChangedAndNothingWhileHidden) {
    OffscreenWindowGame w;
    auto& dir = w.dir;
    auto& game = w.game;
    game.create<SleepProbe>(0, 0, 0);
    sdl::WindowOptions options;
    options.mute = true;
    options.frame_log = dir.path() / "frames.txt";
    ASSERT_EQ(sdl::run_window(w.session, assets_in(dir), options), 0);

    std::ifstream in(*options.frame_log);
    std::map<int, int> shown;  // frame -> 1 when it was drawn and presented
    for (std::string line; std::getline(in, line);) {
        // Lines with # are not frames. Of the four columns read, only the frame's number and
        // whether it was drawn are used; the two times are read to get past them.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        int frame = 0, drawn = 0;
        double at = 0, delta = 0;
        words >> frame >> at >> delta >> drawn;
        shown[frame] = drawn;
    }
    // Checked before the lookups below, because operator[] on a map makes a missing entry of 0,
    // and a frame that was never logged would pass for one that was not drawn.
    ASSERT_EQ(shown.size(), 14u);
    EXPECT_EQ(shown[1], 1) << "the first frame is drawn";
    for (int f = 7; f <= 10; ++f)
        EXPECT_EQ(shown[f], 0) << "frame " << f << " moved, but the window is hidden";
    // The window is shown during frame 10's step, but the front end may notice it for frame 11 or
    // 12, so the sum is checked: one drawing, in either of them.
    EXPECT_EQ(shown[11] + shown[12], 1) << "shown again: drawn once, though nothing moves any more";
    EXPECT_EQ(shown[13] + shown[14], 0) << "standing still: nothing to draw";
}

}  // namespace

namespace {

// Drawing only what changed must give the very picture drawing everything gives, frame after
// frame of real play: pickups flying, tabs and draws opening, numbers changing.
TEST(OffscreenRenderer, DrawingWhatChangedGivesTheWholePicture) {
    // The seed and the clock's start are fixed, so every run plays the same 900 frames and a
    // difference comes back at the same frame and pixel.
    engine::SeededRandom random(3);
    engine::FrameClock clock({2026, 12, 22, 12, 0, 0});
    engine::MemorySaveStore save;
    app::Session session({random, clock, save}, std::cerr);
    state::Game& game = session.game();
    for (int t = 1; t <= 8; ++t) game.st.aniget[t] = 1;
    game.st.ruby = 100000;
    session.start();
    // Two renderers, each with a picture of its own: one carries its picture over from frame to
    // frame, the other draws from nothing each time it is asked.
    sdl::OffscreenRenderer changes(sdl::built_assets()), whole(sdl::built_assets());
    const std::vector<std::pair<int, std::pair<double, double>>> taps = {
        {30, {180, 320}},  {60, {105, 595}},  {90, {260, 510}},  {100, {125, 370}}, {330, {125, 370}},
        {560, {180, 60}},  {600, {30, 595}},  {640, {180, 225}}, {700, {180, 400}}, {760, {255, 595}},
        {800, {180, 225}}, {850, {180, 500}}, {880, {30, 595}}};
    int checked = 0, differing = 0;
    std::size_t next = 0;
    for (int frame = 1; frame <= 900; ++frame) {
        std::vector<engine::InputEvent> input;
        // The taps must be in order of frame, each on a frame of its own: only the next one is
        // looked at, so one listed too late would never match and would hold back all those after
        // it.
        if (next < taps.size() && taps[next].first == frame) {
            input.push_back(engine::InputEvent::release(taps[next].second.first, taps[next].second.second));
            ++next;
        }
        session.frame(input);
        // Must see every frame, also those not compared: what it draws is the difference from the
        // picture it made before, so it stands ahead of the skip.
        changes.render(game.display());
        if (frame % 3 != 0) continue;  // every third picture is compared whole
        whole.render_whole(game.display());
        ++checked;
        for (int y = 0; y < sdl::kScreenHeight; ++y) {
            for (int x = 0; x < sdl::kScreenWidth; ++x) {
                if (changes.pixel(x, y) != whole.pixel(x, y)) {
                    ADD_FAILURE() << "frame " << frame << " differs at " << x << "," << y;
                    ++differing;
                    // Ends the outer loop as well, so a bad frame gives one failure and not one
                    // per pixel.
                    y = sdl::kScreenHeight;
                    break;
                }
            }
        }
        // Gives up after four bad frames. The count below then fails too, as it is 900 / 3 = 300
        // only for a full run.
        if (differing > 3) break;
    }
    EXPECT_EQ(checked, 300);
}

}  // namespace

namespace {

// Draws a busy picture that moves until frame 40 and then holds still; asks for a screenshot
// (F12) on frame 45 and ends on frame 60.
class ShotProbe : public state::Kind {
public:
    ShotProbe() : Kind("shot") {}
    int frames = 0;
    void on_step() override {
        ++frames;
        // Five frames after the last movement, so the screenshot shows what the window kept from
        // earlier drawing and not a picture drawn fresh for that frame.
        if (frames == 45) {
            SDL_Event f12{};
            f12.type = SDL_KEYDOWN;
            f12.key.keysym.sym = SDLK_F12;
            SDL_PushEvent(&f12);
        }
        if (frames == 60) game().end_game();
    }
    void on_draw(engine::Canvas& c) override {
        // Holds every moving part at its place from frame 40 on. The test relies on this: it
        // compares the shot of about frame 45 with the list left by the last frame.
        const int t = std::min(frames, 40);
        c.sprite("s_potatoback", 0, 0, 0);
        for (int i = 0; i < 6; ++i)
            c.sprite("s_potatopic", 0, 40 + i * 50 + t % 3 * 40, 150 + t % 4 * 60,
                     (i + t) * 90);  // turned exactly
        c.text("감자 " + std::to_string(t), 180, 400 - t % 5 * 30, engine::Align::Centre, {20, 20, 120});
        c.bar(60, 480, 300, 500, t * 2.5, {200, 30, 30});
        // From frame 21 a half-clear black covers everything. Whatever moves under it has to be
        // drawn again together with the dim, and blending the dim twice over the same pixels would
        // come out too dark.
        if (t > 20) c.rect(0, 0, 360, 640, {0, 0, 0, 110});
    }
};

// What the window shows, read back by its screenshot, is the picture the offscreen renderer
// draws whole from the same list: drawing only changes into the kept canvas loses nothing.
TEST(RunWindow, TheWindowShowsTheWholePictureThoughItDrawsOnlyChanges) {
    OffscreenWindowGame w;
    auto& dir = w.dir;
    auto& game = w.game;
    game.create<ShotProbe>(0, 0, 0);
    sdl::WindowOptions options;
    options.mute = true;
    options.place = sdl::WindowPlace{360, 640, {}, {}};
    options.screenshots = dir.path() / "shots";
    ASSERT_EQ(sdl::run_window(w.session, sdl::built_assets(), options), 0);

    // Stops here if no screenshot was taken, since a directory_iterator on a missing folder
    // throws.
    ASSERT_TRUE(fs::exists(options.screenshots));
    std::vector<fs::path> shots(fs::directory_iterator(options.screenshots), fs::directory_iterator{});
    ASSERT_EQ(shots.size(), 1u);
    SDL_Surface* loaded = IMG_Load(shots.front().string().c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->w, 360);
    ASSERT_EQ(shot->h, 640);

    sdl::OffscreenRenderer whole(sdl::built_assets());
    // The display still holds the last frame's list after the window has closed. The probe has
    // stood still since frame 40, so it is the same picture the shot was taken of.
    whole.render_whole(game.display());
    int off = 0;
    for (int y = 0; y < 640 && off < 5; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch);
        for (int x = 0; x < 360; ++x) {
            const std::uint32_t a = row[x], b = whole.pixel(x, y);
            // The dim is blended by SDL in the window and by the game offscreen: a unit apart.
            if (std::abs(red(a) - red(b)) > 2 || std::abs(green(a) - green(b)) > 2 ||
                std::abs(blue(a) - blue(b)) > 2) {
                ADD_FAILURE() << "at " << x << "," << y << std::hex << ": window " << a << ", whole " << b;
                if (++off >= 5) break;
            }
        }
    }
    SDL_FreeSurface(shot);
}

}  // namespace

namespace {

// The picture in a screenshot file, as ARGB8888; nullptr when it cannot be read.
SDL_Surface* load_shot(const fs::path& folder) {
    // A missing folder, no file and several files all give nullptr as well, so a caller that gets
    // a surface also knows that exactly one shot was taken. The caller frees it.
    if (!fs::exists(folder)) return nullptr;
    std::vector<fs::path> shots(fs::directory_iterator(folder), fs::directory_iterator{});
    if (shots.size() != 1) return nullptr;
    SDL_Surface* loaded = IMG_Load(shots.front().string().c_str());
    if (!loaded) return nullptr;
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return shot;
}

// For surfaces with 32 bits a pixel only, and without a check of the bounds. The pitch is in
// bytes, so the row is stepped to before the cast to pixels.
std::uint32_t at(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                  y * s->pitch)[x];
}

// Larger changes the scale, from 1 to 2. WiderSameScale keeps it at 1, because the height still
// limits it, and only the bars grow; a front end that redrew on a new scale alone would miss it.
// Fullscreen takes the size of the display.
enum class Resize { Larger, WiderSameScale, Fullscreen };

// Moves until frame 8 and then holds still; changes the window on frame 10, puts up the M
// sign on frame 14 and asks for a screenshot on frame 16; ends on frame 22. With nothing
// moving after the change, only a whole redraw puts the picture in the changed window.
class ResizeProbe : public state::Kind {
public:
    explicit ResizeProbe(Resize how) : Kind("resize"), how_(how) {}
    int frames = 0;
    void on_step() override {
        ++frames;
        SDL_Window* window = nullptr;
        for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
        if (frames == 10 && window) {
            switch (how_) {
                case Resize::Larger: SDL_SetWindowSize(window, 720, 1280); break;
                case Resize::WiderSameScale: SDL_SetWindowSize(window, 600, 640); break;
                case Resize::Fullscreen:
                    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
                    break;
            }
        }
        // The sign goes up two frames before the shot, so it is on the window when the picture is
        // read back and must have been left out on purpose.
        if (frames == 14 || frames == 16) {
            SDL_Event press{};
            press.type = SDL_KEYDOWN;
            press.key.keysym.sym = frames == 14 ? SDLK_m : SDLK_F12;
            SDL_PushEvent(&press);
        }
        if (frames == 22) game().end_game();
    }
    void on_draw(engine::Canvas& c) override {
        // Still from frame 8, two frames before the window changes. By then the sprite is turned 8
        // x 37 = 296 degrees, no quarter turn, so a copy turned for the old scale would not match.
        const int t = std::min(frames, 8);
        c.sprite("s_potatoback", 0, 0, 0);
        c.sprite("s_iaxe3", 0, 60 + t * 20, 200 + t * 10, t * 37);
        c.text("감자 " + std::to_string(t), 180, 400, engine::Align::Centre, {20, 20, 120});
        c.bar(60, 480, 300, 500, t * 12.5, {200, 30, 30});
    }

private:
    Resize how_;
};

// A window made larger, wider or fullscreen shows the whole picture at its new size at once,
// though nothing in it moves: its screenshot is the picture drawn whole at that scale, in
// the middle of black bars, and the M sign up at the time is not in it.
TEST(RunWindow, APictureAfterTheWindowChangesIsWhole) {
    const struct Case {
        const char* what;
        Resize how;
    } cases[] = {
        {"larger", Resize::Larger},
        {"wider, at the same scale", Resize::WiderSameScale},
        {"fullscreen", Resize::Fullscreen},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        OffscreenWindowGame w;
        w.game.create<ResizeProbe>(0, 0, 0, k.how);
        sdl::WindowOptions options;
        options.mute = true;
        options.place = sdl::WindowPlace{360, 640, {}, {}};
        options.screenshots = w.dir.path() / "shots";
        ASSERT_EQ(sdl::run_window(w.session, sdl::built_assets(), options), 0);
        SDL_Surface* shot = load_shot(options.screenshots);
        ASSERT_NE(shot, nullptr);
        if (k.how == Resize::Larger) {
            EXPECT_EQ(shot->w, 720);
        }
        if (k.how == Resize::WiderSameScale) {
            EXPECT_EQ(shot->w, 600);
        }
        // The display's size is not known to the test, so for fullscreen this is the one check
        // that the change took place. Without it a window left at its old size would pass the
        // comparison.
        EXPECT_GT(shot->w, 360) << "the window did change";

        // The picture takes the largest scale at which it fits both ways. For 600 x 640 that is
        // the smaller of 1.67 and 1, so it stays 360 wide with bars of (600 - 360) / 2 = 120 on
        // each side.
        const float scale = std::min(shot->w / 360.0f, shot->h / 640.0f);
        sdl::OffscreenRenderer whole(sdl::built_assets(), engine::SpriteManifest::builtin(), scale);
        whole.render_whole(w.game.display());
        const int pw = static_cast<int>(std::lround(360 * scale)),
                  ph = static_cast<int>(std::lround(640 * scale));
        const int left = (shot->w - pw) / 2, top = (shot->h - ph) / 2;
        int off = 0;
        for (int y = 0; y < shot->h && off < 5; ++y) {
            for (int x = 0; x < shot->w && off < 5; ++x) {
                const bool inside = x >= left && x < left + pw && y >= top && y < top + ph;
                // Pixels in the bars are checked too, as black: remains of the old picture there
                // would show as differences.
                const std::uint32_t want = inside ? whole.pixel(x - left, y - top) : kOpaqueBlack;
                // Alpha is masked out, so only the colours are compared. They must match exactly,
                // with no tolerance, as this picture has no dim over it.
                if ((at(shot, x, y) & 0xFFFFFF) != (want & 0xFFFFFF)) {
                    ADD_FAILURE() << "at " << x << "," << y << std::hex << ": window " << at(shot, x, y)
                                  << ", whole " << want;
                    ++off;
                }
            }
        }
        SDL_FreeSurface(shot);
    }
}

// The item pickups spin as they fly: drawing only what changed must leave no trail of them
// at any angle, at 1x and at a scale between the pictures' own.
TEST(OffscreenRenderer, TurnedPickupsLeaveNoTrailAtAnyAngle) {
    for (const float scale : {1.0f, 1.5f}) {
        // Both renderers are made anew for each scale, since the picture's size goes with it: 360
        // x 640 at 1x and 540 x 960 at 1.5x.
        sdl::OffscreenRenderer changes(sdl::built_assets(), engine::SpriteManifest::builtin(), scale);
        sdl::OffscreenRenderer whole(sdl::built_assets(), engine::SpriteManifest::builtin(), scale);
        const int w = static_cast<int>(std::lround(360 * scale)),
                  h = static_cast<int>(std::lround(640 * scale));
        int differing = 0;
        for (int f = 0; f < 100 && differing == 0; ++f) {
            DisplayList list;
            engine::Canvas c(list);
            c.sprite("s_potatoback", 0, 0, 0);
            // The steps of 7.3 and 11.1 degrees and the broken positions give a new angle and a
            // new place between pixels each frame, in both directions of turning. A box for the
            // old place that is a pixel too small leaves a trail.
            c.sprite("s_iaxe8", 0, 80 + f * 1.7, 200 + f * 0.9, f * 7.3);
            c.sprite("s_iani5", 0, 250 - f * 1.3, 300 + f * 1.1, -f * 11.1 + 0.25);
            changes.render(list);
            whole.render_whole(list);
            for (int y = 0; y < h && differing == 0; ++y) {
                for (int x = 0; x < w; ++x) {
                    if (changes.pixel(x, y) != whole.pixel(x, y)) {
                        ADD_FAILURE()
                            << "scale " << scale << ", frame " << f << ": a trail at " << x << "," << y;
                        ++differing;
                        break;
                    }
                }
            }
        }
    }
}

}  // namespace

#include "sdl/surface_fill.h"

namespace {

// The window's and the offscreen renderer's see-through pictures are blended by our own loop:
// it must give SDL's very pixels (the headless runner's screenshots were SDL's), every alpha
// over every colour, cut and clipped as SDL cuts and clips.
TEST(BlendCopy, GivesTheVeryPixelsOfSdlsBlendedBlit) {
    constexpr int kW = 259, kH = 257;  // not a whole number of vector steps
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* sdl_made = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(src && sdl_made && ours);
    std::uint32_t seed = 12345;
    // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same pixels on every run
    // and machine.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // Row y holds alpha y (0 and 255 included), over colours of every value.
            const std::uint32_t alpha = static_cast<std::uint32_t>(std::min(y, 255));
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(src->pixels) + y * src->pitch)[x] =
                alpha << 24 | (next() >> 8 & 0xFFFFFF);
            // One value for both destinations, so they start out alike and any later difference
            // comes from the blending. Its alpha is random too, so the result's alpha is tested
            // along with the colours.
            const std::uint32_t under = next();
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(sdl_made->pixels) +
                                             y * sdl_made->pitch)[x] = under;
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(ours->pixels) + y * ours->pitch)[x] =
                under;
        }
    }
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(src, nullptr, sdl_made, nullptr);
    sdl::blend_copy(src, {0, 0, kW, kH}, ours, 0, 0, nullptr);
    // A piece put partly off the picture, inside a clip.
    SDL_Rect from{13, 17, 120, 90}, to{-5, 7, 120, 90};
    const SDL_Rect clip{0, 10, 100, 60};
    SDL_SetClipRect(sdl_made, &clip);
    // SDL writes the rectangle it really drew back into to, so the copy after it is given -5 and 7
    // as numbers and not read from there.
    SDL_BlitSurface(src, &from, sdl_made, &to);
    sdl::blend_copy(src, from, ours, -5, 7, &clip);
    // One comparison after both copies covers the whole picture, so it also finds pixels changed
    // outside the clip. It stops after five differences to keep the report short.
    int differing = 0;
    for (int y = 0; y < kH && differing < 5; ++y) {
        for (int x = 0; x < kW && differing < 5; ++x) {
            const std::uint32_t a = at(sdl_made, x, y), b = at(ours, x, y);
            if (a != b) {
                ADD_FAILURE() << "at " << x << "," << y << std::hex << ": SDL " << a << ", ours " << b;
                ++differing;
            }
        }
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(sdl_made);
    SDL_FreeSurface(ours);
}

}  // namespace
