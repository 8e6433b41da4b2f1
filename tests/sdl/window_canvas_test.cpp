// The window's picture as shown, on SDL's dummy video driver (whose window surface holds 32-bit
// pixels, as X gives, so the picture is drawn straight into it): it matches a picture drawn
// apart from the same list, with black bars round it, and the sign over it goes without a trace.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>

#include "engine/display_list.h"
#include "engine/sprites.h"
#include "sdl/front_end.h"
#include "sdl/picture.h"
#include "sdl/window_canvas.h"

namespace {

std::uint32_t colour_at(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;  // the alpha byte unused
}

// Pixels of `shown` (the window's, the picture at left, top) unlike `picture`, bars included
// (which are to be black).
int differences(const SDL_Surface* shown, const SDL_Surface* picture, int left, int top) {
    int differ = 0;
    for (int y = 0; y < shown->h; ++y) {
        for (int x = 0; x < shown->w; ++x) {
            const int px = x - left, py = y - top;
            const bool inside = px >= 0 && py >= 0 && px < picture->w && py < picture->h;
            differ += colour_at(shown, x, y) != (inside ? colour_at(picture, px, py) : 0u);
        }
    }
    return differ;
}

engine::DisplayList scene(double box_x) {
    engine::DisplayList list;
    engine::Canvas canvas(list);
    canvas.sprite("s_potatoback", 0, 0, 0);
    canvas.sprite("s_itemsic", 0, 180, 330, 30);
    canvas.rect(box_x, 120, box_x + 60, 180, engine::Color{200, 40, 40});
    canvas.rect(0, 0, 360, 640, engine::Color{0, 0, 80, 90});
    canvas.text("감자 농장", 180, 320, engine::Align::Centre, engine::kWhite);
    return list;
}

class WindowCanvasTest : public testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // 2x the screen with bars: 20 pixels either side, 10 above and below.
        window_ = SDL_CreateWindow("canvas", 0, 0, 760, 1300, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The same list drawn apart, whole.
    static SDL_Surface* drawn_apart(sdl::Picture& reference, const engine::DisplayList& list) {
        reference.draw_whole(list);
        return reference.surface();
    }

    SDL_Window* window_ = nullptr;
};

// Frames drawn where they changed, the sign put up over a change under it and taken down:
// the window matches the list drawn whole at every step, the sign aside, and the screenshot
// never shows the sign or a stale piece from under it.
TEST_F(WindowCanvasTest, MatchesThePictureDrawnWholeAndTheSignLeavesNoTrace) {
    const engine::SpriteManifest& sprites = engine::SpriteManifest::builtin();
    sdl::WindowCanvas canvas(window_, sdl::built_assets(), sprites, true);
    sdl::Picture reference(sdl::built_assets(), sprites, 2);
    canvas.fit();
    const SDL_Surface* shown = SDL_GetWindowSurface(window_);
    ASSERT_NE(shown, nullptr);

    ASSERT_TRUE(canvas.show(scene(20), false, 0));
    EXPECT_EQ(differences(shown, drawn_apart(reference, scene(20)), 20, 10), 0);
    ASSERT_TRUE(canvas.show(scene(60), false, 10));
    EXPECT_EQ(differences(shown, drawn_apart(reference, scene(60)), 20, 10), 0);

    canvas.sign("스크린샷 저장됨", 20, 1000);
    // The sign sits in the middle of the screen, over the box moving under it.
    for (double x : {100.0, 150.0, 160.0}) {
        ASSERT_TRUE(canvas.show(scene(x), false, 30));
        const SDL_Surface* picture = drawn_apart(reference, scene(x));
        EXPECT_GT(differences(shown, picture, 20, 10), 0) << "the sign is up";
        SDL_Surface* shot = canvas.screenshot();
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(differences(shot, picture, 20, 10), 0) << "the screenshot at " << x;
        SDL_FreeSurface(shot);
    }
    ASSERT_TRUE(canvas.show(scene(160), true, 40));     // uncovered: all of it sent again
    ASSERT_TRUE(canvas.show(scene(170), false, 2000));  // its time is up
    EXPECT_EQ(differences(shown, drawn_apart(reference, scene(170)), 20, 10), 0);
}

// A window resized at the same scale draws the picture whole where it now lies.
TEST_F(WindowCanvasTest, AResizedWindowDrawsThePictureWholeInItsNewPlace) {
    const engine::SpriteManifest& sprites = engine::SpriteManifest::builtin();
    sdl::WindowCanvas canvas(window_, sdl::built_assets(), sprites, true);
    sdl::Picture reference(sdl::built_assets(), sprites, 2);
    canvas.fit();
    ASSERT_TRUE(canvas.show(scene(20), false, 0));
    SDL_SetWindowSize(window_, 800, 1280);
    canvas.fit();
    ASSERT_TRUE(canvas.show(scene(20), false, 10));
    const SDL_Surface* shown = SDL_GetWindowSurface(window_);
    ASSERT_EQ(shown->w, 800);
    EXPECT_EQ(differences(shown, drawn_apart(reference, scene(20)), 40, 0), 0);
}

}  // namespace
