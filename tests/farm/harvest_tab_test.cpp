// The screen frame, the harvest tab, high-speed gathering and the fiber exchange.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

// Drives the game through taps and frames on a harness, then checks the game state, the
// controller's fields, the sounds of the current frame and the display list. Every test starts
// from a fresh Harness and calls start(), then writes balances straight into the state so that the
// tap under test is affordable or falls just short. A tap runs a frame of its own, so checks right
// after it see its result. A value written directly to the state needs a further frame before the
// display shows it.
constexpr double kUpgradeX = 270;
// The four upgrade rows stand 40 apart, and the yield box reaches 16 either side of its centre
// (314 to 346), so a tap at one centre stays clear of the next row.
constexpr double kYieldY = 330, kAttackY = 370, kSpeedY = 410, kFiberIncomeY = 450, kSwitchY = 530;

// Costs of successive purchases, and where the cap stops them.
TEST(HarvestTab, UpgradeCostSequencesAndCaps) {
    struct Case {
        const char* what;
        double y;
        // A pointer to member, so one loop can read a different price field of the state for each
        // row of the table.
        double state::GameState::*cost;
        // Prices as they stand before each tap, the starting price first. The yield steps are 4,
        // 9, 16, 25 and 36, taking 10 to 14, 23, 39, 64 and 100; the speed price climbs by a flat
        // 100.
        std::vector<double> costs;
        int buys_until_cap;  // -1: no cap within the test
    } cases[] = {
        {"yield", kYieldY, &state::GameState::needpotatoget, {10, 14, 23, 39, 64, 100}, -1},
        {"attack", kAttackY, &state::GameState::needpotatoattack, {10, 20, 35, 55, 80, 110}, -1},
        {"speed", kSpeedY, &state::GameState::needattackspeed, {100, 200, 300, 400, 500, 600}, 40},
        {"fiber income", kFiberIncomeY, &state::GameState::needsecsic2, {10, 35, 125, 390, 1024, 2329}, 30},
    };
    for (const Case& c : cases) {
        Harness h;
        h.start();
        // Large enough that money is not what stops a purchase, yet below 2^53, where a double
        // still holds whole numbers exactly. With a far larger balance a small price would vanish
        // in rounding and the comparison at the cap would prove nothing.
        h.state().potato = 1e15;
        h.state().ruby = 1e15;
        std::vector<double> seen;
        for (std::size_t i = 0; i < c.costs.size(); ++i) {
            // The price must be read before the tap, which moves it on. A tap that failed to buy
            // would show up as the same price twice.
            seen.push_back(h.state().*c.cost);
            h.tap(kUpgradeX, c.y);
        }
        EXPECT_EQ(seen, c.costs) << c.what;
        if (c.buys_until_cap < 0) continue;
        // Carries on from the purchases already made: for speed, i runs from 6 to 39, which brings
        // the total to 40.
        for (int i = static_cast<int>(c.costs.size()); i < c.buys_until_cap; ++i) h.tap(kUpgradeX, c.y);
        // Both balances are kept because the table does not say which currency a row spends.
        double potato = h.state().potato, ruby = h.state().ruby;
        h.tap(kUpgradeX, c.y);
        EXPECT_EQ(h.state().potato, potato) << c.what << " at its cap";
        EXPECT_EQ(h.state().ruby, ruby) << c.what << " at its cap";
        EXPECT_TRUE(h.played_in(h.frame()).empty()) << c.what;
        ASSERT_NE(find_text(h.display(), "MAX"), nullptr) << c.what;
        EXPECT_EQ(find_text(h.display(), "MAX")->x, 290);
        EXPECT_TRUE(sprite_at(h.display(), "s_topmenu2", 270, c.y)) << c.what;
    }
}

TEST(HarvestTab, SpeedCapAfterFortyAndFiberCapAfterThirty) {
    Harness h;
    h.start();
    h.state().potato = 1e15;
    h.state().ruby = 1e15;
    // Five taps more than the cap allows. The 40 that buy lift the level from 1 to 41, and the
    // price is left at 100 x 41 = 4100.
    for (int i = 0; i < 45; ++i) h.tap(kUpgradeX, kSpeedY);
    for (int i = 0; i < 35; ++i) h.tap(kUpgradeX, kFiberIncomeY);
    EXPECT_EQ(h.state().attackspeedlv, 41);
    EXPECT_EQ(h.state().attackspeed, 2000);
    EXPECT_EQ(h.state().needattackspeed, 4100);
    EXPECT_EQ(h.state().secsic2lv, 31);
    EXPECT_EQ(h.state().secsic2, 30);
}

