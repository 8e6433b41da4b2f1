#pragma once
// A whole game for the benchmarks, driven as every host drives one: fixed seed, a clock that
// moves per frame, a save in memory;
// and the two ways the benchmarks keep a scene busy.
#include <iostream>

#include "app/session.h"
#include "draws/roulette.h"
#include "engine/services.h"
#include "field/pickups.h"
#include "state/game.h"

struct BenchWorld {
    engine::SeededRandom random{1};
    engine::FrameClock clock{{2026, 12, 22, 12, 0, 0}};
    engine::MemorySaveStore save;
    app::Session session{{random, clock, save, nullptr, &clock}, std::cerr};
    state::Game& game = session.game();

    BenchWorld() { session.start(); }

    // Pickups in flight on a busy field.
    static constexpr int kBusyField = 50;

    int pickups() const {
        return game.count("o_potatopic") + game.count("o_sicpic") + game.count("o_rubypic");
    }
    // Tops the field up to kBusyField pickups in flight, of all three kinds.
    void keep_field_busy() {
        for (int n = pickups(); n < kBusyField; ++n) {
            field::spawn_pickup(game,
                                n % 3 == 0   ? field::PickupKind::Potato
                                : n % 3 == 1 ? field::PickupKind::Fiber
                                             : field::PickupKind::Ruby,
                                180, 225);
        }
    }
    // Starts another ten-fold spin of an open draw whenever the last one has settled, as its
    // paying control does, without a touch (the start-up time check may hold the touches with
    // a message).
    static void keep_spinning(draws::RoulettePopup* p) {
        if (!p || p->ing == 1) return;
        p->ready = 2;
        p->ing = 1;
        p->timelow = 1;
        p->set_alarm(1, 1);
    }
};
