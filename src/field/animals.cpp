/*
 * Draws and sounds one animal per tier. Ownership is read from aniget at each draw and each call,
 * so an animal shows up as soon as it is owned, with no new entity.
 */
#include "field/animals.h"
#include "state/kind_names.h"

#include <string>

namespace field {

namespace {

struct AnimalLook {
    // At 0.02 a picture stays for 50 frames.
    double image_speed;  // pictures a frame
    const char* call;    // "" for the quiet ones
};

constexpr AnimalLook kLooks[9] = {
    {0, ""},
    {0.02, "sd_ani1"},   // rabbit
    {0.015, ""},         // turtle
    {0.05, "sd_ani3"},   // crow
    {0.025, ""},         // snake
    {0.03, "sd_ani5"},   // bear
    {0.018, "sd_ani6"},  // elephant
    {0.01, "sd_ani7"},   // giraffe
    {0.04, ""},          // fire dragon
};

constexpr int kCallMin = 1200, kCallMax = 7200;  // 20 seconds to 2 minutes

}  // namespace

Animal::Animal(int tier) : Kind(state::kinds::kAnimalTier + std::to_string(tier)), tier_(tier) {}

bool Animal::owned() const {
    return st().aniget[tier_] >= 1;
}

void Animal::on_create() {
    sprite = "s_ani" + std::to_string(tier_);
    image_speed = kLooks[tier_].image_speed;
    // Quiet tiers never start alarm 0, so on_alarm() has no empty sound name to play.
    if (*kLooks[tier_].call) arm_call();
}

void Animal::arm_call() {
    set_alarm(0, static_cast<double>(world().random().integer(kCallMin, kCallMax)));
}

void Animal::on_alarm(int n) {
    if (n != 0) return;
    if (owned()) world().play(kLooks[tier_].call);
    // Re-arms while unowned too; otherwise an animal gained later would stay silent.
    arm_call();
}

void Animal::on_draw(engine::Canvas& canvas) {
    if (owned()) Instance::on_draw(canvas);
}

}  // namespace field
