#include "app/start_game.h"

#include <memory>

#include "daily/time_keeper.h"
#include "farm/controller.h"
#include "tower/tower_screen.h"

namespace app {

void start_game(state::Game& game) {
    // The controller comes first, so it handles every release before any other instance.
    game.create<farm::Controller>(0, 0, 0, std::make_unique<tower::TowerScreen>(game));
    game.create<daily::TimeKeeper>(0, 0, 0);
}

}  // namespace app
