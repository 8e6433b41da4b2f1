// A tower frame at the speed cap: an axe every three frames or so, the dragon, the bar, the
// panel; the frame's simulation and display list, then the offscreen render.
#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "farm/controller.h"
#include "sdl/front_end.h"

namespace {

struct TowerRun : BenchWorld {
    TowerRun() {
        game.st.towerspeed = 100 + 77 * 50;  // level 78
        game.st.towertime = 1e9;             // a run that outlasts the benchmark
        game.st.daytime = game.services().clock.now().day;
        session.frame({engine::InputEvent::release(255, 595)});  // the tower tab
        session.frame({engine::InputEvent::release(280, 530)});  // enter
        session.frame({engine::InputEvent::release(180, 590)});  // start
        for (int i = 0; i < 30; ++i) session.frame();            // axes in the air
    }
};

void BM_TowerFrameAtSpeedCap(benchmark::State& bench) {
    TowerRun t;
    auto* c = farm::controller(t.game);
    if (!c || c->towerstart != 1) {
        bench.SkipWithError("the run did not start");
        return;
    }
    sdl::OffscreenRenderer renderer(sdl::built_assets());
    renderer.render(t.game.display());  // warm the caches
    for (auto _ : bench) {
        t.session.frame();
        renderer.render(t.game.display());
    }
    bench.counters["axes"] = t.game.count("o_dragonaxe");
}
BENCHMARK(BM_TowerFrameAtSpeedCap);

}  // namespace
