// The potato tower: the tab, entering, upgrades, runs, the dragon and the reward.
#include <gtest/gtest.h>

#include "field/pickups.h"
#include "harness.h"
#include "state/number_text.h"
#include "tower/dragon.h"
#include "tower/dragon_reward.h"
#include "tower/tower_screen.h"

namespace {

// Tap positions on the screen. What a tap does there depends on the open tab: from the farm's
// opening tab, 270, 530 switches high-speed gathering on, while nearly the same spot is the enter
// button on the tower tab.
constexpr double kEnterX = 280, kEnterY = 530;
constexpr double kStartX = 180, kStartY = 590;
constexpr double kLeaveX = 50, kLeaveY = 340;
constexpr double kUpgradeX = 270;
constexpr double kAttackY = 420, kCriticalY = 460, kSpeedY = 500, kTimeY = 540;
constexpr double kRewardX2X = 130, kRewardLeaveX = 230, kRewardY = 310;

// Fetch it again after each entry: the o_dragon object is gone once the player is back on the
// farm.
tower::Dragon* dragon(Harness& h) {
    return h.game.first_of<tower::Dragon>("o_dragon");
}

// Checks nothing itself, so tests of a refused entry can use it too and then look at
// controller().map (1 on the farm, 2 in the tower). The tab has to be tapped first, or the second
// tap lands on another tab's button.
void enter(Harness& h) {
    h.tap(255, 595);  // the tower tab
    h.tap(kEnterX, kEnterY);
}

// Runs until the reward pop-up is up, at most `limit` frames.
void run_until_reward(Harness& h, int limit = 100000) {
    // The count is read before each step, so a pop-up already up costs no frame. Reaching the
    // limit ends the loop silently; callers check for the pop-up or its effects themselves.
    for (int i = 0; i < limit && h.count("o_dragonreward") == 0; ++i) h.frames(1);
}

TEST(TowerTab, ShowsEntriesAndTheDragon) {
    Harness h;
    h.start();
    h.tap(255, 595);
    ASSERT_NE(find_text(h.display(), "일일입장 3/3"), nullptr);
    EXPECT_EQ(find_text(h.display(), "일일입장 3/3")->color, engine::kWhite);
    EXPECT_NE(find_text(h.display(), "감자드래곤이\n등장했습니다"), nullptr);
    EXPECT_NE(find_text(h.display(), "입장"), nullptr);
}

TEST(Entering, SwitchesScreenAndClearsTheFarm) {
    Harness h;
    h.start();
    h.frames(60);  // a tool in flight
    h.state().sic2 = 500;
    h.tap(270, 530);  // high-speed gathering on
    // Both asserts make sure there is something to clear; without them the zero checks after
    // entering could pass on a farm that never had a tool or gathering.
    ASSERT_EQ(h.state().fiver, 1);
    ASSERT_GE(h.count("o_axe1"), 1);
    enter(h);
    EXPECT_EQ(h.controller().map, 2);
    EXPECT_EQ(h.state().fiver, 0);
    EXPECT_EQ(h.controller().fiverspeed, 0);
    for (const char* kind : {"o_potato", "o_ani1", "o_ani8", "o_hal", "o_dragonon", "o_axe1"}) {
        EXPECT_EQ(h.count(kind), 0) << kind;
    }
    EXPECT_EQ(h.count("o_dragon"), 1);
    auto played = h.played_in(h.frame());
    EXPECT_EQ(played, std::vector<std::string>{"sd_towerenter"}) << "no sd_sic2 for the gathering's end";
    EXPECT_NE(find_text(h.display(), "출발"), nullptr);
    EXPECT_NE(find_text(h.display(), "나가기"), nullptr);
}

TEST(Entering, RefusedWhileTheDragonIsAway) {
    Harness h;
    h.save.set_text("[save]\ndragonon=0\n");
    h.start();
    enter(h);
    EXPECT_EQ(h.controller().map, 1);
    EXPECT_NE(find_text(h.display(), "감자드래곤이\n자리에 없습니다"), nullptr);
}

TEST(Run, PopUpComesTowertimeFramesAfterTheStart) {
    Harness h;
    h.save.set_text("[save]\ndaytime=22\ntowertime=300\n");
    h.start();
    enter(h);
    h.tap(kStartX, kStartY);
    const auto start = h.frame();
    EXPECT_EQ(h.state().towerenter, 2);
    EXPECT_EQ(h.controller().towerstart, 1);
    EXPECT_EQ(h.played_in(start), std::vector<std::string>{"sd_towerstart"});
    h.frames(1);
    // At 60 frames a second, 300 frames left are 5.0 seconds and 299 are 4.98, which also prints
    // as 5.0.
    EXPECT_NE(find_text(h.display(), "5.0초"), nullptr) << "the seconds left, one decimal";
    EXPECT_EQ(find_text(h.display(), "출발"), nullptr) << "no start button during a run";
    // 1 + 298 frames make 299, one short of towertime, so this pair of checks pins the pop-up to
    // frame 300 exactly.
    h.frames(298);
    EXPECT_EQ(h.count("o_dragonreward"), 0);
    h.frames(1);
    EXPECT_EQ(h.frame(), start + 300);
    EXPECT_EQ(h.count("o_dragonreward"), 1);
    EXPECT_EQ(h.state().popup, 1);
    EXPECT_EQ(h.controller().towerstart, 0);
}

TEST(Run, FloorsAndRubiesForKnownAxes) {
    // Speed 100: axes at 1, 121, 241, ... after the start; attack 5 clears 10, 11, 13, 16 hit points
    // in 2, 3, 3, 4 hits.
    Harness h;
    h.save.set_text("[save]\ntowerattack=5\ntowertime=1500\n");
    h.start();
    enter(h);
    h.tap(kStartX, kStartY);
    run_until_reward(h);
    // 1500 frames: axes at +1, +121, ... +1441: 13 axes, all landing in time.
    auto* d = dragon(h);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->dragonf, 5) << "2 + 3 + 3 + 4 = 12 hits clear four floors";
    EXPECT_EQ(d->rubyreward, 10);
    // Damage beyond a floor's last hit point is lost. Floor 2 has 11 and takes three hits of 5,
    // wasting 4. The thirteenth hit is the first on floor 5, leaving 15 of 20; had the surplus
    // carried over, 65 damage less the 50 of four floors would leave 5.
    EXPECT_EQ(d->hplow, 20 - 5);
    EXPECT_EQ(h.frames_playing("sd_punch2").size(), 13u);
    // Rubies are paid when the flying pickups arrive, not when the floor is cleared, so the
    // balance is read only after they have had time to land, which they do under the pop-up.
    h.frames(200);
    EXPECT_EQ(h.state().ruby, 10) << "the floor pickups paid 1 + 2 + 3 + 4";
    EXPECT_NE(find_text(h.display(), "10"), nullptr);
    h.tap(kRewardX2X, kRewardY);
    // X2 pays the run's rubyreward of 10 a second time, on top of the 10 the pickups brought.
    EXPECT_EQ(h.state().ruby, 20);
    EXPECT_NE(find_text(h.display(), "20"), nullptr);
    h.tap(kRewardX2X, kRewardY);
    EXPECT_EQ(h.state().ruby, 20) << "X2 pays once";
    h.tap(kRewardLeaveX, kRewardY);
    EXPECT_EQ(h.controller().map, 1);
    EXPECT_EQ(h.state().popup, 0);
    EXPECT_EQ(h.count("o_dragonreward"), 0);
}

