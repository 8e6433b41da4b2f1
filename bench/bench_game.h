#pragma once
// A whole game for the benchmarks: fixed seed, a clock that moves per frame, a save in memory.
#include "app/start_game.h"
#include "engine/services.h"
#include "state/game.h"

struct BenchWorld {
    engine::SeededRandom random{1};
    engine::FrameClock clock{{2026, 12, 22, 12, 0, 0}};
    engine::MemorySaveStore save;
    engine::Quit quit;
    state::Game game{engine::Services{random, clock, save, quit}};

    BenchWorld() { app::start_game(game); }
};
