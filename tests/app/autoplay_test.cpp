// The autoplayer: every policy plays only by taps, on the real game, and does what it says.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/autoplay.h"
#include "daily/day_reward.h"
#include "farm/controller.h"
#include "field/old_man.h"
#include "harness.h"

namespace {

using app::Autoplayer;
using app::Policy;

// Runs n frames, each with the autoplayer's tap if it makes one; returns the taps made.
int play(Harness& h, Autoplayer& player, int n) {
    int taps = 0;
    for (int i = 0; i < n; ++i) {
        if (auto tap = player.next_tap(h.game)) {
            h.tap(tap->x, tap->y);
            ++taps;
        } else {
            h.frames(1);
        }
    }
    return taps;
}

// Starts the game and runs it past the time keeper's first look, which on a first start
// counts as a new day and gives the daily things back.
void start(Harness& h) {
    h.start();
    h.frames(30);
}

TEST(Autoplay, PolicyNames) {
    EXPECT_EQ(app::parse_policy("idle"), Policy::Idle);
    EXPECT_EQ(app::parse_policy("frugal"), Policy::Frugal);
    EXPECT_EQ(app::parse_policy("eager"), Policy::Eager);
    EXPECT_EQ(app::parse_policy("Eager"), std::nullopt);
    EXPECT_EQ(app::parse_policy(""), std::nullopt);
}

TEST(Autoplay, IdleNeverTaps) {
    Harness h;
    start(h);
    h.state().potato = 1e9;
    h.state().ruby = 1e6;
    Autoplayer idle(Policy::Idle);
    EXPECT_EQ(play(h, idle, 600), 0);
    EXPECT_EQ(h.state().potatogetlv, 1);
}

// Owns every animal and the best tool sold, so that no price ever tempts the autoplayer, and
// has no tower entries left.
void nothing_to_buy(state::GameState& s) {
    for (int t = 1; t <= 7; ++t) s.aniget[t] = 1;
    s.axeget[7] = 1;
    s.axeon[1] = 0;
    s.axeon[7] = 1;
    s.needpotatoget = s.needpotatoattack = s.needsecsic2 = 1e12;
    s.towerenter = 0;
}

// Frugal: the cheapest affordable buy first, the speed upgrade with rubies, the best tool on.
TEST(Autoplay, FrugalBuysCheapestFirstAndEquipsTheBestTool) {
    Harness h;
    start(h);
    auto& s = h.state();
    s.potato = 1200;  // a run of upgrades from 10 potatoes each, cheaper than the rabbit (1000)
    s.ruby = 150;
    s.axeget[4] = 1;  // a sickle dropped, not yet on
    Autoplayer frugal(Policy::Frugal);
    play(h, frugal, 600);
    EXPECT_EQ(s.axeon[4], 1);
    EXPECT_EQ(s.axeon[1], 0);
    EXPECT_GE(s.attackspeedlv, 2);  // 100 rubies
    EXPECT_LT(s.ruby, s.needattackspeed);
    EXPECT_GT(s.potatogetlv + s.potatoattacklv + s.secsic2lv, 6);
    EXPECT_LT(s.potato, std::min({s.needpotatoget, s.needpotatoattack, s.needsecsic2}));
    EXPECT_EQ(s.aniget[1], 0);
    EXPECT_TRUE(h.frames_playing("sd_fiver").empty()) << "frugal never draws";
}

TEST(Autoplay, FrugalBuysTheRabbitThenTheNextBetterTool) {
    Harness h;
    start(h);
    auto& s = h.state();
    s.needpotatoget = s.needpotatoattack = s.needsecsic2 = 5000;  // dearer than the shop
    s.potato = 4000;  // the rabbit (1000), then the trowel (3000) before the turtle (3000)
    Autoplayer frugal(Policy::Frugal);
    play(h, frugal, 120);
    EXPECT_EQ(s.aniget[1], 1);
    EXPECT_EQ(s.axeget[2], 1);
    EXPECT_EQ(s.axeon[2], 1);
    EXPECT_EQ(s.aniget[2], 0);
    EXPECT_LT(s.potato, 1000);
}

TEST(Autoplay, EagerDrawsWithRubiesOnceSpeedIsCapped) {
    Harness h;
    start(h);
    auto& s = h.state();
    nothing_to_buy(s);
    s.attackspeedlv = 41;  // the cap: rubies go to draws
    s.ruby = 1050;
    Autoplayer eager(Policy::Eager);
    play(h, eager, 4000);
    EXPECT_GE(h.frames_playing("sd_fiver").size(), 2u) << "a ten-fold draw, then a single one";
    EXPECT_LT(s.ruby, 100);
    EXPECT_EQ(h.count("o_rulletpop") + h.count("o_rulletpop2"), 0) << "closed again";
    EXPECT_EQ(s.popup, 0);
}

TEST(Autoplay, EagerMergesTenIntoTheNextTier) {
    Harness h;
    start(h);
    h.state().towerenter = 0;
    h.state().aniget[2] = 11;
    Autoplayer eager(Policy::Eager);
    play(h, eager, 300);
    EXPECT_EQ(h.state().aniget[2], 1);
    EXPECT_EQ(h.state().aniget[3], 1);
}

TEST(Autoplay, EagerSpendsEveryTowerEntryAndDoublesTheReward) {
    Harness h;
    start(h);
    h.state().towerattack = 100;  // a floor every axe
    Autoplayer eager(Policy::Eager);
    play(h, eager, 3 * (1800 + 200));
    EXPECT_EQ(h.state().towerenter, 0);
    EXPECT_EQ(h.state().dragonon, 0);
    EXPECT_EQ(h.controller().map, farm::kFarmScreen);
    EXPECT_EQ(h.count("o_dragonreward"), 0);
    EXPECT_EQ(h.frames_playing("sd_towerstart").size(), 3u);
    EXPECT_EQ(h.frames_playing("sd_ppop1").size(), 3u) << "every reward doubled";
}

TEST(Autoplay, EagerClaimsTheDailyRewardDoubled) {
    Harness h;
    start(h);
    auto& s = h.state();
    nothing_to_buy(s);
    s.correcttime = 1;  // as after a good time check
    Autoplayer eager(Policy::Eager);
    double offered = 0;
    for (int i = 0; i < 120 && (offered == 0 || h.count("o_dayreward") == 1); ++i) {
        if (auto* pop = h.game.first_of<daily::DayReward>("o_dayreward")) offered = pop->potatoreward;
        play(h, eager, 1);
    }
    ASSERT_GT(offered, 0) << "the pop-up was opened";
    EXPECT_EQ(h.count("o_dayreward"), 0);
    EXPECT_EQ(s.dayreward1, 0);
    EXPECT_EQ(s.dayreward2, 0);
    EXPECT_EQ(s.ruby, 100);
    EXPECT_GE(s.potato, 2 * offered);
}

TEST(Autoplay, EagerOpensAndClaimsTheBonusBox) {
    Harness h;
    start(h);
    auto& s = h.state();
    nothing_to_buy(s);
    Autoplayer eager(Policy::Eager);
    for (int i = 0; i < 7300 && s.ading == 0; ++i) play(h, eager, 1);  // the first box
    ASSERT_EQ(s.ading, 1);
    const double before = s.potato + s.ruby;
    play(h, eager, 30);
    EXPECT_EQ(s.ading, 0);
    EXPECT_EQ(s.popup, 0);
    EXPECT_GE(s.potato + s.ruby, before + 50) << "claimed, not closed";
}

TEST(Autoplay, EagerTakesTheOldMansOfferOnlyWhenWorthIt) {
    struct Case {
        double potatogetlv;
        bool taken;
    } cases[] = {
        {1000, true},  // 3 x 200^2 x 1000 / 50 potatoes against 10-potato upgrades
        {1, false},    // 2400 potatoes: not ten upgrades' worth
    };
    for (const Case& c : cases) {
        Harness h;
        start(h);
        auto& s = h.state();
        s.f = s.ftop = 200;
        s.potatogetlv = c.potatogetlv;
        s.needpotatoget = 1000;
        s.needpotatoattack = s.needsecsic2 = 1e12;
        s.towerenter = 0;
        Autoplayer eager(Policy::Eager);
        play(h, eager, 30);
        EXPECT_EQ(s.f == 1, c.taken) << c.potatogetlv;
        EXPECT_EQ(h.game.first_of<field::OldMan>("o_hal")->qs, 0) << "answered, one way or the other";
    }
}

}  // namespace
