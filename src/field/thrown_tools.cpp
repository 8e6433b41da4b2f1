#include "field/thrown_tools.h"

#include <string>

#include "field/potato.h"
#include "state/kind_names.h"

namespace field {

namespace {

// How each tier flies. Spin is degrees a frame counter-clockwise (negative turns clockwise).
struct ToolFlight {
    double fall;  // pixels a frame, straight down
    double spin;
    double flap;        // pictures a frame (the sparrow beats its wings)
    const char* sound;  // played on the hit
};

constexpr ToolFlight kFlights[9] = {
    {0, 0, 0, ""},           {2.5, -4, 0, "sd_punch"},  // pickaxe: a steady tumble
    {2, -3, 0, "sd_punch"},                             // trowel
    {2, -2, 0, "sd_punch"},                             // watering can
    {3, -8, 0, "sd_punch"},                             // harvest sickle: whirls
    {2, 0, 0.25, "sd_peck"},                            // sparrow: dives beak first, flapping, no spin
    {4, -6, 0, "sd_punch"},                             // fire sword
    {3, -5, 0, "sd_punch"},                             // golden pickaxe
    {5, -12, 0, "sd_punch"},                            // seven-branched sword: fast and spinning
};

// A tool that somehow misses (the potato gone mid-flight) is dropped below the screen.
constexpr double kBelowScreen = 700;

}  // namespace

ThrownTool::ThrownTool(int tier) : Kind(state::kinds::kThrownToolTier + std::to_string(tier)), tier_(tier) {}

void ThrownTool::on_create() {
    sprite = "s_axe" + std::to_string(tier_);
    vspeed = kFlights[tier_].fall;
    image_speed = kFlights[tier_].flap;
}

void ThrownTool::on_step() {
    image_angle += kFlights[tier_].spin;
    if (y > kBelowScreen) destroy();
}

std::span<const std::string_view> ThrownTool::collision_kinds() const {
    static constexpr std::string_view kTargets[] = {state::kinds::kPotato};
    return kTargets;
}

void ThrownTool::on_collision(engine::Instance& other) {
    world().play(kFlights[tier_].sound);
    static_cast<Potato&>(other).take_hit();
    destroy();  // one hit per tool: a dead instance gets no further collisions
}

}  // namespace field