TEST(Run, EveryHitCriticalAtFullChance) {
    Harness h;
    h.save.set_text("[save]\ntowerattack=5\ntowercri=100\ntowertime=200\n");
    h.start();
    enter(h);
    h.tap(kStartX, kStartY);
    run_until_reward(h);
    h.frames(10);
    auto* d = dragon(h);
    EXPECT_EQ(d->dragonf, 2) << "two axes of 10 (at +1 and +121): floor 1 cleared, floor 2 left at 1";
    EXPECT_EQ(d->hplow, 1);
    EXPECT_EQ(h.frames_playing("sd_punch3").size(), 2u);
    EXPECT_TRUE(h.frames_playing("sd_punch2").empty());
}

// The roll is from 1 to 100 and is critical when it is at or below the chance, so a chance of 30
// covers exactly 30 rolls. A critical hit does double damage: floor 1's 10 hit points drop to 4
// with attack 3, against 7 for a plain hit.
TEST(Run, CriticalRollAgainstTheChance) {
    for (auto [roll, critical] : {std::pair{30, true}, {31, false}}) {
        Harness h;
        h.save.set_text("[save]\ntowercri=30\ntowerattack=3\n");
        h.start();
        enter(h);
        h.random.script(1, 100, roll);
        // Hitting the dragon directly leaves out the axe's flight and the run, so the scripted
        // roll is used by this one hit.
        dragon(h)->take_hit();
        EXPECT_EQ(dragon(h)->hplow, critical ? 4 : 7) << roll;
    }
}

