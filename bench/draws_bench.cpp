// What one frame of a ten-fold draw costs while it spins: the frame's simulation and display
// list, then the offscreen render of it.
#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "draws/roulette.h"
#include "sdl/front_end.h"
#include "state/game.h"

namespace {

struct SpinningDraw : BenchWorld {
    SpinningDraw() {
        game.frame({engine::InputEvent::release(105, 595)});  // equipment tab
        game.frame({engine::InputEvent::release(260, 510)});  // its draw button
    }
    draws::RoulettePopup* popup() const { return game.first_of<draws::RoulettePopup>("o_rulletpop"); }
    // Starts another ten-fold spin whenever the last one has settled, as its paying control
    // does, without a touch (the start-up time check may hold the touches with a message).
    void keep_spinning() {
        auto* p = popup();
        if (!p || p->ing == 1) return;
        p->ready = 2;
        p->ing = 1;
        p->timelow = 1;
        p->set_alarm(1, 1);
    }
};

void BM_DrawTenFoldSpinFrame(benchmark::State& bench) {
    SpinningDraw d;
    if (!d.popup()) {
        bench.SkipWithError("the draw did not open");
        return;
    }
    sdl::OffscreenRenderer renderer(sdl::built_assets());
    d.keep_spinning();
    d.game.frame();
    renderer.render(d.game.display());  // warm the picture and text caches
    for (auto _ : bench) {
        bench.PauseTiming();
        d.keep_spinning();
        bench.ResumeTiming();
        d.game.frame();
        renderer.render(d.game.display());
    }
}
BENCHMARK(BM_DrawTenFoldSpinFrame);

}  // namespace
