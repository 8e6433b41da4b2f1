#include "field/thrown_tools.h"

#include "content/tool_rows.h"
#include "field/potato.h"
#include "state/kind_names.h"

namespace field {

namespace {

const content::Item& tool(int tier) {
    return content::tier_of(content::kTools, tier);
}

// A tool that somehow misses (the potato gone mid-flight) is dropped below the screen.
constexpr double kBelowScreen = 700;

}  // namespace

ThrownTool::ThrownTool(int tier) : Kind(tool(tier).kind), tier_(tier) {}

// Each tier falls straight down at its own speed and turns at its own rate (degrees a frame,
// counter-clockwise; negative turns clockwise); the sparrow flaps instead.
void ThrownTool::on_create() {
    sprite = tool(tier_).picture;
    vspeed = tool(tier_).fall;
    image_speed = tool(tier_).image_speed;
}

void ThrownTool::on_step() {
    image_angle += tool(tier_).spin;
    if (y > kBelowScreen) destroy();
}

std::span<const std::string_view> ThrownTool::collision_kinds() const {
    static constexpr std::string_view kTargets[] = {state::kinds::kPotato};
    return kTargets;
}

void ThrownTool::on_collision(engine::Instance& other) {
    world().play(tool(tier_).cue);
    static_cast<Potato&>(other).take_hit();
    destroy();  // one hit per tool: a dead instance gets no further collisions
}

}  // namespace field
