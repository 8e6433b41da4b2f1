/*
 * Runs the tower from the farm's tab to the end of a run. Entering the screen creates the dragon,
 * and starting a run spends an entry and sets two controller alarms, one that throws axes and one
 * that counts the time down. Both alarms set themselves again for as long as the controller's
 * towerstart is 1. When the time is gone the reward pop-up is created, while leaving early clears
 * towerstart and removes the dragon and its axes. Upgrades are bought by taps on the same screen,
 * also during a run.
 */
#include "tower/tower_screen.h"
#include "state/kind_names.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/touch_box.h"
#include "state/number_text.h"
#include "tower/dragon.h"
#include "tower/dragon_reward.h"
#include "widgets/drawing.h"
#include "widgets/upgrade.h"

namespace tower {

namespace {

using state::ControllerBase;
using state::GameState;
using widgets::Upgrade;

// Edges come in the order left, right, top, bottom.
constexpr engine::TouchBox kEnter{235, 326, 516, 542};
constexpr engine::TouchBox kLeave{28, 80, 322, 352};
constexpr engine::TouchBox kStart{132, 228, 574, 606};

// The first three set their cost anew: 1000 at level 1 and 1000 x (L - 1) more for each step.
double triangular_cost(double, double lv) {
    // Levels 1 to 4 give 1000, 2000, 4000 and 7000. The old cost passed in is ignored, so the
    // result depends on the level alone.
    return 1000 + 1000 * (lv - 1) * lv / 2;
}

// Each upgrade's box reaches 16 pixels above and below its row's y in draw (420 gives 404 to 436),
// so the two must be moved together.
constexpr Upgrade kAttack{{222, 318, 404, 436},
                          &GameState::potato,
                          &GameState::needtowerattack,
                          &GameState::towerattacklv,
                          &GameState::towerattack,
                          1,
                          0,
                          triangular_cost};
constexpr Upgrade kCritical{{222, 318, 444, 476},
                            &GameState::potato,
                            &GameState::needtowercri,
                            &GameState::towercrilv,
                            &GameState::towercri,
                            1,
                            81,
                            triangular_cost};
constexpr Upgrade kSpeed{{222, 318, 484, 516},
                         &GameState::potato,
                         &GameState::needtowerspeed,
                         &GameState::towerspeedlv,
                         &GameState::towerspeed,
                         50,
                         78,
                         triangular_cost};
// Unlike the other three this cost builds on the old one: levels 1, 2 and 3 add 10, 20 and 40, so
// at level 3 a cost of 100 becomes 140. It is paid in rubies.
constexpr Upgrade kTime{{222, 318, 524, 556},
                        &GameState::ruby,
                        &GameState::needtowertime,
                        &GameState::towertimelv,
                        &GameState::towertime,
                        300,
                        0,
                        [](double cost, double lv) { return cost + 10 + 10 * (lv - 1) * lv / 2; }};
constexpr const Upgrade* kUpgrades[] = {&kAttack, &kCritical, &kSpeed, &kTime};

// Seconds with one decimal; a time limit grown past 10^9 seconds by the number display rule
// (its printed digits would not fit the buffer, nor the bar).
std::string one_decimal(double v, state::Notation n) {
    // An infinite value or NaN is shown as 0.0.
    if (!std::isfinite(v)) v = 0;
    if (std::fabs(v) >= 1e9) return state::amount_text(v, n);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

}  // namespace

engine::TouchBox enter_box() {
    return kEnter;
}

engine::TouchBox leave_box() {
    return kLeave;
}

engine::TouchBox start_box() {
    return kStart;
}

// A speed of 100 gives an axe every 120 frames, 200 one every 60. The test is written as a negated
// >= so that NaN, which fails every comparison, is caught too. With the divisor at least 1 the
// period stays at 12000 frames or less.
double throw_period(double towerspeed) {
    // As with the farm's attack timer: a speed that only a damaged save can hold counts as 100.
    if (!(towerspeed >= 1) || !std::isfinite(towerspeed)) towerspeed = 100;
    return 120 * (100 / towerspeed);
}

void release_on_tower_tab(state::Game& game, ControllerBase& c, double x, double y) {
    if (kEnter.holds(x, y) && game.st.dragonon == 1) c.enter_tower();
}

void draw_tower_tab(const state::Game& game, engine::Canvas& canvas) {
    using engine::Align;
    const auto& s = game.st;
    const state::Notation n = game.settings.notation;
    canvas.sprite("s_towerimage", s.dragonon == 1 ? 0 : 1, 10, 300);  // frame 1: no dragon by the tower
    // Centred on 68 and at most 108 wide, the text stays between 14 and 122.
    canvas.fitted_text("일일입장 " + state::amount_text(s.towerenter, n) + "/3", 68, 318, 2 * (68 - 14),
                       Align::Centre, engine::kWhite);
    if (s.dragonon == 1) {
        canvas.text("감자드래곤이\n등장했습니다", 280, 492, Align::Centre);
        canvas.sprite("s_topmenu", 0, 280, 530);
    } else {
        canvas.text("감자드래곤이\n자리에 없습니다", 280, 492, Align::Centre);
        canvas.sprite("s_topmenu2", 0, 280, 530);
    }
    canvas.text("입장", 280, 530, Align::Centre);
}

void TowerScreen::enter(ControllerBase&) {
    game_.loop("sd_bgm2");
    game_.play("sd_towerenter");
    // A new dragon starts at floor 1 with no rubies gathered, so progress does not carry over from
    // one visit to the next.
    game_.create<Dragon>(kDragonX, kDragonY, kDragonDepth);
}

void TowerScreen::leave(ControllerBase& c) {
    game_.stop("sd_bgm2");
    c.towerstart = 0;  // a run under way is abandoned; its entry stays spent
    game_.destroy_all(state::kinds::kDragon);
    game_.destroy_all(state::kinds::kDragonAxe);
}

// The caller checks that the dragon is there and no run is under way; nothing is checked here.
// Both alarms are set to 1, so the first axe and the first count come at once rather than after a
// full period.
void start_run(state::Game& game, ControllerBase& c) {
    auto& s = game.st;
    game.play("sd_towerstart");
    // Spent before the test below: with 1 entry left it becomes 0 and dragonon is cleared. Only
    // that flag changes, and the dragon on the screen stays for the run.
    s.towerenter -= 1;
    // The run counts down its own copy, in frames, so towertime itself is left alone.
    c.towertimelow = s.towertime;
    c.towerstart = 1;
    c.set_alarm(state::kTowerThrow, 1);
    c.set_alarm(state::kTowerCountdown, 1);
    // The start that spends the last entry takes the dragon away until the next day.
    if (s.towerenter <= 0) s.dragonon = 0;
}

void TowerScreen::release(ControllerBase& c, double x, double y) {
    auto& s = game_.st;
    // Tested first, and it returns, so a tap that leaves the tower can neither start a run nor buy
    // anything.
    if (kLeave.holds(x, y)) {
        c.return_to_farm();
        return;
    }
    if (kStart.holds(x, y) && s.dragonon == 1 && c.towerstart == 0) start_run(game_, c);
    for (const Upgrade* u : kUpgrades) {
        // The boxes do not overlap, so one release buys at most one level.
        if (u->box.holds(x, y) && affordable(s, *u)) {
            buy(s, *u);
            game_.play("sd_up");
        }
    }
}

void TowerScreen::alarm(ControllerBase& c, int n) {
    // Leaving or running out of time clears towerstart without cancelling the alarms here; one
    // still pending stops at this line and is not set again.
    if (c.towerstart != 1) return;
    if (n == state::kTowerThrow) {
        // The alarm is set again even when no axe is thrown, so throwing goes on once the map is
        // the tower's.
        if (c.map == state::kTowerScreen) game_.create<DragonAxe>(kAxeX, kAxeY, kAxeDepth);
        // The speed is read anew for each throw, so an upgrade bought during a run counts from the
        // next period on.
        c.set_alarm(state::kTowerThrow, throw_period(game_.st.towerspeed));
    } else if (n == state::kTowerCountdown) {
        // One frame a count: a towertime of 600 lasts 10 seconds.
        c.towertimelow -= 1;
        c.set_alarm(state::kTowerCountdown, 1);
        // A run of no time at all (a save can hold any towertime) ends on its first count.
        if (c.towertimelow <= 0) {
            // Cleared together with creating the pop-up, so a run brings up only one.
            c.towerstart = 0;
            game_.create<DragonReward>(kRewardX, kRewardY, kRewardDepth);
        }
    }
}

void TowerScreen::draw(ControllerBase& c, engine::Canvas& canvas) {
    using engine::Align;
    const auto& s = game_.st;
    const state::Notation n = game_.settings.notation;
    canvas.sprite("s_towermap", 0, 0, 0);
    widgets::draw_top_bar(canvas, s, n);
    canvas.sprite("s_towerexit", 0, 50, 340);
    canvas.text("나가기", 50, 366, Align::Centre);
    canvas.sprite("s_towermenu", 0, 180, 500);

    struct Row {
        const Upgrade& upgrade;
        double y;
        const char* label;
        std::string value;
        const char* icon;
    } rows[] = {
        {kAttack, 420, "공격력 :", state::amount_text(s.towerattack, n), "s_potato1icon"},
        {kCritical, 460, "치명타 :", state::amount_text(s.towercri, n) + "%", "s_potato1icon"},
        {kSpeed, 500, "공격속도 :", state::amount_text(s.towerspeed, n) + "%", "s_potato1icon"},
        {kTime, 540, "제한시간 :", state::amount_text(s.towertime / 60, n) + "초", "s_rubyicon"},
    };
    for (const Row& r : rows) {
        canvas.text(r.label, 48, r.y);                         // clear of the panel's stone rim
        canvas.fitted_text(r.value, 138, r.y, 222 - 4 - 138);  // up to the row's plate
        widgets::draw_cost_plate(canvas, r.y, widgets::capped(s, r.upgrade), r.icon,
                                 state::number_text(s.*r.upgrade.cost, n));
    }
    if (c.towerstart == 1) {
        // The share left in percent: 900 of 1200 frames gives 75. The test keeps a towertime of 0
        // from dividing.
        double left = s.towertime > 0 ? c.towertimelow / s.towertime * 100 : 0;
        widgets::draw_progress_bar(canvas, 110, 330, 250, 350, left);
        // A white rim keeps the black seconds readable over the dark green fill.
        const std::string seconds = one_decimal(c.towertimelow / 60, n) + "초";
        constexpr double kRoom = 250 - 110 - 6;  // inside the bar, rim and all
        for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
            canvas.fitted_text(seconds, 180 + dx, 340 + dy, kRoom, Align::Centre, engine::kWhite);
        }
        // Drawn last so that it lies on top of the four white copies.
        canvas.fitted_text(seconds, 180, 340, kRoom, Align::Centre);
    } else {
        canvas.sprite("s_topmenu", 0, 180, 590);
        canvas.text("출발", 180, 590, Align::Centre);
    }
}

}  // namespace tower
