// What saving and loading cost: the frame thread's share of a save to disk, and loading a
// save as it grows to the size cap (it should grow in proportion to the file).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <iostream>

#include "app/session.h"
#include "native/file_save_store.h"
#include "state/game.h"
#include "state/save_check.h"

namespace {

struct TempSaveFolder {
    std::filesystem::path path;
    TempSaveFolder() {
        char tmpl[] = "/tmp/potatofarm-bench-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempSaveFolder() { std::filesystem::remove_all(path); }
};

// The frame thread's share of a save to disk: the whole file as text, handed to the writer
// thread (which folds saves that pile up, so the disk's own time is not in this figure).
void BM_GamesaveFrameThreadShare(benchmark::State& bench) {
    TempSaveFolder dir;
    native::FileSaveStore store(dir.path);
    engine::SeededRandom random{1};
    engine::FrameClock clock{{2026, 12, 22, 12, 0, 0}};
    app::Session session({random, clock, store, nullptr, &clock}, std::cerr);
    session.start();
    for (auto _ : bench) session.game().gamesave();
    store.flush();
}
BENCHMARK(BM_GamesaveFrameThreadShare);

// A save as the game writes it, padded with lines the game does not know up to the given size.
std::string padded_save(std::size_t size) {
    engine::MemorySaveStore store;
    state::SaveFile file(store);
    file.gamesave(state::GameState{});
    std::string text = store.text();
    text.resize(text.size() - state::kSaveEndLine.size() - 1);  // the [end] line goes back last
    for (int n = 0; text.size() + 16 < size; ++n)
        text.append("unknown").append(std::to_string(n)).append("=1\n");
    text += "[end]\n";
    return text;
}

// Reading a save: the check, the parse and gameload, from 16 KiB to the 1 MiB cap.
void BM_LoadSaveBySize(benchmark::State& bench) {
    const std::string text = padded_save(static_cast<std::size_t>(bench.range(0)));
    for (auto _ : bench) {
        engine::MemorySaveStore store;
        store.set_text(text);
        benchmark::DoNotOptimize(state::check_save(text));
        state::SaveFile file(store);
        state::GameState s;
        file.gameload(s);
        file.timeload(s);
        benchmark::DoNotOptimize(s.potato);
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) * bench.range(0));
    bench.SetComplexityN(bench.range(0));
}
BENCHMARK(BM_LoadSaveBySize)->RangeMultiplier(4)->Range(16 << 10, 1 << 20)->Complexity(benchmark::oN);

// Opening the save folder with a 1 MiB save: lock, leftovers, read, check (the start-up
// backup is the writer thread's, and waited for here only at the end).
void BM_OpenSaveFolderWith1MiBSave(benchmark::State& bench) {
    TempSaveFolder dir;
    {
        native::FileSaveStore store(dir.path);
        store.write(padded_save(1 << 20));
    }
    for (auto _ : bench) {
        native::FileSaveStore store(dir.path, {nullptr, {}, std::chrono::hours(1), {}});
        benchmark::DoNotOptimize(store.read().size());
        bench.PauseTiming();
        store.flush();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSaveFolderWith1MiBSave)->UseRealTime();

}  // namespace
