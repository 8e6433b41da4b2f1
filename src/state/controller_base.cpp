/*
 * Finds the controller through the game's lookup by kind name.
 */
#include "state/controller_base.h"
#include "state/kind_names.h"

namespace state {

ControllerBase* controller(const Game& game) {
    return game.first_of<ControllerBase>(state::kinds::kController);
}

}  // namespace state
