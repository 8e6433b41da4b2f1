#pragma once
// Starts a game in an empty world, the same on every front end and in the tests.
#include "state/game.h"

namespace app {

// Creates the controller, handed the tower screen it shows in place of the farm (its create
// handler loads the save and builds the farm), then the time keeper.
void start_game(state::Game& game);

}  // namespace app
