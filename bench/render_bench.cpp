// What a frame costs against the least a frame can cost. BM_BareBackgroundBlit is the floor:
// a clear and one copy of the opaque farm background, drawn whole every time. BM_BusiestFrame is the busiest
// scene the game puts up: every animal on a field of 50 pickups, a ten-fold draw spinning over it and the
// time error message dimming it all; its simulation, display list and render.
#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "daily/message_box.h"
#include "draws/roulette.h"
#include "field/pickups.h"
#include "sdl/front_end.h"
#include "state/game.h"

namespace {

struct BusiestScene : BenchWorld {
    BusiestScene() {
        for (int t = 1; t <= 8; ++t) game.st.aniget[t] = 1;      // every animal on the field
        session.frame({engine::InputEvent::release(105, 595)});  // equipment tab
        session.frame({engine::InputEvent::release(260, 510)});  // its draw button
        keep_busy();
        for (int i = 0; i < 30; ++i) session.frame();
        if (game.count("o_message") == 0) daily::show_message(game, "time error");
    }
    draws::RoulettePopup* popup() const { return game.first_of<draws::RoulettePopup>("o_rulletpop"); }
    void keep_busy() {
        keep_field_busy();
        keep_spinning(popup());
    }
};

void BM_BareBackgroundBlit(benchmark::State& bench) {
    sdl::OffscreenRenderer renderer(sdl::built_assets());
    engine::DisplayList list;
    engine::Canvas(list).sprite("s_potatoback", 0, 0, 0);
    renderer.render(list);  // load the picture
    for (auto _ : bench) renderer.render_whole(list);
}
BENCHMARK(BM_BareBackgroundBlit);

void BM_BusiestFrame(benchmark::State& bench) {
    BusiestScene s;
    if (!s.popup() || s.game.count("o_message") == 0) {
        bench.SkipWithError("the scene did not come up");
        return;
    }
    sdl::OffscreenRenderer renderer(sdl::built_assets());
    renderer.render(s.game.display());  // warm the picture and text caches
    for (auto _ : bench) {
        bench.PauseTiming();
        s.keep_busy();
        bench.ResumeTiming();
        s.session.frame();
        renderer.render(s.game.display());
    }
    bench.counters["commands"] = static_cast<double>(s.game.display().size());
}
BENCHMARK(BM_BusiestFrame);

}  // namespace
