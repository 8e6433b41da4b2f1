// The harvest tab "채집": four stat upgrades, high-speed gathering and the fiber exchange.
#include <cmath>

#include "engine/touch_box.h"
#include "farm/controller.h"
#include "farm/fiber_shop.h"
#include "farm/touch_targets.h"
#include "state/number_text.h"
#include "widgets/drawing.h"
#include "widgets/upgrade.h"

namespace farm {

namespace {

using state::GameState;
using widgets::draw_cost_plate;
using widgets::Upgrade;

// The box runs from x 222 to 318 and y 314 to 346, centred on the plate that draw_harvest_tab puts
// at 270, 330, so a moved row must change in both places. The price grows by the square of the
// level handed in: a cost of 10 at level 3 becomes 19.
constexpr Upgrade kYield{{222, 318, 314, 346},
                         &GameState::potato,
                         &GameState::needpotatoget,
                         &GameState::potatogetlv,
                         &GameState::potatoget,
                         1,
                         0,
                         [](double cost, double lv) { return cost + lv * lv; }};
// The price rises by five times the level, so a cost of 10 at level 3 becomes 25.
constexpr Upgrade kAttack{{222, 318, 354, 386},
                          &GameState::potato,
                          &GameState::needpotatoattack,
                          &GameState::potatoattacklv,
                          &GameState::potatoattack,
                          1,
                          0,
                          [](double cost, double lv) { return cost + 5 * lv; }};
// Paid in rubies, with a flat rise of 100 whatever the level. draw_harvest_tab asks capped about
// this row and the next one.
constexpr Upgrade kSpeed{{222, 318, 394, 426},
                         &GameState::ruby,
                         &GameState::needattackspeed,
                         &GameState::attackspeedlv,
                         &GameState::attackspeed,
                         50,
                         41,
                         [](double cost, double) { return cost + 100; }};
// The rise is 10 at level 1, 90 at level 3 and 10009 at level 10. The added 9 keeps the price
// moving even at level 0.
constexpr Upgrade kFiberIncome{{222, 318, 434, 466},
                               &GameState::potato,
                               &GameState::needsecsic2,
                               &GameState::secsic2lv,
                               &GameState::secsic2,
                               1,
                               31,
                               [](double cost, double lv) { return cost + lv * lv * lv * lv + 9; }};
// Kept in row order, top to bottom, because harvest_upgrades hands this table to its callers. A
// new row also has to be drawn by hand in draw_harvest_tab.
constexpr const Upgrade* kUpgrades[] = {&kYield, &kAttack, &kSpeed, &kFiberIncome};

constexpr engine::TouchBox kHighSpeedSwitch{222, 318, 514, 546};
constexpr engine::TouchBox kFiberExchange{62, 158, 514, 546};

constexpr double kHighSpeedBonus = 300;  // percent points
constexpr double kHighSpeedMinFiber = 100;

}  // namespace

std::span<const Upgrade* const> harvest_upgrades() {
    return kUpgrades;
}

void Controller::release_on_harvest_tab(double x, double y) {
    auto& s = st();
    // The boxes are disjoint, so one release buys from at most one row; a row that is not
    // affordable stays silent.
    for (const Upgrade* u : kUpgrades) {
        if (u->box.holds(x, y) && affordable(s, *u)) {
            buy(s, *u);
            world().play("sd_up");
        }
    }
    if (kHighSpeedSwitch.holds(x, y)) toggle_high_speed_gathering();
    if (kFiberExchange.holds(x, y)) {
        world().play("sd_info");
        game().create<FiberShop>(180, 250, -20);
        s.popup = 1;
    }
}

// fiver in the record and fiverspeed in the controller change together here, so the mode and its
// bonus agree. Switching off works at any amount of fiber, switching on needs 100: with 99 and the
// mode off, a touch does nothing.
void Controller::toggle_high_speed_gathering() {
    auto& s = st();
    if (s.fiver == 1) {
        // The remaining fiber stays, and the running attack countdown ends as it was set.
        s.fiver = 0;
        fiverspeed = 0;
        world().play("sd_sic2");
    } else if (s.sic2 >= kHighSpeedMinFiber) {
        s.fiver = 1;
        fiverspeed = kHighSpeedBonus;
        set_alarm(kAttackTimer, 1);  // the faster rate takes hold at once
        set_alarm(kFiberDrain, 1);
        world().play("sd_fiver");
    }
}

void Controller::draw_harvest_tab(engine::Canvas& canvas) {
    using engine::Align;
    const auto& s = st();
    canvas.text("감자수확량 :", 40, 330);
    canvas.text("감자공격력 :", 40, 370);
    canvas.text("공격속도 :", 40, 410);
    canvas.text("초당식이섬유 :", 40, 450);
    // The stats run up to their row's plate.
    constexpr double kPlateLeft = 222 - 4;
    // The width is what remains between the start of the text and 218, four short of the plate: 78
    // here, 98 for speed and 68 for fiber.
    canvas.fitted_text(state::amount_text(s.tpotatoget, notation()), 140, 330, kPlateLeft - 140);
    canvas.fitted_text(state::amount_text(s.tpotatoattack, notation()), 140, 370, kPlateLeft - 140);
    // The bonus is added for display because fiverspeed is kept apart from tattackspeed: a total
    // of 450 is shown as 750 while the mode runs.
    canvas.fitted_text(state::amount_text(s.tattackspeed + fiverspeed, notation()) + "%", 120, 410,
                       kPlateLeft - 120);
    canvas.fitted_text(state::amount_text(s.secsic2, notation()), 150, 450, kPlateLeft - 150);

    canvas.sprite("s_topmenu", 0, 270, 330);
    canvas.sprite("s_potato1icon", 0, 240, 330);
    canvas.sprite("s_topmenu", 0, 270, 370);
    canvas.sprite("s_potato1icon", 0, 240, 370);
    draw_cost_plate(canvas, 410, capped(s, kSpeed), "s_rubyicon",
                    state::amount_text(s.needattackspeed, notation()));
    draw_cost_plate(canvas, 450, capped(s, kFiberIncome), "s_potato1icon",
                    state::number_text(s.needsecsic2, notation()));
    widgets::draw_amount_beside_icon(canvas, state::number_text(s.needpotatoget, notation()), 312, 330, 240);
    widgets::draw_amount_beside_icon(canvas, state::number_text(s.needpotatoattack, notation()), 312, 370,
                                     240);

    canvas.sprite("s_topmenu", 0, 110, 530);
    canvas.sprite("s_sicicon", 0, 80, 530);
    widgets::draw_amount_beside_icon(canvas, state::number_text(s.sic2, notation()), 152, 530, 80);
    canvas.text("식이섬유", 110, 500, Align::Centre);
    canvas.sprite(s.sic2 >= kHighSpeedMinFiber ? "s_topmenu" : "s_topmenu2", 0, 270, 530);
    canvas.sprite("s_sicicon", 0, 250, 530);
    canvas.text("고속채집", 270, 500, Align::Centre);
    // The label names what a touch will do, not the present state.
    canvas.text(s.fiver == 1 ? "off" : "on", 280, 530, Align::Centre);
}

}  // namespace farm
