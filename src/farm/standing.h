#pragma once
// The farm's standing entities: the potato, the eight animals, the old man and the dragon
// marker. Start-up and the return from the tower both build them here, so the two never drift.
#include "state/game.h"

namespace farm {

void create_standing_entities(state::Game& game);
void destroy_standing_entities(state::Game& game);

// Starts a game in an empty world: the controller (whose create handler builds the farm),
// then the time keeper.
void start_game(state::Game& game);

}  // namespace farm
