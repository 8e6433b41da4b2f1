#pragma once
// One stat upgrade bought with a tap: the harvest tab's four and the tower's four.
#include "engine/touch_box.h"
#include "state/game_state.h"

namespace widgets {

struct Upgrade {
    engine::TouchBox box;
    double state::GameState::*currency;
    double state::GameState::*cost;
    double state::GameState::*level;
    double state::GameState::*stat;
    double step;
    double cap;                                      // the level it stops at; 0 for none
    double (*next_cost)(double cost, double level);  // from the old cost and the new level
};

inline bool capped(const state::GameState& s, const Upgrade& u) {
    return u.cap > 0 && !(s.*u.level < u.cap);
}

inline bool affordable(const state::GameState& s, const Upgrade& u) {
    return s.*u.currency >= s.*u.cost && !capped(s, u);
}

// Pays, raises the stat and the level, then prices the next level.
inline void buy(state::GameState& s, const Upgrade& u) {
    s.*u.currency -= s.*u.cost;
    s.*u.stat += u.step;
    s.*u.level += 1;
    s.*u.cost = u.next_cost(s.*u.cost, s.*u.level);
}

}  // namespace widgets
