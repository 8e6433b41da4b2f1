#pragma once
// The state dump of the headless runner: "name=value" lines, numbers as in the save file.
//   frame=N
//   every field of the record by its own name (axe3get, popup, dragonhp, ...)
//   KIND.FIELD for every kind with exactly one live instance (o_system.map, o_hal.qs, ...),
//   with its armed alarms as KIND.alarmN=FRAMES_LEFT
//   count.KIND=N for every kind with a live instance
#include <string>

#include "state/game.h"

namespace app {

std::string dump_state(state::Game& game);

}  // namespace app
