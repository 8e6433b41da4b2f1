#include "state/controller_base.h"

namespace state {

ControllerBase* controller(const Game& game) {
    return game.first_of<ControllerBase>("o_system");
}

}  // namespace state
