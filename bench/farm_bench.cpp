// What one frame of the farm costs: simulation with a busy field, a save, an offscreen render.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <iostream>

#include "app/session.h"
#include "bench_game.h"
#include "field/pickups.h"
#include "native/file_save_store.h"
#include "sdl/front_end.h"
#include "state/game.h"
#include "web/display_pack.h"

namespace {

struct BenchGame : BenchWorld {
    BenchGame() {
        for (int t = 1; t <= 8; ++t) game.st.aniget[t] = 1;  // every animal on the field
        session.frame();
    }
};

void BM_FarmFrameBusyField(benchmark::State& bench) {
    BenchGame g;
    for (auto _ : bench) {
        bench.PauseTiming();
        g.keep_field_busy();
        bench.ResumeTiming();
        g.session.frame();
        benchmark::DoNotOptimize(g.game.display().data());
    }
}
BENCHMARK(BM_FarmFrameBusyField);

// The game thread's share of a save: the whole file as text, handed to the store.
void BM_GamesaveToMemory(benchmark::State& bench) {
    BenchGame g;
    for (auto _ : bench) g.game.gamesave();
}
BENCHMARK(BM_GamesaveToMemory);

// A save all the way to disk: temporary file, fsync, rename (the writer thread's share).
void BM_GamesaveToDisk(benchmark::State& bench) {
    char tmpl[] = "/tmp/potatofarm-bench-XXXXXX";
    std::filesystem::path dir = mkdtemp(tmpl);
    {
        native::FileSaveStore store(dir);
        engine::SeededRandom random{1};
        engine::FrameClock clock{{2026, 12, 22, 12, 0, 0}};
        app::Session session({random, clock, store, nullptr, &clock}, std::cerr);
        session.start();
        for (auto _ : bench) {
            session.game().gamesave();
            store.flush();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GamesaveToDisk)->UseRealTime();

void BM_OffscreenFrameRender(benchmark::State& bench) {
    BenchGame g;
    g.keep_field_busy();
    for (int i = 0; i < 20; ++i) g.session.frame();
    sdl::OffscreenRenderer renderer(sdl::built_assets());
    renderer.render(g.game.display());                             // warm the picture and text caches
    for (auto _ : bench) renderer.render_whole(g.game.display());  // the same list: drawn whole
}
BENCHMARK(BM_OffscreenFrameRender);

// The page's share of a busy frame before its canvas draws: the display list packed for it.
void BM_PackFrameForThePage(benchmark::State& bench) {
    BenchGame g;
    g.keep_field_busy();
    for (int i = 0; i < 20; ++i) g.session.frame();
    web::PackedDisplay packed;
    for (auto _ : bench) {
        web::pack_display(g.game.display(), g.game.sprites(), packed);
        benchmark::DoNotOptimize(packed.numbers.data());
    }
    bench.counters["commands"] = static_cast<double>(packed.commands);
}
BENCHMARK(BM_PackFrameForThePage);

}  // namespace

namespace {

// One farm frame with a tab drawn: the frame's simulation and display list, then the render.
void farm_frame_with_tab(benchmark::State& bench, double tab_x) {
    BenchGame g;
    g.session.frame({engine::InputEvent::release(tab_x, 595)});
    sdl::OffscreenRenderer renderer(sdl::built_assets());
    g.session.frame();
    renderer.render(g.game.display());  // warm the caches
    for (auto _ : bench) {
        g.session.frame();
        renderer.render(g.game.display());
    }
}

void BM_FarmFrameHarvestTab(benchmark::State& bench) {
    farm_frame_with_tab(bench, 30);
}
BENCHMARK(BM_FarmFrameHarvestTab);

void BM_FarmFrameEquipmentTab(benchmark::State& bench) {
    farm_frame_with_tab(bench, 105);
}
BENCHMARK(BM_FarmFrameEquipmentTab);

}  // namespace
