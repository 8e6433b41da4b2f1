// What the autoplayer adds to a frame: one decision of the eager policy, the one that looks at
// the most, on a game that it has played for a few minutes.
#include <benchmark/benchmark.h>

#include "app/autoplay.h"
#include "bench_game.h"

namespace {

void BM_EagerDecision(benchmark::State& bench) {
    BenchWorld w;
    app::Autoplayer player(app::Policy::Eager);
    for (int frame = 0; frame < 5 * 3600; ++frame) {
        auto tap = player.next_tap(w.game);
        w.session.frame(tap ? std::vector{*tap} : std::vector<engine::InputEvent>{});
        w.game.take_sounds();
    }
    for (auto _ : bench) {
        app::Autoplayer fresh(app::Policy::Eager);  // no wait since a last tap: a full decision
        benchmark::DoNotOptimize(fresh.next_tap(w.game));
    }
}
BENCHMARK(BM_EagerDecision);

}  // namespace
