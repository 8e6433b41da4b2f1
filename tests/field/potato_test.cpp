// The potato's hits, clears, floors, drops and new-top-floor payments.
#include <gtest/gtest.h>

#include "case_name.h"
#include "field/potato.h"
#include "harness.h"

namespace {

field::Potato& potato(Harness& h) {
    return *h.game.first_of<field::Potato>("o_potato");
}

// Sets the base attack so that tool 1's total attack is `attack` from the next step on.
void set_tool1_attack(Harness& h, double attack) {
    h.state().potatoattack = attack - 1;
    h.frames(1);
}

TEST(Potato, FirstStartGivesTenHitPoints) {
    Harness h;
    h.start();
    EXPECT_EQ(potato(h).hpmax, 10);
    EXPECT_EQ(potato(h).hplow, 10);
    EXPECT_EQ(h.state().potatohp, 10);
}

TEST(Potato, ThrownToolMakesExactlyOneHitAndIsGone) {
    Harness h;
    h.start();
    h.frames(59);
    EXPECT_EQ(h.count("o_axe1"), 0);
    h.frames(1);
    EXPECT_EQ(h.count("o_axe1"), 1) << "the first throw comes 60 frames after start";
    h.frames(30);
    EXPECT_EQ(h.count("o_axe1"), 0);
    EXPECT_EQ(potato(h).hplow, 9) << "one hit of tpotatoattack 1";
    EXPECT_EQ(h.frames_playing("sd_punch").size(), 1u);
}

// Clearing at a stage boundary uses the stage still in the record: that of the floor cleared.
struct StageCase {
    const char* name;
    double floor_before;
    double expected_hp_after_clear;
};

void PrintTo(const StageCase& c, std::ostream* os) {
    *os << "clear floor " << c.floor_before << " -> " << c.expected_hp_after_clear << " hit points";
}

class ClearAtFloor : public testing::TestWithParam<StageCase> {};

TEST_P(ClearAtFloor, NewHitPointsComeFromTheClearedFloorsStage) {
    Harness h;
    h.start();
    h.state().f = GetParam().floor_before;
    h.state().ftop = 5000;  // no top-floor rewards in the way
    set_tool1_attack(h, 1000);
    potato(h).take_hit();
    EXPECT_EQ(h.state().f, GetParam().floor_before + 1);
    EXPECT_EQ(potato(h).hpmax, GetParam().expected_hp_after_clear);
    EXPECT_EQ(potato(h).hplow, GetParam().expected_hp_after_clear);
}

INSTANTIATE_TEST_SUITE_P(Floors, ClearAtFloor,
                         testing::Values(StageCase{"Floor9", 9, 10}, StageCase{"Floor10LastOfStage1", 10, 10},
                                         StageCase{"Floor11FirstOfStage2", 11, 12},
                                         StageCase{"Floor100LastOfStage10", 100, 100},
                                         StageCase{"Floor101FirstOfStage11", 101, 120}),
                         CaseName{});

TEST(Potato, FreshPotatoTakesItsOwnStage) {
    for (auto [floor, hp] : {std::pair{1.0, 10.0}, {10.0, 10.0}, {11.0, 12.0}, {101.0, 120.0}}) {
        Harness h;
        h.save.set_text("[save]\nf=" + std::to_string(int(floor)) +
                        "\nstage=" + std::to_string(int((floor + 9) / 10)) + "\n");
        h.start();
        EXPECT_EQ(potato(h).hpmax, hp) << "floor " << floor;
    }
}

TEST(Potato, OverkillIsLost) {
    Harness h;
    h.start();
    h.state().ftop = 100;
    set_tool1_attack(h, 25);
    potato(h).hplow = 3;
    potato(h).take_hit();
    EXPECT_EQ(h.state().f, 2);
    EXPECT_EQ(potato(h).hplow, 10) << "the new potato starts full; 22 points are lost";
}

// A hit that leaves exactly 0 hit points clears the floor; one point more does not.
TEST(Potato, ClearsAtExactlyZeroHitPoints) {
    for (auto [left, cleared] : {std::pair{3.0, true}, {4.0, false}}) {
        Harness h;
        h.start();
        h.state().ftop = 100;
        set_tool1_attack(h, 3);
        potato(h).hplow = left;
        potato(h).take_hit();
        EXPECT_EQ(h.state().f, cleared ? 2 : 1) << left << " hit points left, hit of 3";
        EXPECT_EQ(potato(h).hplow, cleared ? 10 : 1) << left << " hit points left, hit of 3";
    }
}

TEST(Potato, HitShowsTheHitPictureForTwoFrames) {
    Harness h;
    h.start();
    potato(h).take_hit();
    EXPECT_EQ(potato(h).ani, 1);
    h.frames(1);
    EXPECT_EQ(potato(h).ani, 1);
    h.frames(1);
    EXPECT_EQ(potato(h).ani, 0);
}

TEST(Potato, EveryHitThrowsOnePotatoPickup) {
    Harness h;
    h.start();
    potato(h).take_hit();
    potato(h).take_hit();
    EXPECT_EQ(h.count("o_potatopic"), 2);
}

// New top floors: five fiber pickups, and five ruby pickups on floors ending in 1.
TEST(Potato, NewTopFloorPays) {
    struct Case {
        double floor_before, ftop;
        int fiber, ruby;
    } cases[] = {
        {10, 10, 5, 5},  // reaching 11 for the first time
        {11, 11, 5, 0},  // reaching 12 for the first time
        {10, 40, 0, 0},  // reaching 11 again after the old man's reset
        {39, 40, 0, 0},  // reaching the old top floor again pays nothing...
        {40, 40, 5, 5},  // ...only passing it does
    };
    for (const Case& c : cases) {
        Harness h;
        h.start();
        h.state().f = c.floor_before;
        h.state().ftop = c.ftop;
        set_tool1_attack(h, 1000);
        potato(h).take_hit();
        EXPECT_EQ(h.count("o_sicpic"), c.fiber) << "from floor " << c.floor_before;
        EXPECT_EQ(h.count("o_rubypic"), c.ruby) << "from floor " << c.floor_before;
        EXPECT_EQ(h.state().ftop, std::max(c.ftop, c.floor_before + 1));
    }
}

TEST(Potato, NewTopFloorPickupsPayFiftyFiberAndTenRubies) {
    Harness h;
    h.start();
    h.state().f = 10;
    h.state().ftop = 10;
    set_tool1_attack(h, 1000);
    h.stop_throwing();
    potato(h).take_hit();
    h.frames(120);
    EXPECT_EQ(h.state().sic2, 50);
    EXPECT_EQ(h.state().ruby, 10);
}

// Item drops: which rows roll depends on the floor being cleared. Each row is probed on the
// floor before it starts and on its first floor; a roll nobody scripted fails the test, so a
// row that starts a floor early cannot hide behind a real roll.
constexpr std::int64_t kDropRanges[] = {100, 1000, 1000, 10000, 10000, 100000, 100000};

TEST(Potato, ItemDropRowsStartOnTheirFirstFloor) {
    struct Case {
        double floor;
        std::size_t rows;
    } cases[] = {{100, 0}, {101, 1}, {200, 1}, {201, 2},  {400, 2},  {401, 3},  {600, 3},
                 {601, 4}, {800, 4}, {801, 5}, {1000, 5}, {1001, 6}, {1200, 6}, {1201, 7}};
    for (const Case& c : cases) {
        Harness h;
        h.start();
        h.state().f = c.floor;
        h.state().ftop = 99999;
        set_tool1_attack(h, 1e9);
        for (std::int64_t range : {100, 1000, 10000, 100000}) h.random.refuse_unscripted(1, range);
        // Each row that applies takes one roll; script the rolls to miss.
        for (std::size_t i = 0; i < c.rows; ++i) h.random.script(1, kDropRanges[i], kDropRanges[i]);
        EXPECT_NO_THROW(potato(h).take_hit())
            << "clearing floor " << c.floor << " rolled more rows than " << c.rows;
        EXPECT_EQ(h.random.pending(), 0u)
            << "clearing floor " << c.floor << " rolled fewer rows than " << c.rows;
        EXPECT_EQ(h.state().f, c.floor + 1);
    }
}

TEST(Potato, ItemDropRollsPickTheirTier) {
    struct Case {
        std::vector<std::int64_t> rolls;  // one per row, floor 1201 rolls all seven
        const char* kind;
    } cases[] = {
        {{1, 100, 1000, 10000, 10000, 100000, 100000}, "o_itemaxe1"},
        {{2, 100, 1000, 10000, 10000, 100000, 100000}, "o_itemani1"},
        {{100, 5, 1000, 10000, 10000, 100000, 100000}, "o_itemaxe2"},
        {{100, 10, 1000, 10000, 10000, 100000, 100000}, "o_itemani2"},
        {{100, 11, 3, 10000, 10000, 100000, 100000}, "o_itemani3"},
        {{100, 11, 5, 10, 10000, 100000, 100000}, "o_itemani4"},
        {{100, 11, 5, 11, 1, 100000, 100000}, "o_itemaxe5"},
        {{100, 11, 5, 11, 3, 4, 100000}, "o_itemani6"},
        {{100, 11, 5, 11, 3, 5, 2}, "o_itemani7"},
    };
    for (const Case& c : cases) {
        Harness h;
        h.start();
        h.state().f = 1201;
        h.state().ftop = 99999;
        set_tool1_attack(h, 1e9);
        for (std::size_t i = 0; i < 7; ++i) h.random.script(1, kDropRanges[i], c.rolls[i]);
        potato(h).take_hit();
        EXPECT_EQ(h.count(c.kind), 1) << c.kind;
        EXPECT_EQ(h.played_in(h.frame()).size(), 1u) << "one sd_rubyin per drop";
    }
}

TEST(Potato, TwoDropsFromOneClear) {
    Harness h;
    h.start();
    h.state().f = 201;
    h.state().ftop = 99999;
    set_tool1_attack(h, 1e9);
    h.random.script(1, 100, 1);   // row 1: tool 1
    h.random.script(1, 1000, 7);  // row 2: animal 2
    potato(h).take_hit();
    EXPECT_EQ(h.count("o_itemaxe1"), 1);
    EXPECT_EQ(h.count("o_itemani2"), 1);
}

// A ready jackpot pays on the next hit, before the hit's own pickup and the clear's rewards.
TEST(Potato, JackpotAndClearInOneHit) {
    Harness h;
    h.start();
    h.state().ftop = 1;
    h.state().jackpot = 0;
    set_tool1_attack(h, 1000);
    h.random.script(1, 10, 2);  // fiber jackpot
    potato(h).take_hit();
    std::vector<std::string> kinds;
    for (auto* i : h.game.live()) {
        if (i->kind() == "o_sicpic" || i->kind() == "o_potatopic") kinds.push_back(i->kind());
    }
    std::vector<std::string> expected(5, "o_sicpic");
    expected.push_back("o_potatopic");
    for (int i = 0; i < 5; ++i) expected.push_back("o_sicpic");  // the new top floor's
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(h.state().jackpot, 1);
    EXPECT_EQ(h.played_in(h.frame()), (std::vector<std::string>{"sd_newstage", "sd_newstage"}));
}

TEST(Potato, JackpotKinds) {
    for (auto [roll, kind, cue] : {std::tuple{1, "o_rubypic", "sd_rubyin"},
                                   {2, "o_sicpic", "sd_newstage"},
                                   {10, "o_sicpic", "sd_newstage"}}) {
        Harness h;
        h.start();
        h.state().jackpot = 0;
        h.random.script(1, 10, roll);
        h.random.script(1800, 7200, 4000);  // the jackpot timer's new period
        potato(h).take_hit();
        EXPECT_EQ(h.count(kind), 5) << roll;
        EXPECT_EQ(h.played_in(h.frame()).front(), cue);
        EXPECT_EQ(h.controller().alarm_left(farm::kJackpotTimer), 4000);
    }
}

TEST(Potato, JackpotTimerReadiesTheJackpot) {
    Harness h;
    h.random.script(1800, 7200, 1800);  // jackpot timer
    h.start();
    h.frames(1799);
    EXPECT_EQ(h.state().jackpot, 1);
    h.frames(1);
    EXPECT_EQ(h.state().jackpot, 0);
}

TEST(Potato, DrawsPictureBarAndHitPoints) {
    Harness h;
    h.start();
    h.state().potatoattack = 2;  // tool 1 total 3
    h.frames(1);
    potato(h).take_hit();
    h.frames(1);
    const auto* text = find_text(h.display(), "7/10");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->x, 180);
    EXPECT_EQ(text->y, 266);
    bool bar = false;
    for (const auto& c : h.display()) {
        if (c.kind == engine::DrawCommand::Kind::Bar && c.x == 125 && c.x2 == 235) {
            bar = true;
            EXPECT_NEAR(c.percent, 70, 1e-9);
        }
    }
    EXPECT_TRUE(bar);
}

}  // namespace
