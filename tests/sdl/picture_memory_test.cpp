// The window's pictures are kept in memory only for what is drawn: the strips' pixels within a
// budget (those of the draw under way always kept), and turned copies within theirs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/sprites.h"
#include "sdl/front_end.h"
#include "sdl/rotated_sprites.h"
#include "sdl/sprite_sheets.h"

namespace {

const engine::SpriteInfo& info_of(const char* name) {
    return *engine::SpriteManifest::builtin().find(name);
}

sdl::Sheet& sheet_of(sdl::SpriteSheets& sheets, const char* name) {
    const engine::SpriteInfo& i = info_of(name);
    return sheets.get(i.name, i.frames, i.width, i.height);
}

std::vector<std::uint8_t> bytes_of(const SDL_Surface* s) {
    const auto* p = static_cast<const std::uint8_t*>(s->pixels);
    return {p, p + static_cast<std::size_t>(s->pitch) * s->h};
}

// Every strip drawn once, one a second at 3x: the pixels kept stay within the budget, each one
// dropped is told (so that what was made from it can go too), a strip drawn within the last
// second is never dropped, and a strip drawn again comes back the very same pixels.
TEST(PictureMemory, StripsKeepPixelsOnlyWithinTheirBudget) {
    constexpr float kScale = 3;
    sdl::SpriteSheets sheets(sdl::built_assets().pictures);
    sheets.set_pixel_scale(kScale);
    const std::size_t budget = static_cast<std::size_t>(sdl::SpriteSheets::kBudgetAt1x * kScale * kScale);
    const std::vector<std::uint8_t> background = bytes_of(sheet_of(sheets, "s_potatoback").pixels);

    std::set<const SDL_Surface*> dropped;
    std::size_t largest = 0, drawn = 0;
    for (std::string_view name : engine::SpriteManifest::builtin().names()) {
        const engine::SpriteInfo& i = *engine::SpriteManifest::builtin().find(name);
        sdl::Sheet& sheet = sheets.get(i.name, i.frames, i.width, i.height);
        ASSERT_NE(sheet.pixels, nullptr) << name;
        const SDL_Surface* pixels = sheet.pixels;
        const std::size_t bytes = static_cast<std::size_t>(pixels->pitch) * pixels->h;
        largest = std::max(largest, bytes);
        drawn += bytes;
        for (std::uint64_t d = 0; d < sdl::SpriteSheets::kKeptDraws; ++d) {
            sheets.trim([&](const SDL_Surface* gone) {
                EXPECT_NE(gone, pixels) << name << " went within a second of being drawn";
                dropped.insert(gone);
            });
        }
        EXPECT_EQ(sheet.pixels, pixels) << name;
        EXPECT_LE(sheets.decoded_bytes(), budget + largest) << name;
    }
    EXPECT_GT(drawn, 2 * budget);  // the budget was put to the test
    EXPECT_FALSE(dropped.empty());

    const sdl::Sheet& again = sheet_of(sheets, "s_potatoback");
    ASSERT_NE(again.pixels, nullptr);
    EXPECT_EQ(bytes_of(again.pixels), background);
    EXPECT_GT(sheets.file_bytes(), 0u);

    // Every strip again, one a draw, far past the budget: none drawn in the last second goes.
    std::vector<const sdl::Sheet*> recent;
    for (std::string_view name : engine::SpriteManifest::builtin().names()) {
        const engine::SpriteInfo& i = *engine::SpriteManifest::builtin().find(name);
        recent.push_back(&sheets.get(i.name, i.frames, i.width, i.height));
        sheets.trim([](const SDL_Surface*) {});
        const std::size_t from =
            recent.size() > sdl::SpriteSheets::kKeptDraws ? recent.size() - sdl::SpriteSheets::kKeptDraws : 0;
        for (std::size_t k = from; k < recent.size(); ++k)
            EXPECT_NE(recent[k]->pixels, nullptr) << name << " " << k;
    }

    // One draw of every strip, far past the budget: nothing it drew goes at its end.
    for (std::string_view name : engine::SpriteManifest::builtin().names()) {
        const engine::SpriteInfo& i = *engine::SpriteManifest::builtin().find(name);
        sheets.get(i.name, i.frames, i.width, i.height);
    }
    const std::size_t all = sheets.decoded_bytes();
    sheets.trim([&](const SDL_Surface*) { ADD_FAILURE() << "a strip of the draw under way went"; });
    EXPECT_EQ(sheets.decoded_bytes(), all);
    EXPECT_GT(all, budget);
}

SDL_Surface* square(std::uint32_t colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, colour);
    return s;
}

