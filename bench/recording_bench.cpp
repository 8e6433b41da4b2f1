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
#include "app/input_script.h"
#include "app/recording.h"
#include "app/session.h"
#include "app/version.h"
#include "engine/services.h"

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
    app::Session session({random, clock, save, nullptr, &clock}, std::cerr,
                         app::Session::Messages::AnsweredAtOnce);
    session.start();
    app::Autoplayer player(app::Policy::Eager);
    std::vector<app::ScriptedEvent> taps;
    for (int f = 1; f <= kMinute; ++f) {
        std::vector<engine::InputEvent> input;
        if (auto tap = player.next_tap(session.game())) {
            input.push_back(*tap);
            taps.push_back({f, *tap});
        }
        session.frame(input);
        session.take_sounds();
    }
    return taps;
}

// Runs a session as the headless runner runs an input script (`taps`; a replay takes its own);
// returns the recording's text when one is asked for.
std::string run_minute(const app::HostServices& host, const std::vector<app::ScriptedEvent>& taps) {
    app::Session session(host, std::cerr, app::Session::Messages::AnsweredAtOnce);
    session.start();
    std::size_t next = 0;
    std::vector<engine::InputEvent> input;
    for (int f = 1; f <= kMinute; ++f) {
        input.clear();
        for (; next < taps.size() && taps[next].frame == f; ++next) input.push_back(taps[next].event);
        session.frame(input);
        benchmark::DoNotOptimize(session.take_sounds());
    }
    return session.recording();
}

// A minute of the game on this machine's kind of services: a frame clock and a save in memory.
std::string machine_minute(const std::vector<app::ScriptedEvent>& taps, bool record) {
    engine::SeededRandom random(1);
    engine::FrameClock clock({2026, 12, 24, 12, 0, 0});
    engine::MemorySaveStore save;
    app::HostServices host{random, clock, save, nullptr, &clock};
    if (record) host.record = app::RecordAs{1, ""};
    return run_minute(host, taps);
}

void BM_Frames(benchmark::State& bench) {
    const auto taps = eager_minute();
    const bool record = bench.range(0) != 0;
    for (auto _ : bench) benchmark::DoNotOptimize(machine_minute(taps, record));
    bench.SetItemsProcessed(bench.iterations() * kMinute);  // items: frames
}
BENCHMARK(BM_Frames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ScriptedMinute(benchmark::State& bench) {
    const auto taps = eager_minute();
    for (auto _ : bench) machine_minute(taps, false);
}
BENCHMARK(BM_ScriptedMinute)->Unit(benchmark::kMillisecond);

void BM_ReplayedMinute(benchmark::State& bench) {
    const std::string text = machine_minute(eager_minute(), true);
    for (auto _ : bench) {
        app::Replay replay(app::read_recording(text, app::kVersion));
        run_minute(app::HostServices::replaying(replay), {});
        if (!replay.astray().empty()) bench.SkipWithError(replay.astray().c_str());
    }
}
BENCHMARK(BM_ReplayedMinute)->Unit(benchmark::kMillisecond);

}  // namespace
