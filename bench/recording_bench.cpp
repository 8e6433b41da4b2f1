// What recording adds to a frame, and what a replay costs against the same game run from an
// input script.
//
//   BM_RecorderFrame   the recorder's work on a frame, at its most: the frame's input (a tap
//                      every sixth frame, as the eager player taps), a clock reading, a look
//                      for the save store's news and a poll of the time server (the game reads
//                      the clock only once a second, so this is above what a frame pays)
//   BM_Frames/0 and /1 a minute of the eager player's game, plain and recorded (per frame)
//   BM_ScriptedMinute  a minute of the same game from its taps as an input script
//   BM_ReplayedMinute  the same minute replayed from its recording (reading the file included)
#include <benchmark/benchmark.h>

#include <iostream>

#include "app/autoplay.h"
#include "app/recording.h"
#include "app/start_game.h"
#include "app/version.h"
#include "daily/message_box.h"
#include "engine/services.h"
#include "state/game.h"

namespace {

constexpr int kMinute = 3600;

void BM_RecorderFrame(benchmark::State& bench) {
    engine::FrameClock clock({2026, 12, 24, 12, 0, 0});
    engine::MemorySaveStore save;
    engine::ScriptedTimeClient server;
    app::Recorder recorder(1, true, "", clock, save, &server);
    auto connection = recorder.time()->connect("GET   HTTP/1.0\r\n\r\n");
    const std::vector<engine::InputEvent> tap{engine::InputEvent::release(180, 300)}, none;
    std::int64_t frame = 0;
    for (auto _ : bench) {
        ++frame;
        clock.set_frame(frame);
        recorder.input(frame, frame % 6 == 0 ? tap : none);
        benchmark::DoNotOptimize(recorder.clock().now());
        benchmark::DoNotOptimize(recorder.save().take_notice());
        benchmark::DoNotOptimize(connection->poll());
    }
}
BENCHMARK(BM_RecorderFrame);

// The eager player's taps of a minute of play from a fresh save, seed 1.
std::vector<app::ScriptedEvent> eager_minute() {
    engine::SeededRandom random(1);
    engine::FrameClock clock({2026, 12, 24, 12, 0, 0});
    engine::MemorySaveStore save;
    engine::Quit quit;
    state::Game game(engine::Services{random, clock, save, quit});
    app::start_game(game);
    app::Autoplayer player(app::Policy::Eager);
    std::vector<app::ScriptedEvent> taps;
    for (int f = 1; f <= kMinute; ++f) {
        clock.set_frame(f);
        std::vector<engine::InputEvent> input;
        if (auto tap = player.next_tap(game)) {
            input.push_back(*tap);
            taps.push_back({f, *tap});
        }
        game.frame(input);
        daily::dismiss_messages(game);
        game.take_sounds();
    }
    return taps;
}

// Runs the taps as the headless runner runs an input script; returns the recording's text
// when `recorder` services are asked for.
std::string run_minute(const std::vector<app::ScriptedEvent>& taps, engine::DeviceClock& clock_in,
                       engine::FrameClock* frame_clock, engine::SaveStore& save_in,
                       engine::TimeClient* time_in, bool record, std::uint64_t seed,
                       app::Replay* replay = nullptr) {
    std::optional<app::Recorder> recorder;
    engine::DeviceClock* clock = &clock_in;
    engine::SaveStore* save = &save_in;
    engine::TimeClient* time = time_in;
    if (record) {
        recorder.emplace(seed, true, "", *clock, *save, time);
        clock = &recorder->clock();
        save = &recorder->save();
        time = recorder->time();
    }
    engine::SeededRandom random(seed);
    engine::Quit quit;
    state::Game game(engine::Services{random, *clock, *save, quit, engine::SpriteManifest::builtin(), time});
    if (recorder) recorder->attach(game);
    if (replay) replay->attach(game);
    app::start_game(game);
    std::size_t next = 0;
    std::vector<engine::InputEvent> input;
    for (int f = 1; f <= kMinute; ++f) {
        if (frame_clock) frame_clock->set_frame(f);
        input.clear();
        for (; next < taps.size() && taps[next].frame == f; ++next) input.push_back(taps[next].event);
        if (recorder) recorder->input(f, input);
        game.frame(input);
        daily::tell_save_notices(game, std::cerr);
        daily::dismiss_messages(game);
        benchmark::DoNotOptimize(game.take_sounds());
    }
    return recorder ? recorder->text(kMinute) : std::string();
}

void BM_Frames(benchmark::State& bench) {
    const auto taps = eager_minute();
    const bool record = bench.range(0) != 0;
    for (auto _ : bench) {
        engine::FrameClock clock({2026, 12, 24, 12, 0, 0});
        engine::MemorySaveStore save;
        benchmark::DoNotOptimize(run_minute(taps, clock, &clock, save, nullptr, record, 1));
    }
    bench.SetItemsProcessed(bench.iterations() * kMinute);  // items: frames
}
BENCHMARK(BM_Frames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ScriptedMinute(benchmark::State& bench) {
    const auto taps = eager_minute();
    for (auto _ : bench) {
        engine::FrameClock clock({2026, 12, 24, 12, 0, 0});
        engine::MemorySaveStore save;
        run_minute(taps, clock, &clock, save, nullptr, false, 1);
    }
}
BENCHMARK(BM_ScriptedMinute)->Unit(benchmark::kMillisecond);

void BM_ReplayedMinute(benchmark::State& bench) {
    engine::FrameClock clock({2026, 12, 24, 12, 0, 0});
    engine::MemorySaveStore save;
    const std::string text = run_minute(eager_minute(), clock, &clock, save, nullptr, true, 1);
    for (auto _ : bench) {
        app::Replay replay(app::read_recording(text, app::kVersion));
        const auto taps = replay.inputs();
        run_minute(taps, replay.clock(), nullptr, replay.save(), &replay.time(), false,
                   replay.recording().seed, &replay);
        if (!replay.astray().empty()) bench.SkipWithError(replay.astray().c_str());
    }
}
BENCHMARK(BM_ReplayedMinute)->Unit(benchmark::kMillisecond);

}  // namespace
