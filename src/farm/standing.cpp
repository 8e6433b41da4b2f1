/*
 * Builds and removes the farm's fixed entities around a tower visit. The controller creates them
 * at start-up, once the save is loaded, and again on the return; entering the tower destroys them.
 * Both functions must cover the same kinds, or one left behind would stand there twice after the
 * return.
 */
#include "farm/standing.h"

#include <string>

#include "field/animals.h"
#include "field/old_man.h"
#include "field/potato.h"
#include "state/kind_names.h"
#include "tower/dragon_marker.h"

namespace farm {

void create_standing_entities(state::Game& game) {
    // The potato's create handler takes its hit points from the stage in the record.
    game.create<field::Potato>(field::kPotatoX, field::kPotatoY, field::kPotatoDepth);
    // Every tier gets its entity, owned or not.
    for (int tier = 1; tier <= state::kTiers; ++tier) {
        const auto& p = field::kAnimalPlaces[tier];
        game.create<field::Animal>(p.x, p.y, p.depth, tier);
    }
    game.create<field::OldMan>(field::kOldManX, field::kOldManY, field::kOldManDepth);
    game.create<tower::DragonMarker>(tower::kMarkerX, tower::kMarkerY, tower::kMarkerDepth);
}

void destroy_standing_entities(state::Game& game) {
    game.destroy_all(state::kinds::kPotato);
    for (int tier = 1; tier <= state::kTiers; ++tier)
        game.destroy_all(state::kinds::kAnimalTier + std::to_string(tier));
    game.destroy_all(state::kinds::kOldMan);
    game.destroy_all(state::kinds::kDragonMarker);
}

}  // namespace farm
