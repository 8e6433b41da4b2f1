// Pickups, thrown tools and animals on the field.
#include <gtest/gtest.h>

#include "field/animals.h"
#include "field/pickups.h"
#include "field/thrown_tools.h"
#include "harness.h"

namespace {

using field::PickupKind;

// Runs frames until the pickup of `kind` has paid; returns the frames it flew.
int frames_until_paid(Harness& h, std::string_view kind) {
    // The wait ends in the first frame with no instance of `kind` left, so a second one in the air
    // would stretch the count. After 200 frames it gives up with -1, which also fails the callers
    // that check a lower bound.
    for (int n = 1; n <= 200; ++n) {
        h.frames(1);
        if (h.count(kind) == 0) return n;
    }
    return -1;
}

TEST(Pickups, EachKindPaysItsRewardAndCue) {
    struct Case {
        PickupKind kind;
        int tier;
        const char* name;
        const char* cue;
        double state::GameState::*field;  // nullptr for the tier counts
        double expected;
    } cases[] = {
        {PickupKind::Potato, 0, "o_potatopic", "sd_potatoget", &state::GameState::potato, 1},
        {PickupKind::Fiber, 0, "o_sicpic", "sd_sic2", &state::GameState::sic2, 10},
        {PickupKind::Ruby, 0, "o_rubypic", "sd_rubyget", &state::GameState::ruby, 2},
        {PickupKind::Potato2, 0, "o_potatopic2", "sd_potatoget", &state::GameState::potato, 1},
        {PickupKind::Fiber2, 0, "o_sicpic2", "sd_sic2", &state::GameState::sic2, 20},
        {PickupKind::Ruby2, 0, "o_rubypic2", "sd_rubyget", &state::GameState::ruby, 1},
        {PickupKind::Tool, 3, "o_itemaxe3", "sd_ppop1", nullptr, 1},
        {PickupKind::Animal, 7, "o_itemani7", "sd_ppop1", nullptr, 1},
    };
    for (const Case& c : cases) {
        Harness h;
        // Tool 1 is switched off because its first throw would come at frame 60, while the item
        // pickups are still flying, and a hit would add its own sound and potato pickup.
        h.save.set_text("[save]\naxe1on=0\ntpotatoget=1\n");  // keep tpotatoget still
        h.start();
        h.frames(1);
        field::spawn_pickup(h.game, c.kind, 180, 225, c.tier);
        EXPECT_EQ(h.count(c.name), 1);
        // The lower bound proves a real flight and also rejects the -1 of a pickup that never
        // paid.
        EXPECT_GT(frames_until_paid(h, c.name), 30) << c.name;
        if (c.field) {
            EXPECT_EQ(h.state().*c.field, c.expected) << c.name;
        } else if (c.kind == PickupKind::Tool) {
            EXPECT_EQ(h.state().axeget[3], 1);
        } else {
            EXPECT_EQ(h.state().aniget[7], 1);
        }
        // The wait stopped on the paying frame, so `h.frame()` still names it. Comparing the whole
        // list means that the cue must sound once and nothing else may sound with it.
        EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{c.cue}) << c.name;
    }
}

TEST(Pickups, FlightTimes) {
    // Straight up at the fixed speeds: the potato pickup pays after about 42 frames, an item
    // after about 69; a fiber pickup at 7 to 12 pixels a frame after about 50 to 82.
    struct Case {
        PickupKind kind;
        double speed;  // scripted where the kind draws one
        int lo, hi;
    } cases[] = {{PickupKind::Potato, 0, 40, 44},
                 {PickupKind::Tool, 0, 67, 71},
                 {PickupKind::Fiber, 7, 48, 54},
                 {PickupKind::Fiber, 11.99, 78, 84}};
    for (const Case& c : cases) {
        Harness h;
        h.start();
        // The potato draws its direction from 60 to 120 and the other kinds here from 80 to 100.
        // Pinning both to 90 leaves speed and gravity to decide the time: at speed 10 and gravity
        // 0.5 the potato's rise is spent after 20 frames, so it is back at launch height after
        // about 40.
        if (c.kind == PickupKind::Potato) {
            h.random.script(60, 120, 90);
        } else {
            h.random.script(80, 100, 90);
        }
        // A speed of 0 marks a kind with a fixed speed, for which no real draw is scripted.
        if (c.speed > 0) h.random.script_real(7, 12, c.speed);
        field::spawn_pickup(h.game, c.kind, 180, 225, 1);
        std::string name = c.kind == PickupKind::Potato  ? "o_potatopic"
                           : c.kind == PickupKind::Fiber ? "o_sicpic"
                                                         : "o_itemaxe1";
        int n = frames_until_paid(h, name);
        EXPECT_GE(n, c.lo) << name;
        EXPECT_LE(n, c.hi) << name;
    }
}

