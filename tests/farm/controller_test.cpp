// The controller's start-up, clocks, per-frame derivation and back key.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "case_name.h"
#include "harness.h"

namespace {

TEST(StartUp, FirstStartValues) {
    Harness h;
    h.start();
    auto& s = h.state();
    EXPECT_EQ(s.f, 1);
    EXPECT_EQ(s.ftop, 1);
    EXPECT_EQ(s.potato, 0);
    EXPECT_EQ(s.ruby, 0);
    EXPECT_EQ(s.sic2, 0);
    EXPECT_EQ(s.axeget[1], 1);
    EXPECT_EQ(s.axeon[1], 1);
    EXPECT_EQ(s.dragonon, 1);
    // The totals are worked out during a frame and not at start-up, so one frame has to run before
    // they can be read. Tool 1 adds 1 to the yield and attack of 0.
    h.frames(1);
    EXPECT_EQ(s.tpotatoget, 1);
    EXPECT_EQ(s.tpotatoattack, 1);
    EXPECT_EQ(s.tattackspeed, 100);
}

TEST(StartUp, BuildsTheElevenStandingEntitiesAndArmsTheClocks) {
    Harness h;
    // The two timers start at random lengths. Scripting their ranges before start() makes them
    // known values, which the alarm checks below then find again.
    h.random.script(1800, 7200, 2500);
    h.random.script(3600, 7200, 4000);
    h.start();
    for (const char* kind : {"o_system", "o_potato", "o_ani1", "o_ani2", "o_ani3", "o_ani4", "o_ani5",
                             "o_ani6", "o_ani7", "o_ani8", "o_hal", "o_dragonon"}) {
        EXPECT_EQ(h.count(kind), 1) << kind;
    }
    auto& c = h.controller();
    EXPECT_EQ(c.alarm_left(farm::kAttackTimer), 60);
    EXPECT_EQ(c.alarm_left(farm::kJackpotTimer), 2500);
    EXPECT_EQ(c.alarm_left(farm::kBoxTimer), 4000);
    // Due in frame 1, so the first save and the first income come at once and not after a full
    // second.
    EXPECT_EQ(c.alarm_left(farm::kOnceASecond), 1);
    EXPECT_FALSE(c.alarm_left(farm::kFiberDrain));
    ASSERT_GE(h.sounds().size(), 2u);
    // The other music is stopped before the farm's loop begins, and the order of the two commands
    // is part of the check.
    EXPECT_EQ(h.sounds()[0].command, (engine::SoundCommand{engine::SoundCommand::Kind::Stop, "sd_bgm2"}));
    EXPECT_EQ(h.sounds()[1].command, (engine::SoundCommand{engine::SoundCommand::Kind::Loop, "sd_bgm1"}));
}

TEST(AttackTimer, NewGameThrowsAtSixtyThenEveryHundredTwenty) {
    Harness h;
    h.start();
    std::vector<std::int64_t> throws;
    for (int i = 0; i < 420; ++i) {
        // A throw is seen as a rise in the number of tools on screen within one frame. The first
        // comes from the 60 frames armed at start-up, the later ones from the period of 120 at a
        // speed of 100.
        int before = h.count("o_axe1");
        h.frames(1);
        if (h.count("o_axe1") > before) throws.push_back(h.frame());
    }
    EXPECT_EQ(throws, (std::vector<std::int64_t>{60, 180, 300, 420}));
}

TEST(AttackTimer, TwoEquipFlagsThrowOneOfEachAndTheLowerDecides) {
    Harness h;
    // Tool 1 is switched off because it would otherwise be the lowest equipped one and decide the
    // totals. Tool 5 would give an attack of 90 here, so the 20 shows which of the two counts.
    h.save.set_text("[save]\naxe2on=1\naxe5on=1\naxe1on=0\npotatoattack=10\n");
    h.start();
    h.frames(60);
    EXPECT_EQ(h.count("o_axe2"), 1);
    EXPECT_EQ(h.count("o_axe5"), 1);
    EXPECT_EQ(h.state().tpotatoattack, 20) << "tool 2 decides: 10 + 10";
    EXPECT_EQ(h.state().tattackspeed, 200);
}

TEST(AttackTimer, NoToolEquippedThrowsNothingAndKeepsTotals) {
    Harness h;
    // The three saved totals match no tool. They must survive 300 frames, which means the
    // derivation leaves them alone when nothing is equipped instead of clearing them.
    h.save.set_text("[save]\naxe1on=0\ntpotatoget=7\ntpotatoattack=8\ntattackspeed=150\n");
    h.start();
    h.frames(300);
    for (int t = 1; t <= 8; ++t) EXPECT_EQ(h.count("o_axe" + std::to_string(t)), 0);
    EXPECT_EQ(h.state().tpotatoget, 7);
    EXPECT_EQ(h.state().tpotatoattack, 8);
    EXPECT_EQ(h.state().tattackspeed, 150);
}

// The period of the attack timer, including the numbers that only a damaged save can hold.
struct PeriodCase {
    const char* name;
    double total_speed;
    std::int64_t frames;
};

// GoogleTest finds this function by the type of its argument and uses it in failure messages;
// without it the parameter would be printed as raw bytes.
void PrintTo(const PeriodCase& c, std::ostream* os) {
    *os << "total speed " << c.total_speed << " -> " << c.frames << " frames";
}

class AttackPeriod : public testing::TestWithParam<PeriodCase> {};

TEST_P(AttackPeriod, RoundsToWholeFramesAndNeverStops) {
    Harness h;
    h.save.set_text("[save]\naxe1on=0\n");  // no tool, so the saved total stays as set
    h.start();
    h.state().tattackspeed = GetParam().total_speed;
    h.frames(60);  // the first firing re-arms with the period
    EXPECT_EQ(h.controller().alarm_left(farm::kAttackTimer), GetParam().frames);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The edges of the formula: 12000 / 3850 = 3.12 gives 3, and 12000 / 1e9 would round to 0, which
// is raised to 1 so that the timer keeps running. Totals under 1, NaN and infinity fall back to
// 120, because a division by them would give a useless period.
INSTANTIATE_TEST_SUITE_P(
    Speeds, AttackPeriod,
    testing::Values(PeriodCase{"Base100", 100, 120}, PeriodCase{"Double", 200, 60},
                    PeriodCase{"Fourfold", 400, 30}, PeriodCase{"Tenfold", 1000, 12},
                    PeriodCase{"RoundsToNearestFrame", 350, 34},  // 34.29
                    // the highest reachable total: a little over 3 frames
                    PeriodCase{"HighestReachable", 3850, 3}, PeriodCase{"NeverBelowOneFrame", 1e9, 1},
                    // totals only a damaged save can hold count as the base
                    PeriodCase{"ZeroCountsAsBase", 0, 120}, PeriodCase{"NegativeCountsAsBase", -50, 120},
                    PeriodCase{"BelowOnePercentCountsAsBase", 0.5, 120},
                    PeriodCase{"NaNCountsAsBase", kNaN, 120}, PeriodCase{"InfinityCountsAsBase", kInf, 120}),
    CaseName{});

TEST(AttackTimer, HighSpeedGatheringThrowsEveryThirtyFrames) {
    Harness h;
    h.start();
    h.frames(1);
    // One fiber goes per frame, so this amount cannot run out within the 70 frames watched and the
    // speed bonus holds throughout.
    h.state().sic2 = 1e6;
    h.state().fiver = 1;
    h.controller().fiverspeed = 300;
    // Armed in frame 1 for one frame, so the first throw is in frame 2. The total speed is 100 +
    // 300 = 400, which gives 30 frames: 2, 32, 62.
    h.controller().set_alarm(farm::kAttackTimer, 1);
    h.controller().set_alarm(farm::kFiberDrain, 1);
    std::vector<std::int64_t> throws;
    for (int i = 0; i < 70; ++i) {
        int before = h.count("o_axe1");
        h.frames(1);
        if (h.count("o_axe1") > before) throws.push_back(h.frame());
    }
    EXPECT_EQ(throws, (std::vector<std::int64_t>{2, 32, 62}));
}

TEST(FiberDrain, HundredFiberLastsHundredFramesThenEnds) {
    Harness h;
    h.start();
    h.frames(1);
    auto& c = h.controller();
    h.state().sic2 = 100;
    h.state().fiver = 1;
    c.fiverspeed = 300;
    c.set_alarm(farm::kFiberDrain, 1);  // as the switch does, in frame 1
    // The drain first fires in frame 2 and takes one each time, so after 99 frames 100 - 99 = 1 is
    // left. The firing that takes the last one does not end the gathering; the next firing finds
    // none left and does.
    h.frames(99);
    EXPECT_EQ(h.state().sic2, 1);
    h.frames(1);
    EXPECT_EQ(h.state().sic2, 0) << "the last fiber goes 100 frames after the start";
    EXPECT_EQ(h.state().fiver, 1);
    h.frames(1);
    EXPECT_EQ(h.state().fiver, 0) << "and gathering ends in the frame after";
    EXPECT_EQ(c.fiverspeed, 0);
    EXPECT_EQ(c.maxsic2, 100);
    EXPECT_FALSE(c.alarm_left(farm::kFiberDrain));
}

TEST(FiberDrain, StoppedGatheringDrainsNothing) {
    Harness h;
    h.start();
    h.state().sic2 = 100;
    h.state().fiver = 1;
    h.controller().set_alarm(farm::kFiberDrain, 1);
    h.frames(10);
    h.state().fiver = 0;
    // Read after gathering is switched off, so the next firing must neither take a fiber nor arm
    // the timer again.
    double left = h.state().sic2;
    h.frames(10);
    EXPECT_EQ(h.state().sic2, left);
    EXPECT_FALSE(h.controller().alarm_left(farm::kFiberDrain));
}

TEST(OnceASecond, SavesAtFrameOneThenEverySixtyAndPaysFiberIncome) {
    Harness h;
    h.save.set_text("[save]\nsecsic2=3\n");
    h.start();
    EXPECT_EQ(h.saved("sic2"), "");
    h.frames(1);
    EXPECT_EQ(h.saved("sic2"), "0") << "saved in frame 1, before the first income";
    // The save runs before the income within the same firing, so the stored amount is always one
    // payment behind: frame 1 stores 0 and pays 3, frame 61 stores 3 and pays up to 6.
    EXPECT_EQ(h.state().sic2, 3);
    h.frames(59);
    EXPECT_EQ(h.saved("sic2"), "0");
    h.frames(1);
    EXPECT_EQ(h.saved("sic2"), "3") << "frame 61: the save comes before the income";
    EXPECT_EQ(h.state().sic2, 6);
}

TEST(OnceASecond, EveryReleaseSaves) {
    Harness h;
    h.start();
    // Two frames put the timer's save of frame 1 behind the count. The next is due in frame 61, so
    // the two further writes can only come from the two releases.
    h.frames(2);
    int before = h.save.writes();
    h.tap(200, 200);
    h.tap(10, 600);
    EXPECT_EQ(h.save.writes(), before + 2);
}

TEST(Derivation, StageFromFloor) {
    // Ten floors make a stage, rounded up: 10 / 10 is still stage 1, 11 starts stage 2, and 101
    // gives 11.
    for (auto [f, stage] : {std::pair{1.0, 1.0}, {10.0, 1.0}, {11.0, 2.0}, {20.0, 2.0}, {101.0, 11.0}}) {
        Harness h;
        h.start();
        h.state().f = f;
        h.frames(1);
        EXPECT_EQ(h.state().stage, stage) << "floor " << f;
    }
}

TEST(Derivation, ToolTotals) {
    struct Case {
        int tool;
        double yield, attack, speed;
    } cases[] = {
        {1, 11, 11, 150}, {2, 20, 20, 250},   {3, 25, 25, 300},   {4, 80, 60, 350},
        {5, 60, 90, 450}, {6, 130, 160, 650}, {7, 160, 160, 750}, {8, 310, 620, 1050},
    };
    for (const Case& c : cases) {
        Harness h;
        // The base values are 10, 10 and 50, and each row is the base plus what the tool adds:
        // tool 4 gives 10 + 70, 10 + 50 and 50 + 300. Tool 1 is switched off since the lowest
        // equipped tool decides.
        h.save.set_text("[save]\naxe1on=0\naxe" + std::to_string(c.tool) +
                        "on=1\npotatoget=10\npotatoattack=10\nattackspeed=50\n");
        h.start();
        h.frames(1);
        EXPECT_EQ(h.state().tpotatoget, c.yield) << "tool " << c.tool;
        EXPECT_EQ(h.state().tpotatoattack, c.attack) << "tool " << c.tool;
        EXPECT_EQ(h.state().tattackspeed, c.speed) << "tool " << c.tool;
    }
}

TEST(Derivation, AnimalBonusIsGrantedOnce) {
    Harness h;
    // The animal is owned but its flag is still 0, so the first frame adds the bonus and sets the
    // flag. From then on only the flag matters, which is why neither a higher count nor a count of
    // 0 changes the attack.
    h.save.set_text("[save]\nani3get=1\nani3on=0\n");
    h.start();
    h.frames(1);
    EXPECT_EQ(h.state().potatoattack, 30);
    EXPECT_EQ(h.state().anion[3], 1);
    h.state().aniget[3] = 5;
    h.frames(10);
    EXPECT_EQ(h.state().potatoattack, 30) << "more of the same animal adds nothing";
    h.state().aniget[3] = 0;
    h.frames(1);
    EXPECT_EQ(h.state().potatoattack, 30) << "the bonus stays when the count falls";
}

TEST(Derivation, AnimalAlreadyGrantedInTheSaveAddsNothing) {
    Harness h;
    // Here the saved 30 already contains the bonus. Without a look at the flag, loading would add
    // it a second time and give 60.
    h.save.set_text("[save]\nani3get=1\nani3on=1\npotatoattack=30\n");
    h.start();
    h.frames(5);
    EXPECT_EQ(h.state().potatoattack, 30);
}

TEST(Derivation, EveryAnimalsBonus) {
    Harness h;
    h.start();
    h.frames(1);
    // Animal 6 is granted alone first. When all eight are owned below, its 50, 100 and 100 must
    // not be added again, so the sums of 430, 430 and 550 hold each bonus once.
    h.state().aniget[6] = 1;
    h.frames(1);
    EXPECT_EQ(h.state().potatoget, 50);
    EXPECT_EQ(h.state().potatoattack, 100);
    EXPECT_EQ(h.state().attackspeed, 100);
    for (int t = 1; t <= 8; ++t) h.state().aniget[t] = 1;
    h.frames(1);
    EXPECT_EQ(h.state().potatoget, 430);
    EXPECT_EQ(h.state().potatoattack, 430);
    EXPECT_EQ(h.state().attackspeed, 550);
}

TEST(BackKey, SavesBothGroupsAndEnds) {
    Harness h;
    h.save.set_text("[save]\ndaytime=22\ndayreward1=0\n");  // the harness clock is on the 22nd
    h.start();
    // The save of frame 1 is over by now and the next is due in frame 61, so the values set below
    // can reach the store only through the back key.
    h.frames(3);
    h.state().potato = 1234;
    h.state().towerenter = 1;
    h.back();
    EXPECT_TRUE(h.quit.requested());
    EXPECT_EQ(h.saved("potato"), "1234");
    EXPECT_EQ(h.saved("towerenter"), "1");
    EXPECT_EQ(h.saved("dayreward1"), "0");
}

TEST(BackKey, EndsAlsoWithAPopUpOpen) {
    Harness h;
    h.start();
    // An open pop-up shuts out taps, as the synthesis test shows, but the back key must still save
    // and quit.
    h.state().popup = 1;
    h.state().ruby = 5;
    h.back();
    EXPECT_TRUE(h.quit.requested());
    EXPECT_EQ(h.saved("ruby"), "5");
}

TEST(Jackpot, TimerFiresOnEitherScreenAndIsNotRearmed) {
    Harness h;
    // The shortest length is scripted so that the timer is due in frame 1800, the last one run
    // below. With the other screen showing it must still fire, and afterwards it stays unarmed.
    h.random.script(1800, 7200, 1800);
    h.start();
    h.controller().map = 2;
    h.frames(1800);
    EXPECT_EQ(h.state().jackpot, 0);
    EXPECT_FALSE(h.controller().alarm_left(farm::kJackpotTimer));
}

TEST(TowerScreen, FarmTimersRunOutOnceAndStayOff) {
    Harness h;
    h.start();
    h.frames(1);
    // The timers armed on the farm keep running after the change of screen. Each still comes due
    // once, the attack timer in frame 60 and the once-a-second timer in frame 61, but neither arms
    // itself again.
    h.controller().map = 2;
    h.state().potato = 111;
    h.frames(60);  // frame 61: the once-a-second timer saves one last time
    EXPECT_EQ(h.saved("potato"), "111");
    // A new value after the last timed save makes a further one visible: the store must still hold
    // 111 after 200 more frames.
    h.state().potato = 222;
    h.frames(200);
    EXPECT_EQ(h.saved("potato"), "111") << "no more once-a-second saves on the tower screen";
    EXPECT_EQ(h.count("o_axe1"), 0);
    EXPECT_FALSE(h.controller().alarm_left(farm::kAttackTimer));
    EXPECT_FALSE(h.controller().alarm_left(farm::kOnceASecond));
}

}  // namespace
