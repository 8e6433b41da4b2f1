#include "tower/dragon.h"
#include "state/kind_names.h"

#include <string>

#include "field/pickups.h"
#include "state/number_text.h"
#include "widgets/drawing.h"

namespace tower {

namespace {

constexpr double kHurtFrames = 5;
constexpr double kAxeFall = 2, kAxeSpin = -2;  // pixels and degrees a frame; clockwise
constexpr double kBelowScreen = 700;

// The dragon grows a new look every 20 floors, up to the fifth.
const char* look_for(double floor) {
    static constexpr const char* kLooks[] = {"s_dragon1", "s_dragon2", "s_dragon3", "s_dragon4", "s_dragon5"};
    int i = 0;
    while (i < 4 && floor > 20.0 * (i + 1)) ++i;
    return kLooks[i];
}

}  // namespace

double dragon_hit_points(double floor) {
    return 10 + (floor - 1) * floor / 2;
}

void Dragon::on_create() {
    sprite = look_for(dragonf);
    st().dragonhp = dragon_hit_points(dragonf);
    hpmax = hplow = st().dragonhp;
}

void Dragon::on_alarm(int n) {
    if (n == 0) ani = 0;
}

void Dragon::take_hit() {
    ani = 1;
    set_alarm(0, kHurtFrames);  // each hit sets it anew
    const auto r = world().random().integer(1, 100);
    if (st().towercri >= static_cast<double>(r)) {
        world().play("sd_punch3");
        hplow -= 2 * st().towerattack;
    } else {
        world().play("sd_punch2");
        hplow -= st().towerattack;
    }
    if (hplow <= 0) clear_floor();  // damage beyond the floor is lost: one floor a hit at most
}

void Dragon::clear_floor() {
    rubyreward += dragonf;
    dragonf += 1;
    st().dragonhp = dragon_hit_points(dragonf);
    hpmax = hplow = st().dragonhp;
    sprite = look_for(dragonf);
    world().play("sd_newstage");
    field::spawn_pickup(game(), field::PickupKind::TowerRuby, x, y, 0, dragonf - 1);
}

void Dragon::on_draw(engine::Canvas& canvas) {
    canvas.sprite(sprite, ani == 1 ? 1 : 0, x, y);
    widgets::draw_hit_points(canvas, x - 60, y + 40, x + 60, y + 60, y + 50, hplow, hpmax, notation());
    canvas.fitted_text(state::amount_text(dragonf, notation()) + " 층", x, 150, 340, engine::Align::Centre,
                       engine::kWhite);
}

void Dragon::visit_fields(const engine::FieldVisitor& visit) const {
    visit("dragonf", dragonf);
    visit("hpmax", hpmax);
    visit("hplow", hplow);
    visit("rubyreward", rubyreward);
    visit("ani", ani);
}

void DragonAxe::on_create() {
    sprite = "s_dragonaxe";
    vspeed = kAxeFall;
}

void DragonAxe::on_step() {
    image_angle += kAxeSpin;
    if (y > kBelowScreen) destroy();  // only if the dragon is somehow gone
}

std::span<const std::string_view> DragonAxe::collision_kinds() const {
    static constexpr std::string_view kTargets[] = {state::kinds::kDragon};
    return kTargets;
}

void DragonAxe::on_collision(engine::Instance& other) {
    static_cast<Dragon&>(other).take_hit();
    destroy();  // removed by the same contact: one hit per axe
}

}  // namespace tower