TEST(Pickups, PotatoPickupPaysTheYieldOfTheMomentItLands) {
    Harness h;
    h.start();
    h.frames(1);
    field::spawn_pickup(h.game, PickupKind::Potato, 180, 225);
    h.frames(10);
    // The change comes in mid-flight: a yield fixed at the spawn would pay 1 instead of 100. The
    // landing, near frame 43, also comes before the first throw at frame 60 can add another potato
    // pickup.
    h.state().potatoget = 99;  // tool 1 makes it 100 from the next step
    frames_until_paid(h, "o_potatopic");
    EXPECT_EQ(h.state().potato, 100);
}

TEST(Pickups, FiveFromOneJackpotPayFiftyFiber) {
    Harness h;
    h.start();
    for (int i = 0; i < 5; ++i) field::spawn_pickup(h.game, PickupKind::Fiber, 180, 225);
    // 100 frames outlast the slowest fiber flight, about 82, whatever speeds the five draw; each
    // then pays 10.
    h.frames(100);
    EXPECT_EQ(h.state().sic2, 50);
    EXPECT_EQ(h.count("o_sicpic"), 0);
}

TEST(Pickups, StillPaysWhenTheFarmIsLeft) {
    Harness h;
    h.start();
    field::spawn_pickup(h.game, PickupKind::Ruby, 180, 225);
    // The pickup is already in the air when the map changes and the potato goes, so its payment
    // may depend on neither.
    h.controller().map = 2;
    h.game.destroy_all("o_potato");
    h.frames(100);
    EXPECT_EQ(h.state().ruby, 2);
}

TEST(Pickups, SpinAndLaunchAngles) {
    Harness h;
    h.start();
    h.random.script(0, 360, 45);
    h.random.script(60, 120, 120);
    auto& p = field::spawn_pickup(h.game, PickupKind::Potato, 180, 225);
    EXPECT_EQ(p.image_angle, 45);
    EXPECT_NEAR(p.direction(), 120, 1e-9);
    EXPECT_NEAR(p.speed(), 10, 1e-9);
    EXPECT_EQ(p.gravity, 0.5);
    EXPECT_EQ(p.depth, field::kPotatoPickupDepth);
    h.frames(1);
    EXPECT_EQ(p.image_angle, 55) << "10 degrees a frame, counter-clockwise";
}

TEST(ThrownTools, EveryTierReachesThePotatoAndHitsOnce) {
    for (int tier = 1; tier <= 8; ++tier) {
        Harness h;
        // For tier 1 the key `axe1on` appears twice, and that case needs the later 1 to win.
        h.save.set_text("[save]\naxe1on=0\naxe" + std::to_string(tier) + "on=1\n");
        h.start();
        h.frames(60);
        ASSERT_EQ(h.count("o_axe" + std::to_string(tier)), 1) << "tier " << tier;
        // No further throw may start, or a second tool could hit within the frames counted below.
        h.stop_throwing();
        int hits_before = h.count("o_potatopic");
        // Each hit throws one potato pickup, so the growth in their number counts the hits. The 30
        // frames must stay below that pickup's flight of 40 or more, or it would pay and vanish
        // before being counted.
        h.frames(30);
        EXPECT_EQ(h.count("o_axe" + std::to_string(tier)), 0) << "tier " << tier;
        EXPECT_EQ(h.count("o_potatopic") - hits_before, 1) << "exactly one hit, tier " << tier;
    }
}