TEST(HarvestTab, ExactCostBuysAndOneShortDoesNothing) {
    Harness h;
    h.start();
    // Exactly the first price, so the comparison has to accept equality and leave 0.
    h.state().potato = 10;
    h.tap(kUpgradeX, kYieldY);
    EXPECT_EQ(h.state().potato, 0);
    EXPECT_EQ(h.state().potatoget, 1);
    EXPECT_EQ(h.state().potatogetlv, 2);
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_up"});
    // The price is now 14, so 13 is one short; likewise 99 rubies below against a speed price of
    // 100.
    h.state().potato = 13;
    h.tap(kUpgradeX, kYieldY);
    EXPECT_EQ(h.state().potato, 13);
    EXPECT_TRUE(h.played_in(h.frame()).empty());
    h.state().ruby = 99;
    h.tap(kUpgradeX, kSpeedY);
    EXPECT_EQ(h.state().ruby, 99);
}

TEST(HarvestTab, BoxesAreOpenIntervals) {
    Harness h;
    h.start();
    h.state().potato = 1000;
    // The four edge midpoints of the yield box, 222 to 318 by 314 to 346. With 1000 potatoes in
    // hand, a refusal can come from the position alone. The first element names std::pair, which
    // fixes the type of the braced ones after it.
    for (auto [x, y] : {std::pair{222.0, 330.0}, {318.0, 330.0}, {270.0, 314.0}, {270.0, 346.0}}) {
        h.tap(x, y);
        EXPECT_EQ(h.state().potatogetlv, 1) << x << "," << y;
    }
    // Half a pixel inside two edges at once, close to the corner, is enough to buy.
    h.tap(222.5, 314.5);
    EXPECT_EQ(h.state().potatogetlv, 2);
}

TEST(HarvestTab, ShowsTotalsAndCosts) {
    Harness h;
    h.start();
    // Shown in units of 10,000 and rounded down: 123456 / 10000 = 12.3456 gives 12만.
    h.state().needpotatoget = 123456;
    h.frames(1);
    EXPECT_NE(find_text(h.display(), "12만"), nullptr);
    ASSERT_NE(find_text(h.display(), "100%"), nullptr);
    EXPECT_EQ(find_text(h.display(), "100%")->x, 120);
    EXPECT_NE(find_text(h.display(), "감자농장 1 층"), nullptr);
    EXPECT_NE(find_text(h.display(), "최고층 : 1층"), nullptr);
    EXPECT_TRUE(sprite_at(h.display(), "s_topmenu2", 270, kSwitchY)) << "greyed below 100 fiber";
    EXPECT_TRUE(sprite_at(h.display(), "s_menu1", 30, 595));
}

TEST(HighSpeed, StartsWithHundredFiberAndNotWithNinetyNine) {
    Harness h;
    h.start();
    h.frames(1);
    h.state().sic2 = 99;
    h.tap(kUpgradeX, kSwitchY);
    EXPECT_EQ(h.state().fiver, 0);
    EXPECT_TRUE(h.played_in(h.frame()).empty());
    // The same tap with one fiber more, so the threshold includes 100 itself.
    h.state().sic2 = 100;
    h.tap(kUpgradeX, kSwitchY);
    EXPECT_EQ(h.state().fiver, 1);
    EXPECT_EQ(h.controller().fiverspeed, 300);
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_fiver"});
    EXPECT_NE(find_text(h.display(), "고속채집중!"), nullptr);
    // The plain 100% and the 300 of fiverspeed add up to 400%.
    EXPECT_NE(find_text(h.display(), "400%"), nullptr);
    EXPECT_NE(find_text(h.display(), "off"), nullptr);
    h.frames(1);
    EXPECT_EQ(h.count("o_axe1"), 1) << "the attack timer fires on the next frame";
    EXPECT_EQ(h.controller().alarm_left(farm::kAttackTimer), 30);
}

