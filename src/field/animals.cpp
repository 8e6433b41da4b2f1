/*
 * Runs one animal from its tier's row: creation copies the picture and, if the row names a cue,
 * starts a repeating alarm with random gaps. Ownership is read afresh at each call and each draw.
 */
#include "field/animals.h"

#include "content/animal_rows.h"

namespace field {

namespace {

const content::Item& animal(int tier) {
    return content::tier_of(content::kAnimals, tier);
}

constexpr int kCallMin = 1200, kCallMax = 7200;  // 20 seconds to 2 minutes

}  // namespace

Animal::Animal(int tier) : Kind(animal(tier).kind), tier_(tier) {}

bool Animal::owned() const {
    return st().aniget[tier_] >= 1;
}

void Animal::on_create() {
    sprite = animal(tier_).picture;
    image_speed = animal(tier_).image_speed;
    if (*animal(tier_).cue) arm_call();
}

void Animal::arm_call() {
    set_alarm(0, static_cast<double>(world().random().integer(kCallMin, kCallMax)));
}

void Animal::on_alarm(int n) {
    if (n != 0) return;
    if (owned()) world().play(animal(tier_).cue);
    // Armed again even when unowned, so an animal gained later is heard without further setup.
    arm_call();
}

void Animal::on_draw(engine::Canvas& canvas) {
    if (owned()) Instance::on_draw(canvas);
}

}  // namespace field