TEST(ThrownTools, ToolsTwoAndThreeFallTwoPixelsAFrameTurningClockwise) {
    // Angles grow counter-clockwise, so the clockwise turns are negative: 3 degrees a frame for
    // tool 2 and 2 for tool 3.
    for (auto [tier, turn] : {std::pair{2, -3.0}, {3, -2.0}}) {
        Harness h;
        h.start();
        auto& t = h.game.create<field::ThrownTool>(155, 195, -9, tier);
        h.frames(1);
        EXPECT_EQ(t.y, 197);
        EXPECT_EQ(t.x, 155);
        EXPECT_EQ(t.image_angle, turn);
    }
}

TEST(Animals, HiddenAndSilentUntilOwned) {
    Harness h;
    // This is scripted before `start()`, which already draws the delay of the first call.
    h.random.script(1200, 7200, 1200);  // rabbit's first call
    h.start();
    auto drawn = [&](const char* sprite) {
        for (const auto& c : h.display()) {
            if (c.kind == engine::DrawCommand::Kind::Sprite && c.name == sprite) return true;
        }
        return false;
    };
    // One frame short of the scripted 1200, so the next single frame is the one in which the call
    // falls due.
    h.frames(1199);
    EXPECT_FALSE(drawn("s_ani1"));
    h.frames(1);
    EXPECT_TRUE(h.frames_playing("sd_ani1").empty()) << "not owned: no call";
    EXPECT_TRUE(h.game.first("o_ani1")->alarm_left(0).has_value()) << "the call is re-armed anyway";
    h.state().aniget[1] = 1;
    h.frames(1);
    EXPECT_TRUE(drawn("s_ani1"));
    h.random.script(1200, 7200, 5000);
    // Cutting the timer to 1 makes the next frame call. The new delay is drawn in that same frame
    // and has not begun to count down, so exactly 5000 is left.
    h.game.first("o_ani1")->set_alarm(0, 1);
    h.frames(1);
    EXPECT_EQ(h.frames_playing("sd_ani1").size(), 1u);
    EXPECT_EQ(h.game.first("o_ani1")->alarm_left(0), 5000);
}

TEST(Animals, QuietOnesHaveNoCallTimer) {
    Harness h;
    h.start();
    // An empty `alarm_left(0)` means that no call is pending. No animal has been granted here, so
    // the timers of the others run without ownership.
    for (int tier : {2, 4, 8})
        EXPECT_FALSE(h.game.first("o_ani" + std::to_string(tier))->alarm_left(0)) << tier;
    for (int tier : {1, 3, 5, 6, 7})
        EXPECT_TRUE(h.game.first("o_ani" + std::to_string(tier))->alarm_left(0)) << tier;
}

TEST(Animals, AnimateAtTheirRate) {
    Harness h;
    h.start();
    h.state().aniget[1] = 1;
    // At 1/50 of a picture a frame, 49 frames give 0.98 and 51 give 1.02; stopping on either side
    // of 50 keeps rounding from deciding the result.
    h.frames(49);
    EXPECT_EQ(h.game.first("o_ani1")->image_index < 1, true);
    h.frames(2);
    bool frame1 = false;
    for (const auto& c : h.display()) frame1 |= c.name == "s_ani1" && c.frame == 1;
    EXPECT_TRUE(frame1) << "a new picture every 50 frames";
}

TEST(Animals, FirstItemPickupOfAnAnimalShowsItAndGrantsItsBonus) {
    Harness h;
    h.start();
    h.frames(1);
    field::spawn_pickup(h.game, PickupKind::Animal, 180, 225, 2);
    // Long enough for an item's flight of about 69 frames, with frames to spare for the bonus and
    // the drawing to follow the grant.
    h.frames(100);
    EXPECT_EQ(h.state().aniget[2], 1);
    EXPECT_EQ(h.state().potatoget, 30);
    bool drawn = false;
    for (const auto& c : h.display()) drawn |= c.name == "s_ani2";
    EXPECT_TRUE(drawn);
}

}  // namespace
