// What each frame of the window costs, part by part, at the window's scales (1x, 2x, 3x):
// finding the changed areas and drawing them (blending see-through pictures, turning) into the
// window's surface; against the floor, one pre-scaled full frame copied into a surface, as
// tools/soft_presenter.cpp does every refresh.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "bench_game.h"
#include "engine/changed_areas.h"
#include "engine/sprites.h"
#include "sdl/front_end.h"
#include "sdl/picture.h"
#include "sdl/rotated_sprites.h"
#include "sdl/sprite_sheets.h"
#include "sdl/surface_fill.h"
#include "state/game.h"
#include "state/kind_names.h"

namespace {

// The mid-game farm the window is measured on, played on for 600 frames.
struct MidGameFarm : BenchWorld {
    MidGameFarm() : BenchWorld(read_save()) {
        for (int i = 0; i < 30; ++i) session.frame();
        // No time server here: the clock check's message is closed as a player would.
        if (game.count(state::kinds::kMessageBox) > 0) session.frame({engine::InputEvent::release(180, 320)});
        for (int i = 0; i < 600; ++i) session.frame();
    }
    static std::string read_save() {
        std::ifstream in(POTATOFARM_MID_GAME_SAVE);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// A window's surface: X gives 32-bit pixels without alpha.
SDL_Surface* window_like(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
}

// A frame of the farm: its simulation and the changed areas drawn at the scale straight into
// a window surface, as the window draws under X. Counters: the share of the picture drawn,
// and rectangles.
void BM_WindowFrame(benchmark::State& bench) {
    const int k = static_cast<int>(bench.range(0));
    MidGameFarm s;
    SDL_Surface* window = window_like(360 * k, 640 * k);
    sdl::Picture picture(sdl::built_assets(), engine::SpriteManifest::builtin(), static_cast<float>(k),
                         window->pixels, window->pitch);
    picture.load_pictures();
    picture.draw_changes(s.game.display());
    double drawn = 0, rects = 0;
    for (auto _ : bench) {
        s.session.frame();
        for (SDL_Rect r : picture.draw_changes(s.game.display())) {
            drawn += static_cast<double>(r.w) * r.h;
            ++rects;
        }
    }
    const double frames = static_cast<double>(bench.iterations());
    bench.counters["drawn"] = drawn / frames / (window->w * window->h);
    bench.counters["rects"] = rects / frames;
    SDL_FreeSurface(window);
}
BENCHMARK(BM_WindowFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The floor: one full frame, already at the window's size, copied into the window surface.
void BM_FullFrameCopy(benchmark::State& bench) {
    const int k = static_cast<int>(bench.range(0));
    SDL_Surface* window = window_like(360 * k, 640 * k);
    SDL_Surface* frame = window_like(360 * k, 640 * k);
    SDL_FillRect(frame, nullptr, 0x336699);
    for (auto _ : bench) SDL_BlitSurface(frame, nullptr, window, nullptr);
    SDL_FreeSurface(frame);
    SDL_FreeSurface(window);
}
BENCHMARK(BM_FullFrameCopy)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// Finding what changed from one farm frame to the next, each command's box from the manifest.
void BM_ChangedAreas(benchmark::State& bench) {
    MidGameFarm s;
    const engine::SpriteManifest& sprites = engine::SpriteManifest::builtin();
    const engine::CommandBox box = [&](const engine::DrawCommand& c) -> engine::Area {
        const engine::SpriteInfo* info =
            c.kind == engine::DrawCommand::Kind::Sprite ? sprites.find(c.name) : nullptr;
        if (!info) return {static_cast<int>(c.x) - 40, static_cast<int>(c.y) - 10, 80, 20};
        return {static_cast<int>(c.x) - info->origin_x - 2, static_cast<int>(c.y) - info->origin_y - 2,
                info->width + 4, info->height + 4};
    };
    engine::DisplayList before = s.game.display();
    double rects = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        before = s.game.display();
        s.session.frame();
        bench.ResumeTiming();
        rects += static_cast<double>(
            engine::changed_areas(before, s.game.display(), box, {0, 0, 360, 640}).size());
    }
    bench.counters["rects"] = rects / static_cast<double>(bench.iterations());
}
BENCHMARK(BM_ChangedAreas)->Unit(benchmark::kMicrosecond);

// The game's picture `name`, decoded at the scale.
const sdl::Sheet& sheet_at(sdl::SpriteSheets& sheets, const char* name, float scale) {
    sheets.set_pixel_scale(scale);
    const engine::SpriteInfo& info = *engine::SpriteManifest::builtin().find(name);
    return sheets.get(info.name, info.frames, info.width, info.height);
}

// Pixels of a see-through picture blended 1:1 into the picture: the draw's own cost, per pixel.
void BM_BlendPicture(benchmark::State& bench) {
    sdl::SpriteSheets sheets(sdl::built_assets().pictures);
    const sdl::Sheet& sheet = sheet_at(sheets, "s_rulletpop", static_cast<float>(bench.range(0)));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 360 * 3, 640 * 3, 32, SDL_PIXELFORMAT_ARGB8888);
    const SDL_Rect from{0, 0, sheet.frame_w, sheet.frame_h};
    for (auto _ : bench) sdl::blend_copy(sheet.pixels, from, target, 10, 10, nullptr);
    bench.SetItemsProcessed(bench.iterations() * from.w * from.h);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_BlendPicture)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// The farm's opaque back copied 1:1 into a window surface, as each opaque picture is drawn, at
// the scale.
void BM_OpaqueCopy(benchmark::State& bench) {
    sdl::SpriteSheets sheets(sdl::built_assets().pictures);
    const sdl::Sheet& sheet = sheet_at(sheets, "s_potatoback", static_cast<float>(bench.range(0)));
    SDL_Surface* target = window_like(sheet.frame_w, sheet.frame_h);
    const SDL_Rect from{0, 0, sheet.frame_w, sheet.frame_h};
    for (auto _ : bench) sdl::plain_copy(sheet.pixels, from, target, 0, 0, nullptr);
    bench.SetItemsProcessed(bench.iterations() * from.w * from.h);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_OpaqueCopy)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// A see-through fill of the whole screen at the scale (a dim under a pop-up).
void BM_BlendFill(benchmark::State& bench) {
    const int k = static_cast<int>(bench.range(0));
    SDL_Surface* target = window_like(360 * k, 640 * k);
    SDL_FillRect(target, nullptr, 0x336699);
    for (auto _ : bench) sdl::blend_fill(target, {0, 0, target->w, target->h}, {0, 0, 0, 128});
    bench.SetItemsProcessed(bench.iterations() * target->w * target->h);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_BlendFill)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// A sprite frame turned to an angle not yet kept (a spinning tool before its angles are cached).
void BM_TurnFrame(benchmark::State& bench) {
    sdl::SpriteSheets sheets(sdl::built_assets().pictures);
    const sdl::Sheet& sheet = sheet_at(sheets, "s_itemsic", static_cast<float>(bench.range(0)));
    const SDL_Rect frame{0, 0, sheet.frame_w, sheet.frame_h};
    int angle = 0;
    for (auto _ : bench) {
        int left = 0, top = 0;
        SDL_Surface* turned =
            sdl::turn_frame(sheet.pixels, frame, frame.w / 2.0, frame.h / 2.0, ++angle % 360, left, top);
        benchmark::DoNotOptimize(turned);
        SDL_FreeSurface(turned);
    }
}
BENCHMARK(BM_TurnFrame)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
