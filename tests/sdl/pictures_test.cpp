// The built pictures: every frame is drawn whole inside its own rectangle.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sprites.h"
#include "sdl/front_end.h"

namespace {

constexpr int kScreenW = 360, kScreenH = 640;

// A frame whose outermost row or column holds an opaque pixel was cut at its border (the odds
// chart's scroll rolls once hung past its top and bottom). The full-screen backgrounds are
// meant to run to the edges.
TEST(Pictures, NothingOpaqueOnTheEdgesOfAFrame) {
    const engine::SpriteManifest& sprites = engine::SpriteManifest::builtin();
    const std::filesystem::path built = sdl::built_assets().pictures;
    int checked = 0;
    for (const char* folder : {"", "@2x", "@3x"}) {
        const std::filesystem::path dir = built.parent_path() / (built.filename().string() + folder);
        const int scale = folder[0] ? folder[1] - '0' : 1;
        for (std::string_view name : sprites.names()) {
            const engine::SpriteInfo& info = *sprites.find(name);
            if (info.width == kScreenW && info.height == kScreenH) continue;
            const std::string path = (dir / (std::string(name) + ".png")).string();
            SDL_Surface* loaded = IMG_Load(path.c_str());
            ASSERT_NE(loaded, nullptr) << path << ": " << IMG_GetError();
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
            ASSERT_NE(rgba, nullptr) << path;
            const int w = info.width * scale, h = info.height * scale;
            ASSERT_EQ(rgba->w, w * info.frames) << path;
            ASSERT_EQ(rgba->h, h) << path;
            auto alpha = [rgba](int x, int y) {
                return static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
            };
            for (int f = 0; f < info.frames; ++f) {
                std::vector<std::string> opaque;
                for (int x = 0; x < w; ++x) {
                    if (alpha(f * w + x, 0) == 255) opaque.push_back("top x " + std::to_string(x));
                    if (alpha(f * w + x, h - 1) == 255) opaque.push_back("bottom x " + std::to_string(x));
                }
                for (int y = 0; y < h; ++y) {
                    if (alpha(f * w, y) == 255) opaque.push_back("left y " + std::to_string(y));
                    if (alpha(f * w + w - 1, y) == 255) opaque.push_back("right y " + std::to_string(y));
                }
                EXPECT_TRUE(opaque.empty()) << path << " frame " << f << ": " << opaque.size()
                                            << " opaque edge pixels, first " << opaque.front();
                ++checked;
            }
            SDL_FreeSurface(rgba);
        }
    }
    EXPECT_GT(checked, 3 * 70);
}

}  // namespace
