/*
 * Throws the reward pictures and credits them when they land. Each PickupKind selects one row of a
 * constant table, which gives its launch motion, sound and drawing depth. spawn_pickup creates the
 * instance at that depth, on_create draws its random launch, and on_step turns it until it falls
 * past the pay-out line. Only then does pay change the record, so a reward still in the air is not
 * yet counted.
 */
#include "field/pickups.h"
#include "state/kind_names.h"

#include <string>

namespace field {

namespace {

// Launch values and reward of each kind. Directions are whole degrees drawn uniformly from
// [dir_lo, dir_hi]; the speed is fixed, or a real drawn from [speed_lo, speed_hi) when
// speed_hi is set.
struct PickupRow {
    const char* kind;    // name of the kind ("o_itemaxe" and "o_itemani" take the tier)
    const char* sprite;  // likewise
    int dir_lo, dir_hi;
    double speed_lo, speed_hi;
    double gravity, spin;
    const char* sound;
    double depth;
};

// Indexed by the numeric value of PickupKind, so the rows must stay in the order of the enum; a
// kind inserted in one place alone would shift the rewards' looks and motion.
constexpr PickupRow kRows[] = {
    {state::kinds::kPotatoPickup, "s_potatopic", 60, 120, 10, 0, 0.5, 10, "sd_potatoget", kPotatoPickupDepth},
    {state::kinds::kFiberPickup, "s_sicpic", 80, 100, 7, 12, 0.3, 10, "sd_sic2", kFiberPickupDepth},
    {state::kinds::kRubyPickup, "s_rubypic", 80, 100, 7, 12, 0.3, 10, "sd_rubyget", kRubyPickupDepth},
    {state::kinds::kToolItemTier, "s_iaxe", 80, 100, 10, 0, 0.3, 5, "sd_ppop1", kItemPickupDepth},
    {state::kinds::kAnimalItemTier, "s_iani", 80, 100, 10, 0, 0.3, 5, "sd_ppop1", kItemPickupDepth},
    {state::kinds::kPotatoPickup2, "s_potatopic", 80, 100, 7, 12, 0.3, 10, "sd_potatoget",
     kPotatoPickupDepth},
    {state::kinds::kFiberPickup2, "s_sicpic", 80, 100, 7, 12, 0.3, 10, "sd_sic2", kFiberPickupDepth},
    {state::kinds::kRubyPickup2, "s_rubypic", 80, 100, 7, 12, 0.3, 10, "sd_rubyget", kRubyPickupDepth},
    {state::kinds::kRubyPickup3, "s_rubypic", 80, 100, 7, 12, 0.3, 10, "sd_rubyget", kRubyPickupDepth},
};

const PickupRow& row_of(PickupKind k) {
    return kRows[static_cast<int>(k)];
}

bool is_item(PickupKind k) {
    return k == PickupKind::Tool || k == PickupKind::Animal;
}

// Tier 3 of a tool gives "s_iaxe3"; the other kinds keep the plain name and their tier is ignored.
std::string with_tier(const char* name, PickupKind k, int tier) {
    return is_item(k) ? name + std::to_string(tier) : std::string(name);
}

}  // namespace

Pickup::Pickup(PickupKind kind, int tier, double fruby)
    : Kind(with_tier(row_of(kind).kind, kind, tier)), pickup_(kind), tier_(tier), fruby_(fruby) {}

void Pickup::on_create() {
    const PickupRow& r = row_of(pickup_);
    sprite = with_tier(r.sprite, pickup_, tier_);
    auto& rng = world().random();
    image_angle = static_cast<double>(rng.integer(0, 360));
    double direction = static_cast<double>(rng.integer(r.dir_lo, r.dir_hi));
    // A zero speed_hi means a fixed speed: the first row always starts at 10, the fiber rows
    // anywhere from 7 up to 12.
    double speed = r.speed_hi > 0 ? rng.real(r.speed_lo, r.speed_hi) : r.speed_lo;
    set_motion(direction, speed);
    gravity = r.gravity;
}

void Pickup::on_step() {
    image_angle += row_of(pickup_).spin;
    // The comparison is strict, so a pickup exactly on the line flies on for another step.
    // Destroying it right after paying keeps the reward to a single payment.
    if (y > kPayOutLine) {
        world().play(row_of(pickup_).sound);
        pay();
        destroy();
    }
}

void Pickup::pay() {
    auto& s = st();
    switch (pickup_) {
        case PickupKind::Potato:
        case PickupKind::Potato2: s.potato += s.tpotatoget; break;  // the yield of the moment
        case PickupKind::Fiber: s.sic2 += 10; break;
        case PickupKind::Fiber2: s.sic2 += 20; break;
        case PickupKind::Ruby: s.ruby += 2; break;
        case PickupKind::Ruby2: s.ruby += 1; break;
        // The tier is used directly as the index, so tier 1 counts in element 1.
        case PickupKind::Tool: s.axeget[tier_] += 1; break;
        case PickupKind::Animal: s.aniget[tier_] += 1; break;
        case PickupKind::TowerRuby: s.ruby += fruby_; break;
    }
}

void Pickup::visit_fields(const engine::FieldVisitor& visit) const {
    if (pickup_ == PickupKind::TowerRuby) visit("fruby", fruby_);
}

Pickup& spawn_pickup(state::Game& game, PickupKind kind, double x, double y, int tier, double fruby) {
    return game.create<Pickup>(x, y, row_of(kind).depth, kind, tier, fruby);
}

}  // namespace field