TEST(Run, TheThirdRunOfADayTakesTheDragon) {
    Harness h;
    h.save.set_text("[save]\ndaytime=22\ntowertime=10\n");
    h.start();
    enter(h);
    for (int run = 0; run < 3; ++run) {
        h.tap(kStartX, kStartY);
        // The third run is started but not left, so the checks after the loop see the state while
        // it is still going.
        if (run < 2) {
            run_until_reward(h);
            h.tap(kRewardLeaveX, kRewardY);
            enter(h);
        }
    }
    EXPECT_EQ(h.state().towerenter, 0);
    EXPECT_EQ(h.state().dragonon, 0) << "at once, on the third start";
    run_until_reward(h);
    EXPECT_EQ(h.count("o_dragonreward"), 1) << "the run plays out";
    h.tap(kRewardLeaveX, kRewardY);
    h.tap(255, 595);
    EXPECT_NE(find_text(h.display(), "일일입장 0/3"), nullptr);
    EXPECT_NE(find_text(h.display(), "감자드래곤이\n자리에 없습니다"), nullptr);
    for (const auto& c : h.display()) EXPECT_NE(c.name, "s_dragonon");
    h.tap(kEnterX, kEnterY);
    EXPECT_EQ(h.controller().map, 1);
}

TEST(Run, LeavingDuringARunAbandonsIt) {
    Harness h;
    h.save.set_text("[save]\ndaytime=22\ntowerattack=100\n");
    h.start();
    enter(h);
    h.tap(kStartX, kStartY);
    // An axe takes about 7 frames to land, so the one thrown at +121 has hit by +130. Attack 100
    // clears a floor per hit, paying 1 + 2 rubies.
    h.frames(130);  // two axes: floors 1 and 2 cleared, 3 rubies on the way
    h.tap(kLeaveX, kLeaveY);
    EXPECT_EQ(h.controller().map, 1);
    EXPECT_EQ(h.controller().towerstart, 0);
    EXPECT_EQ(h.state().towerenter, 2);
    // Longer than the default run of 1800 frames, so a countdown that had survived the leaving
    // would have brought up the pop-up by now.
    h.frames(2000);
    EXPECT_EQ(h.count("o_dragonreward"), 0);
    EXPECT_EQ(h.state().ruby, 3) << "the pickups still flying paid on the farm";
}

TEST(Run, StartRefusedDuringARun) {
    Harness h;
    h.save.set_text("[save]\ndaytime=22\n");
    h.start();
    enter(h);
    h.tap(kStartX, kStartY);
    h.tap(kStartX, kStartY);
    EXPECT_EQ(h.state().towerenter, 2);
}

