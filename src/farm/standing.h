#pragma once
// The farm's standing entities: the potato, the eight animals, the old man and the dragon
// marker. Start-up and the return from the tower both build them here, so the two never drift.
#include "state/game.h"

namespace farm {

void create_standing_entities(state::Game& game);
void destroy_standing_entities(state::Game& game);

}  // namespace farm
