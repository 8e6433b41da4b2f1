// A frame with N thrown tools in the air: the collision phase tests each only against the
// potato, so the frame should grow in step with N.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_game.h"
#include "field/thrown_tools.h"

namespace {

void BM_Collisions(benchmark::State& bench) {
    BenchWorld w;
    const auto n = static_cast<int>(bench.range(0));
    // Held in the air beside the potato, so that none hits it and the count stays N.
    for (int i = 0; i < n; ++i) {
        auto& tool = w.game.create<field::ThrownTool>(10 + i % 80, 300 + (i / 80) % 300, field::kThrowDepth,
                                                      1 + i % 8);
        tool.vspeed = 0;
        tool.image_speed = 0;
    }
    for (auto _ : bench) w.session.frame();
    int live = 0;
    for (int t = 1; t <= 8; ++t) live += w.game.count("o_axe" + std::to_string(t));
    bench.counters["tools"] = live;  // none hit the potato on the way
    bench.SetComplexityN(n);
}
BENCHMARK(BM_Collisions)->Arg(50)->Arg(500)->Arg(5000)->Complexity();

}  // namespace