TEST(HighSpeed, EndsByTheDrain) {
    Harness h;
    h.start();
    h.frames(1);
    h.state().sic2 = 100;
    h.tap(kUpgradeX, kSwitchY);  // frame 2
    // The drain runs in frames 3 to 102, one fiber a frame, so 100 fiber last exactly 100 frames.
    // The mode is still on at that point and ends in the following frame.
    h.frames(100);               // the drain takes the last fiber in frame 102
    EXPECT_EQ(h.state().sic2, 0);
    EXPECT_EQ(h.state().fiver, 1);
    h.frames(1);
    EXPECT_EQ(h.state().fiver, 0);
    EXPECT_EQ(h.controller().fiverspeed, 0);
    EXPECT_EQ(h.controller().maxsic2, 100);
    EXPECT_EQ(find_text(h.display(), "고속채집중!"), nullptr);
}

TEST(HighSpeed, StopsByTheSwitchKeepingTheFiberAndTheCountdown) {
    Harness h;
    h.start();
    h.frames(1);
    // Far more than ten frames can drain, so the stop below comes from the switch and not from
    // running dry.
    h.state().sic2 = 500;
    h.tap(kUpgradeX, kSwitchY);
    h.frames(10);
    // An optional, dereferenced below, so the attack timer has to be armed here. The tap's own
    // frame takes one off it; a timer restarted or cleared by the switch would not match.
    auto countdown = h.controller().alarm_left(farm::kAttackTimer);
    h.tap(kUpgradeX, kSwitchY);
    EXPECT_EQ(h.state().fiver, 0);
    EXPECT_EQ(h.controller().fiverspeed, 0);
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_sic2"});
    EXPECT_EQ(h.controller().alarm_left(farm::kAttackTimer), *countdown - 1);
    double left = h.state().sic2;
    h.frames(10);
    EXPECT_EQ(h.state().sic2, left);
}

TEST(HighSpeed, GaugeOnTheFirstFrameDoesNotFail) {
    Harness h;
    h.start();
    // Set before any frame has run, so the tap makes the very first frame draw the gauge with the
    // mode just switched on.
    h.state().sic2 = 100;
    h.tap(kUpgradeX, kSwitchY);
    // Without this flag the loop would pass even when no bar is drawn at that place.
    bool gauge = false;
    for (const auto& c : h.display()) {
        if (c.kind == engine::DrawCommand::Kind::Bar && c.x == 130 && c.y == 110) {
            gauge = true;
            EXPECT_GE(c.percent, 0);
            EXPECT_LE(c.percent, 100);
        }
    }
    EXPECT_TRUE(gauge);
}

TEST(Gate, AReleaseWhileClosedOnlySaves) {
    Harness h;
    h.start();
    h.frames(2);
    // Closes the gate by hand, with no pop-up on screen. The taps aim at the info button, the
    // equipment tab, the yield upgrade, the high-speed switch and the fiber exchange, and 1000
    // potatoes would pay for the upgrade.
    h.state().popup = 1;
    h.state().potato = 1000;
    int writes = h.save.writes();
    for (auto [x, y] :
         {std::pair{20.0, 20.0}, {105.0, 595.0}, {270.0, 330.0}, {270.0, 530.0}, {110.0, 530.0}}) {
        h.tap(x, y);
    }
    EXPECT_EQ(h.save.writes(), writes + 5);
    EXPECT_EQ(h.state().potato, 1000);
    EXPECT_EQ(h.controller().menu[1], 1);
    EXPECT_EQ(h.count("o_infopotato"), 0);
    EXPECT_EQ(h.count("o_sicshop"), 0);
    // Covers the sounds of the fifth tap's frame alone; the state checks above cover all five.
    EXPECT_TRUE(h.played_in(h.frame()).empty());
}