// The first three prices follow 1000 * (1 + n(n - 1) / 2) at level n: level 4 costs 1000 * 7. The
// time upgrade is paid in rubies and has its own sequence, rising by 20, 40, 70 and 110.
TEST(TowerUpgrades, CostSequencesAndCaps) {
    struct Case {
        const char* what;
        double y;
        double state::GameState::*cost;
        std::vector<double> costs;
        int cap_after;  // purchases until the cap; 0 for none
    } cases[] = {
        {"attack", kAttackY, &state::GameState::needtowerattack, {1000, 2000, 4000, 7000, 11000}, 0},
        {"critical", kCriticalY, &state::GameState::needtowercri, {1000, 2000, 4000, 7000, 11000}, 80},
        {"speed", kSpeedY, &state::GameState::needtowerspeed, {1000, 2000, 4000, 7000, 11000}, 77},
        {"time", kTimeY, &state::GameState::needtowertime, {100, 120, 160, 230, 340}, 0},
    };
    for (const Case& c : cases) {
        Harness h;
        h.start();
        enter(h);
        h.state().potato = 1e15;
        h.state().ruby = 1e15;
        std::vector<double> seen;
        for (std::size_t i = 0; i < c.costs.size(); ++i) {
            // The price is noted before the tap, so the first entry is the starting price and each
            // later one shows what the purchase before it did.
            seen.push_back(h.state().*c.cost);
            h.tap(kUpgradeX, c.y);
        }
        EXPECT_EQ(seen, c.costs) << c.what;
        if (c.cap_after == 0) continue;
        // The purchases above count towards the cap, so this goes on from them and taps three
        // times beyond it.
        for (int i = static_cast<int>(c.costs.size()); i < c.cap_after + 3; ++i) h.tap(kUpgradeX, c.y);
        EXPECT_NE(find_text(h.display(), "MAX"), nullptr) << c.what;
    }
    Harness h;
    h.start();
    enter(h);
    h.state().potato = 1e15;
    // A hundred taps pass both caps, 80 and 77; the surplus ones must change neither the values
    // nor the level.
    for (int i = 0; i < 100; ++i) {
        h.tap(kUpgradeX, kCriticalY);
        h.tap(kUpgradeX, kSpeedY);
    }
    EXPECT_EQ(h.state().towercri, 80);
    EXPECT_EQ(h.state().towercrilv, 81);
    EXPECT_EQ(h.state().towerspeed, 100 + 77 * 50);
    // The period agrees with 12000 / speed: 120 frames at speed 100, 60 at 200, and 12000 / 3950 =
    // 3.04 at the cap.
    EXPECT_NEAR(tower::throw_period(h.state().towerspeed), 3.04, 0.01) << "a little over 3 frames";
}

TEST(TowerUpgrades, TimeBoughtDuringARunLengthensOnlyTheNext) {
    Harness h;
    h.save.set_text("[save]\nruby=1000\n");
    h.start();
    enter(h);
    h.tap(kStartX, kStartY);
    const auto start = h.frame();
    h.frames(10);
    h.tap(kUpgradeX, kTimeY);
    EXPECT_EQ(h.state().towertime, 2100);
    run_until_reward(h);
    // The run keeps the 1800 frames it started with, although towertime already reads 2100.
    EXPECT_EQ(h.frame(), start + 1800);
}

TEST(TowerSave, OddSpeedsAndTimesNeitherCrashNorHang) {
    for (const char* save : {"[save]\ntowerspeed=0\n", "[save]\ntowerspeed=-100\n", "[save]\ntowertime=0\n",
                             "[save]\ntowertime=-5\n"}) {
        Harness h;
        h.save.set_text(save);
        h.start();
        enter(h);
        h.tap(kStartX, kStartY);
        // The limit leaves room for the default 1800 frames, which the two odd speeds run with. A
        // run that never ends stops here and fails the count below instead of hanging the test.
        run_until_reward(h, 2000);
        EXPECT_EQ(h.count("o_dragonreward"), 1) << save;
    }
}

