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
        session.frame({engine::InputEvent::release(105, 595)});  // equipment tab
        session.frame({engine::InputEvent::release(260, 510)});  // its draw button
    }
    draws::RoulettePopup* popup() const { return game.first_of<draws::RoulettePopup>("o_rulletpop"); }
};

void BM_DrawTenFoldSpinFrame(benchmark::State& bench) {
    SpinningDraw d;
    if (!d.popup()) {
        bench.SkipWithError("the draw did not open");
        return;
    }
    sdl::OffscreenRenderer renderer(sdl::built_assets());
    d.keep_spinning(d.popup());
    d.session.frame();
    renderer.render(d.game.display());  // warm the picture and text caches
    for (auto _ : bench) {
        bench.PauseTiming();
        d.keep_spinning(d.popup());
        bench.ResumeTiming();
        d.session.frame();
        renderer.render(d.game.display());
    }
}
BENCHMARK(BM_DrawTenFoldSpinFrame);

}  // namespace