TEST(TabBar, SelectionAndSlotReset) {
    Harness h;
    h.start();
    h.tap(105, 595);  // equipment
    // menu works as a set of flags indexed from 1: harvest, equipment, animals, tower. A tab
    // change must set one and clear the one before.
    EXPECT_EQ(h.controller().menu[2], 1);
    EXPECT_EQ(h.controller().menu[1], 0);
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_pick"});
    EXPECT_TRUE(sprite_at(h.display(), "s_menu2", 105, 595));
    h.tap(100, 335);  // slot 2
    EXPECT_EQ(h.controller().selected_slot(), 2);
    h.tap(105, 595);  // the selected tab again: sound, nothing else
    EXPECT_EQ(h.controller().selected_slot(), 2);
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_pick"});
    h.tap(180, 595);  // animals: back to slot 1
    EXPECT_EQ(h.controller().menu[3], 1);
    EXPECT_EQ(h.controller().selected_slot(), 1);
    // A slot other than 1 is needed here, or keeping the slot and resetting it would look the
    // same.
    h.tap(155, 390);  // slot 6
    h.tap(255, 595);  // tower tab keeps the slot
    EXPECT_EQ(h.controller().menu[4], 1);
    EXPECT_EQ(h.controller().selected_slot(), 6);
    h.tap(30, 595);
    EXPECT_EQ(h.controller().menu[1], 1);
    for (int tab = 2; tab <= 4; ++tab) EXPECT_EQ(h.controller().menu[tab], 0);
}

TEST(FiberExchange, BuysStaysOpenAndClosesOutside) {
    Harness h;
    h.start();
    // Enough for either offer, so an opening tap that also bought would show. The first purchase
    // then leaves 99, one short of the larger offer.
    h.state().ruby = 109;
    h.tap(110, 530);
    ASSERT_EQ(h.count("o_sicshop"), 1);
    EXPECT_EQ(h.state().popup, 1);
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_info"});
    EXPECT_EQ(h.state().ruby, 109) << "the release that opens it does not buy";
    h.tap(220, 200);
    EXPECT_EQ(h.state().ruby, 99);
    EXPECT_EQ(h.state().sic2, 1000);
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_sic2"});
    h.tap(220, 280);  // 100 rubies: too few
    EXPECT_EQ(h.state().ruby, 99);
    EXPECT_EQ(h.count("o_sicshop"), 1);
    h.state().ruby = 9;
    h.tap(220, 200);  // 10 rubies: too few
    EXPECT_EQ(h.state().ruby, 9);
    EXPECT_EQ(h.count("o_sicshop"), 1);
    EXPECT_TRUE(h.played_in(h.frame()).empty());
    h.state().ruby = 100;
    h.tap(220, 280);
    // The small offer gave 1000 and the large one adds 10000.
    EXPECT_EQ(h.state().sic2, 11000);
    h.tap(172, 200);  // just outside the box
    EXPECT_EQ(h.count("o_sicshop"), 0);
    EXPECT_EQ(h.state().popup, 0);
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_info"});
}

TEST(TopBar, AmountsByTheDisplayRule) {
    Harness h;
    h.start();
    // 1234.5678 units of 10,000 are cut to 1234만, while the 99999 rubies below are still written
    // out in full.
    h.state().potato = 12345678;
    h.state().ruby = 99999;
    h.frames(1);
    ASSERT_NE(find_text(h.display(), "1234만"), nullptr);
    EXPECT_EQ(find_text(h.display(), "1234만")->x, 244);
    ASSERT_NE(find_text(h.display(), "99999"), nullptr);
    EXPECT_EQ(find_text(h.display(), "99999")->x, 343);
}

TEST(DailyButton, OnlyWithATrustedClock) {
    Harness h;
    h.start();
    h.tap(20, 50);
    EXPECT_EQ(h.count("o_dayreward"), 0);
    EXPECT_FALSE(sprite_at(h.display(), "s_daybutton", 20, 50));
    h.state().correcttime = 1;
    h.frames(1);
    EXPECT_TRUE(sprite_at(h.display(), "s_daybutton", 20, 50));
    EXPECT_TRUE(sprite_at(h.display(), "s_redone", 30, 40));
    h.tap(20, 50);
    EXPECT_EQ(h.count("o_dayreward"), 1);
    EXPECT_EQ(h.state().popup, 1);
    // The red mark disappears when both reward flags are zero; the clock stays valid, so the clock
    // is not what hides it.
    h.state().dayreward1 = 0;
    h.state().dayreward2 = 0;
    h.frames(1);
    EXPECT_FALSE(sprite_at(h.display(), "s_redone", 30, 40));
}

}  // namespace