// Turned copies stay within their budget in bytes however many angles are asked for, and a
// picture's copies go with it, so that new pixels at the same address are never drawn as the
// old ones turned.
TEST(PictureMemory, TurnedCopiesStayWithinTheirBudgetAndGoWithTheirPicture) {
    sdl::RotatedSprites turned(1);
    SDL_Surface* red = square(0xFFFF0000);
    SDL_Surface* blue = square(0xFF0000FF);
    const SDL_Rect frame{0, 0, 40, 40};
    std::size_t copies = 0;
    for (int angle = 0; angle < 3600 && turned.bytes() <= sdl::RotatedSprites::kBudgetAt1x; ++angle) {
        ASSERT_NE(turned.get(red, frame, 20, 20, angle * 0.25), nullptr);
        ++copies;
        EXPECT_LE(turned.bytes(), sdl::RotatedSprites::kBudgetAt1x);
    }
    EXPECT_GT(copies, turned.size());  // some went: the budget held

    for (std::uint64_t i = 0; i < sdl::RotatedSprites::kIdleFrames; ++i) turned.next_frame();
    ASSERT_NE(turned.get(blue, frame, 20, 20, 45), nullptr);  // in the room the idle ones made
    const std::size_t with_blue = turned.size();
    turned.forget(red);
    EXPECT_EQ(turned.size(), 1u);
    EXPECT_LT(turned.size(), with_blue);
    const sdl::TurnedFrame* kept = turned.get(blue, frame, 20, 20, 45);
    ASSERT_NE(kept, nullptr);
    const std::uint32_t centre = static_cast<const std::uint32_t*>(
        kept->pixels->pixels)[kept->height / 2 * kept->pixels->pitch / 4 + kept->width / 2];
    EXPECT_EQ(centre, 0xFF0000FFu);
    SDL_FreeSurface(red);
    SDL_FreeSurface(blue);
}

// A strip's pixels go when it has not been drawn for a while and are decoded again, elsewhere,
// when it is: its turned copies are kept by the strip, so they are found again then.
TEST(PictureMemory, TurnedCopiesOfAStripOutliveItsPixels) {
    sdl::RotatedSprites turned(1);
    const int strip = 0;  // stands for the strip the pixels are of
    SDL_Surface* first = square(0xFFFF0000);
    const SDL_Rect frame{0, 0, 40, 40};
    ASSERT_NE(turned.get(first, frame, 20, 20, 30, &strip), nullptr);
    SDL_Surface* again = square(0xFFFF0000);
    SDL_FreeSurface(first);
    const sdl::TurnedFrame* kept = turned.get(again, frame, 20, 20, 30, &strip);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(turned.turned(), 1u) << "turned again";
    turned.forget(&strip);
    EXPECT_EQ(turned.size(), 0u);
    SDL_FreeSurface(again);
}

// A spin through more angles than the budget holds, an angle a frame and round again sooner
// than a copy goes idle: the copies kept are found again on the next turn round, instead of
// each having gone just before it was wanted.
TEST(PictureMemory, AFullCacheKeepsItsShareOfASpinsAngles) {
    sdl::RotatedSprites turned(1);
    SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(big, nullptr, 0xFFFF0000);
    const SDL_Rect frame{0, 0, 200, 200};
    constexpr int kAngles = 120;  // 3 degrees apart, some 300 kB a copy
    auto spin = [&] {
        for (int i = 0; i < kAngles; ++i) {
            ASSERT_NE(turned.get(big, frame, 100, 100, i * 3.0), nullptr);
            turned.next_frame();
        }
    };
    spin();
    ASSERT_LT(turned.size(), static_cast<std::size_t>(kAngles));  // they do not all fit
    ASSERT_GT(turned.size(), 0u);
    const std::uint64_t first = turned.turned();
    spin();
    EXPECT_EQ(turned.turned() - first, kAngles - turned.size());
    EXPECT_LE(turned.bytes(), sdl::RotatedSprites::kBudgetAt1x);
    SDL_FreeSurface(big);
}

}  // namespace
