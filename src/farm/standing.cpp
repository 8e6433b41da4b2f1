/*
 * Puts the farm's fixed entities on the field and removes them again. Creation walks the animals
 * by tier and removal goes by kind, so no handles are kept between the two calls; an entity added
 * to one function must be added to the other.
 */
#include "farm/standing.h"

#include "content/animal_rows.h"
#include "field/animals.h"
#include "field/old_man.h"
#include "field/potato.h"
#include "state/kind_names.h"
#include "tower/dragon_marker.h"

namespace farm {

void create_standing_entities(state::Game& game) {
    // The potato's create handler takes its hit points from the stage in the record.
    game.create<field::Potato>(field::kPotatoX, field::kPotatoY, field::kPotatoDepth);
    // Animals not yet owned are created too; they check ownership themselves when drawing or
    // calling.
    for (int tier = 1; tier <= state::kAnimalTiers; ++tier) {
        const content::Item& animal = content::tier_of(content::kAnimals, tier);
        game.create<field::Animal>(animal.x, animal.y, animal.depth, tier);
    }
    game.create<field::OldMan>(field::kOldManX, field::kOldManY, field::kOldManDepth);
    game.create<tower::DragonMarker>(tower::kMarkerX, tower::kMarkerY, tower::kMarkerDepth);
}

void destroy_standing_entities(state::Game& game) {
    game.destroy_all(state::kinds::kPotato);
    for (const content::Item& animal : content::kAnimals) game.destroy_all(animal.kind);
    game.destroy_all(state::kinds::kOldMan);
    game.destroy_all(state::kinds::kDragonMarker);
}

}  // namespace farm
