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

constexpr int kBusyField = 50;

struct BusiestScene : BenchWorld {
    BusiestScene() {
        for (int t = 1; t <= 8; ++t) game.st.aniget[t] = 1;   // every animal on the field
        game.frame({engine::InputEvent::release(105, 595)});  // equipment tab
        game.frame({engine::InputEvent::release(260, 510)});  // its draw button
        keep_busy();
        for (int i = 0; i < 30; ++i) game.frame();
        if (game.count("o_message") == 0) daily::show_message(game, "time error");
    }
    draws::RoulettePopup* popup() const { return game.first_of<draws::RoulettePopup>("o_rulletpop"); }
    int pickups() const {
        return game.count("o_potatopic") + game.count("o_sicpic") + game.count("o_rubypic");
    }
    void keep_busy() {
        for (int n = pickups(); n < kBusyField; ++n) {
            field::spawn_pickup(game,
                                n % 3 == 0   ? field::PickupKind::Potato
                                : n % 3 == 1 ? field::PickupKind::Fiber
                                             : field::PickupKind::Ruby,
                                180, 225);
        }
        // A new ten-fold spin whenever the last has settled, as its paying control starts one.
        auto* p = popup();
        if (!p || p->ing == 1) return;
        p->ready = 2;
        p->ing = 1;
        p->timelow = 1;
        p->set_alarm(1, 1);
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
        s.game.frame();
        renderer.render(s.game.display());
    }
    bench.counters["commands"] = static_cast<double>(s.game.display().size());
}
BENCHMARK(BM_BusiestFrame);

}  // namespace
