/*
 * Carries a hit on the potato from the damage to the rewards. A hit pays a waiting jackpot, throws
 * a potato pickup and takes off the attack; once the hit points are gone the floor is cleared,
 * which rolls the item drops, raises the floor, refills the hit points and pays for a new top
 * floor. Floor, stage, jackpot and attack live in the shared record behind st(), while the current
 * hit points live in the potato. The drop rows are worked out at compile time from the tool and
 * animal tables.
 */
#include "field/potato.h"

#include <array>
#include <cmath>
#include <string>

#include "content/animal_rows.h"
#include "content/tool_rows.h"
#include "field/pickups.h"
#include "state/controller_base.h"
#include "widgets/drawing.h"

namespace field {

namespace {

// Tiers count from 1, so the last tier of a table equals its size; a tier past it gets a default
// Drop instead of a read beyond the table.
constexpr content::Drop drop_of(content::Items items, int tier) {
    return tier <= static_cast<int>(items.size()) ? content::tier_of(items, tier).drop : content::Drop{};
}

// The count sizes the array that item_drop_rows fills, so both must pick the same tiers: one too
// many here would leave a blank row, one too few would run the fill past the end.
constexpr int dropping_tiers() {
    int n = 0;
    for (int tier = 1; tier <= state::kMostTiers; ++tier) {
        n += drop_of(content::kTools, tier).from > 0 || drop_of(content::kAnimals, tier).from > 0;
    }
    return n;
}

// A tier's tool and animal share one roll, so where both drop their rows must agree on it.
constexpr bool drops_agree() {
    for (int tier = 1; tier <= state::kMostTiers; ++tier) {
        const content::Drop tool = drop_of(content::kTools, tier), animal = drop_of(content::kAnimals, tier);
        if (tool.from > 0 && animal.from > 0 && (tool.from != animal.from || tool.range != animal.range)) {
            return false;
        }
    }
    return true;
}
static_assert(drops_agree(), "a tier's tool and animal drop on one roll: give them the same floor and range");

// One drop row a tier that drops anything, in tier order.
constexpr auto item_drop_rows() {
    std::array<DropRow, dropping_tiers()> rows{};
    int n = 0;
    for (int tier = 1; tier <= state::kMostTiers; ++tier) {
        const content::Drop tool = drop_of(content::kTools, tier), animal = drop_of(content::kAnimals, tier);
        if (tool.from == 0 && animal.from == 0) continue;
        // Either side can supply the roll, since drops_agree has made them equal wherever both
        // drop.
        const content::Drop& roll = tool.from > 0 ? tool : animal;
        rows[static_cast<std::size_t>(n++)] = {roll.from, roll.range, tool.lo, tool.hi,
                                               animal.lo, animal.hi,  tier};
    }
    return rows;
}

constexpr auto kItemDrops = item_drop_rows();

constexpr int kJackpotPickups = 5;
constexpr int kTopFloorPickups = 5;

}  // namespace

// The span views a constant that lasts the whole run, so callers may keep it.
std::span<const DropRow> item_drops() {
    return kItemDrops;
}

// Stage 1 gives 10, stage 2 gives 12, stage 3 gives 16 and stage 10 gives 100.
double potato_hit_points(double stage) {
    return 10 + (stage - 1) * stage;
}

void Potato::on_create() {
    sprite = "s_potato";
    st().potatohp = potato_hit_points(st().stage);
    hpmax = st().potatohp;
    hplow = hpmax;
    ani = 0;
}

void Potato::on_alarm(int n) {
    if (n == 0) ani = 0;
}

void Potato::take_hit() {
    if (st().jackpot == 0) pay_jackpot();
    spawn_pickup(game(), PickupKind::Potato, x, y);
    ani = 1;
    set_alarm(0, 2);
    // Damage beyond the last hit point is lost, because clear_floor refills hplow: an attack of 50
    // on 3 hit points clears one floor, not several.
    hplow -= st().tpotatoattack;
    if (hplow <= 0) clear_floor();
}

void Potato::pay_jackpot() {
    // One roll decides all the pickups: 1 gives rubies, 2 to 10 give fiber, so rubies come one
    // time in ten.
    bool fiber = world().random().integer(1, 10) > 1;
    world().play(fiber ? "sd_newstage" : "sd_rubyin");
    for (int i = 0; i < kJackpotPickups; ++i) {
        spawn_pickup(game(), fiber ? PickupKind::Fiber : PickupKind::Ruby, x, y);
    }
    st().jackpot = 1;
    if (auto* c = state::controller(game())) c->arm_jackpot_timer();
}

void Potato::clear_floor() {
    // The drops go by the floor just cleared, so they are rolled before f rises: a row from floor
    // 10 is first rolled on clearing 10, not on reaching it.
    roll_item_drops(st().f);
    st().f += 1;
    // The stage in the record is still that of the floor just cleared (it is re-derived at
    // the next step), so the first floor of a stage keeps the previous stage's hit points.
    st().potatohp = potato_hit_points(st().stage);
    hpmax = st().potatohp;
    hplow = hpmax;
    if (st().f > st().ftop) pay_new_top_floor();
}

void Potato::roll_item_drops(double floor) {
    for (const DropRow& row : kItemDrops) {
        // Written as a negated test so that a floor that is not a number skips the row too.
        if (!(floor >= row.from)) continue;
        auto r = world().random().integer(1, row.range);
        PickupKind kind;
        // The tool's range is tested first, so a row gives at most one pickup, and a roll in
        // neither range gives none.
        if (r >= row.tool_lo && r <= row.tool_hi) {
            kind = PickupKind::Tool;
        } else if (r >= row.ani_lo && r <= row.ani_hi) {
            kind = PickupKind::Animal;
        } else {
            continue;
        }
        world().play("sd_rubyin");
        spawn_pickup(game(), kind, x, y, row.tier);
    }
}

void Potato::pay_new_top_floor() {
    world().play("sd_newstage");
    st().ftop = st().f;
    for (int i = 0; i < kTopFloorPickups; ++i) spawn_pickup(game(), PickupKind::Fiber, x, y);
    // Rubies come on top of the fiber when the new top floor is one past a multiple of ten, such
    // as 11, 21 or 31.
    if (std::fmod(st().ftop, 10) == 1) {
        world().play("sd_rubyin");
        for (int i = 0; i < kTopFloorPickups; ++i) spawn_pickup(game(), PickupKind::Ruby, x, y);
    }
}

void Potato::on_draw(engine::Canvas& canvas) {
    canvas.sprite(sprite, ani == 1 ? 1 : 0, x, y);
    widgets::draw_hit_points(canvas, x - 55, y + 30, x + 55, y + 50, y + 41, hplow, hpmax, notation());
}

void Potato::visit_fields(const engine::FieldVisitor& visit) const {
    visit("hpmax", hpmax);
    visit("hplow", hplow);
    visit("ani", ani);
}

}  // namespace field