TEST(Return, RebuildsTheFarmAndReArmsItsTimers) {
    Harness h;
    h.start();
    h.tap(105, 595);  // equipment tab, then the tower tab
    enter(h);
    h.frames(100);
    EXPECT_FALSE(h.controller().alarm_left(farm::kAttackTimer));
    EXPECT_FALSE(h.controller().alarm_left(farm::kOnceASecond));
    // Fixes the draw between 1800 and 3600 that the return makes for the box timer, so its value
    // can be checked exactly below.
    h.random.script(1800, 3600, 2000);
    h.tap(kLeaveX, kLeaveY);
    for (const char* kind : {"o_potato", "o_ani1", "o_ani2", "o_ani3", "o_ani4", "o_ani5", "o_ani6", "o_ani7",
                             "o_ani8", "o_hal", "o_dragonon"}) {
        EXPECT_EQ(h.count(kind), 1) << kind;
    }
    EXPECT_EQ(h.count("o_dragon"), 0);
    EXPECT_EQ(h.controller().menu[1], 1);
    // Read in the frame of the return, before any timer has counted down: each starts at its full
    // period and does not resume from where it stood on entering.
    EXPECT_EQ(h.controller().alarm_left(farm::kAttackTimer), 120);
    EXPECT_EQ(h.controller().alarm_left(farm::kOnceASecond), 60);
    EXPECT_EQ(h.controller().alarm_left(farm::kBoxTimer), 2000);
    auto played = h.played_in(h.frame());
    EXPECT_EQ(played, std::vector<std::string>{"sd_info"});
    h.frames(120);
    EXPECT_EQ(h.count("o_axe1"), 1) << "the farm throws again";
}

TEST(Return, ALateAxeClearsAFloorUnderThePopUp) {
    Harness h;
    h.save.set_text("[save]\ntowertime=120\ntowerspeed=200\ntowerattack=10\n");
    h.start();
    enter(h);
    h.tap(kStartX, kStartY);
    // Axes at +1, +61 and +121: the last is thrown after the countdown... no: the countdown ends at
    // +120, so the axe of +61 is the last thrown; it lands at about +68. Throw one more by hand.
    run_until_reward(h);
    auto* d = dragon(h);
    const double before = d->rubyreward;
    h.game.create<tower::DragonAxe>(tower::kAxeX, tower::kAxeY, tower::kAxeDepth);
    h.frames(20);
    // Clearing a floor adds that floor's number to the reward. The run's two hits of 10 clear
    // floor 1 and leave floor 2 at 1 of 11; this axe clears it, so dragonf becomes 3 and the
    // reward grows by 2, from 1 to 3.
    EXPECT_EQ(d->rubyreward, before + d->dragonf - 1);
    // The open pop-up has to show the new total, not the one it came up with.
    EXPECT_NE(find_text(h.display(), state::whole_text(d->rubyreward)), nullptr);
    EXPECT_EQ(h.count("o_dragonaxe"), 0);
}

TEST(Dragon, LooksByFloorAndBar) {
    for (auto [floor, look] : {std::pair{1.0, "s_dragon1"},
                               {20.0, "s_dragon1"},
                               {21.0, "s_dragon2"},
                               {60.0, "s_dragon3"},
                               {80.0, "s_dragon4"},
                               {81.0, "s_dragon5"},
                               {500.0, "s_dragon5"}}) {
        Harness h;
        h.start();
        enter(h);
        auto* d = dragon(h);
        // One hit point left on the floor below, attack 1 and a roll of 100 that is not critical:
        // the hit clears that floor and brings the dragon to the wanted one through the ordinary
        // path, in its hurt frame.
        d->dragonf = floor - 1;
        d->hplow = 1;
        h.state().towerattack = 1;
        h.random.script(1, 100, 100);
        d->take_hit();
        h.frames(1);
        bool drawn = false;
        for (const auto& c : h.display()) drawn |= c.name == look && c.frame == 1;
        EXPECT_TRUE(drawn) << floor << " hurt frame of " << look;
        EXPECT_NE(find_text(h.display(), state::whole_text(floor) + " 층"), nullptr);
    }
    // These fit 10 + n(n - 1) / 2 for floor n: floor 5 gives 10 + 10 = 20 and floor 21 gives 10 +
    // 210 = 220.
    EXPECT_EQ(tower::dragon_hit_points(1), 10);
    EXPECT_EQ(tower::dragon_hit_points(5), 20);
    EXPECT_EQ(tower::dragon_hit_points(20), 200);
    EXPECT_EQ(tower::dragon_hit_points(21), 220);
}

}  // namespace
