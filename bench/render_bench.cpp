// What a frame costs against the least a frame can cost. BM_BareBackgroundBlit is the floor:
// a clear and one copy of the opaque farm background, drawn whole every time. BM_BusiestFrame is the busiest
// scene the game puts up: every animal on a field of 50 pickups, a ten-fold draw spinning over it and the
// time error message dimming it all; its simulation, display list and render. BM_MidGameFarm is
// the farm of a player well into the game.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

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
        if (game.count(state::kinds::kMessageBox) == 0) daily::show_message(game, "time error");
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
    if (!s.popup() || s.game.count(state::kinds::kMessageBox) == 0) {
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

// The scripted mid-game farm that scripts/measure-window shows in the window: a save that owns
// every animal, on a floor with the old man and item pickups, played on from the farm for 600
// frames; then each frame's simulation, display list and render.
void BM_MidGameFarm(benchmark::State& bench) {
    std::ifstream in(POTATOFARM_MID_GAME_SAVE);
    std::stringstream text;
    text << in.rdbuf();
    BenchWorld s(text.str());
    if (s.game.st.aniget[8] != 1) {
        bench.SkipWithError("the mid-game save did not load");
        return;
    }
    for (int i = 0; i < 30; ++i) s.session.frame();
    // No time server here: the clock check's message is closed as a player would.
    if (s.game.count(state::kinds::kMessageBox) > 0) s.session.frame({engine::InputEvent::release(180, 320)});
    for (int i = 0; i < 600; ++i) s.session.frame();
    sdl::OffscreenRenderer renderer(sdl::built_assets());
    renderer.render(s.game.display());
    for (auto _ : bench) {
        s.session.frame();
        renderer.render(s.game.display());
    }
    bench.counters["commands"] = static_cast<double>(s.game.display().size());
}
BENCHMARK(BM_MidGameFarm);

}  // namespace
