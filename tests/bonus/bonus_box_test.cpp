// Bonus boxes: the box timer, opening, the potato box's amount, claim and close, the tower.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "bonus/bonus_box.h"
#include "harness.h"

namespace {

// Points to tap, in the game's own coordinates. The close and claim points are shared by both
// kinds of box and work only on an open one.
constexpr double kPotatoBoxX = 265, kPotatoBoxY = 102, kRubyBoxX = 85, kRubyBoxY = 88;
constexpr double kCloseX = 245, kCloseY = 171, kClaimX = 180, kClaimY = 243;

// Starts a game whose first box comes at frame `first` and is of the given kind.
void start_with_box(Harness& h, int first, int kind) {
    // Each script call fixes the next draw from the named range. Both must be in place before
    // start(), so that the first delay is the scripted one. Kind 1 gives o_ad1, the potato box,
    // and kind 2 gives o_ad2, the ruby box.
    h.random.script(3600, 7200, first);
    h.random.script(1, 2, kind);
    h.start();
}

// Draws from the same range are used up in order. The timer fires at frame 3600, again 1800 later
// at 5400, and then after 2500 more at 7900.
TEST(BoxTimer, EarliestFirstBoxAndLaterSpacing) {
    Harness h;
    h.save.set_text("[save]\ndaytime=22\n");
    h.random.script(3600, 7200, 3600);
    h.random.script(1, 2, 1);
    h.random.script(1800, 3600, 1800);
    h.random.script(1800, 3600, 2500);
    h.random.script(1, 2, 2);
    h.start();
    h.frames(3599);
    EXPECT_EQ(h.count("o_ad1") + h.count("o_ad2"), 0);
    h.frames(1);
    ASSERT_EQ(h.count("o_ad1"), 1) << "no earlier than 3600 frames after start-up";
    EXPECT_EQ(h.state().ading, 1);
    // With a box still up, this firing only sets the next delay. It draws no kind, so the scripted
    // 2 waits for the firing after it.
    h.frames(1800);  // the timer fires again: no second box
    EXPECT_EQ(h.count("o_ad1") + h.count("o_ad2"), 1);
    EXPECT_EQ(h.controller().alarm_left(farm::kBoxTimer), 2500);
    h.tap(kPotatoBoxX, kPotatoBoxY);
    h.tap(kCloseX, kCloseY);
    EXPECT_EQ(h.count("o_ad1"), 0);
    EXPECT_EQ(h.state().ading, 0);
    // Each of the two taps took a frame of the 2500, so 2498 are left until the timer fires.
    h.frames(2500 - 2);
    EXPECT_EQ(h.count("o_ad2"), 1) << "the next box at the next firing";
}

TEST(PotatoBox, AmountFollowsUntilTheClaim) {
    Harness h;
    start_with_box(h, 3600, 1);
    h.frames(3600);
    auto* box = h.game.first_of<bonus::BonusBox>("o_ad1");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->amount, 520) << "a new game: 10 + 10 at speed 100, plus 500";
    h.tap(kPotatoBoxX, kPotatoBoxY);
    EXPECT_EQ(box->open, 1);
    EXPECT_EQ(h.state().popup, 1);
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_info"});
    ASSERT_NE(find_text(h.display(), "520"), nullptr);
    EXPECT_EQ(find_text(h.display(), "520")->x, 175);
    h.tap(kPotatoBoxX, kPotatoBoxY);
    EXPECT_TRUE(h.played_in(h.frame()).empty()) << "silent once open";
    h.state().needpotatoget = 100;
    // The amount is worked out again each frame while the box is up, open or not. Raising
    // needpotatoget to 100 lifts it by 90, from 520 to 610, and the claim then pays the newer
    // figure.
    h.frames(1);
    EXPECT_EQ(box->amount, 610);
    double before = h.state().potato;
    h.tap(kClaimX, kClaimY);
    EXPECT_EQ(h.state().potato, before + 610);
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_up"});
    // A claim has to clear three things together: the box, popup, which blocks the rest of the
    // screen, and ading, which would keep the timer from making another box.
    EXPECT_EQ(h.count("o_ad1"), 0);
    EXPECT_EQ(h.state().popup, 0);
    EXPECT_EQ(h.state().ading, 0);
}

TEST(RubyBox, SpeaksOnEveryTouchAndPaysFifty) {
    Harness h;
    start_with_box(h, 3600, 2);
    h.frames(3600);
    ASSERT_EQ(h.count("o_ad2"), 1);
    // The claim point is tapped before the box is opened, to show that the point alone pays
    // nothing.
    h.tap(kClaimX, kClaimY);
    EXPECT_EQ(h.state().ruby, 0) << "closed boxes take no release";
    // The first tap opens the box and the other two find it open, yet all three sound. The potato
    // box differs: it is silent once open.
    for (int i = 0; i < 3; ++i) {
        h.tap(kRubyBoxX, kRubyBoxY);
        EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_info"});
    }
    h.tap(300, 400);  // neither control
    EXPECT_EQ(h.count("o_ad2"), 1);
    h.tap(kClaimX, kClaimY);
    // Ruby goes from 0 to 50, so touching the box three times does not pay three times.
    EXPECT_EQ(h.state().ruby, 50);
    EXPECT_EQ(h.count("o_ad2"), 0);
}

TEST(Boxes, OpenBoxHoldsTheGate) {
    Harness h;
    start_with_box(h, 3600, 2);
    h.frames(3600);
    h.tap(kRubyBoxX, kRubyBoxY);
    // This point is on the tab bar and would change menu[1] if the open box let the tap through.
    h.tap(105, 595);
    EXPECT_EQ(h.controller().menu[1], 1) << "the tab bar does nothing while a box is open";
}

// A box under another pop-up stays shut, whether that pop-up stays up (a draw) or the same
// release closes it (a tap outside the fiber exchange or the daily reward); once the other
// pop-up is gone, the box opens as usual.
TEST(Boxes, ABoxUnderAnotherPopUpStaysShut) {
    // open_taps bring up the other pop-up. other_stays says whether it outlives the tap on the
    // box, and only then are close_taps needed, since in the other two cases that same tap has
    // already closed it.
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> open_taps;
        const char* other;
        bool other_stays;
        std::vector<std::pair<double, double>> close_taps;
    } cases[] = {
        {"the equipment draw", {{105, 595}, {260, 510}}, "o_rulletpop", true, {{312, 135}}},
        {"the fiber exchange", {{110, 530}}, "o_sicshop", false, {}},
        {"the daily reward", {{20, 50}}, "o_dayreward", false, {}},
    };
    for (const Case& c : cases) {
        Harness h;
        h.time_server.arrive("Date: Tue, 22 Dec 2026 03:00:00 GMT");
        h.save.set_text("[save]\ndaytime=22\n");
        start_with_box(h, 3600, 1);
        h.frames(3600);
        auto* box = h.game.first_of<bonus::BonusBox>("o_ad1");
        ASSERT_NE(box, nullptr) << c.what;
        for (auto [x, y] : c.open_taps) h.tap(x, y);
        ASSERT_EQ(h.count(c.other), 1) << c.what;
        // The value is remembered because the cases differ: the draw is reached through the tab
        // bar and the other two are not.
        int tab = h.controller().menu[1];

        // One release must not do two jobs. Where it closes the other pop-up, popup ends at 0 and
        // the box is still shut; had the box opened as well, popup would be 1.
        h.tap(kPotatoBoxX, kPotatoBoxY);
        EXPECT_EQ(box->open, 0) << c.what;
        EXPECT_EQ(h.count(c.other), c.other_stays ? 1 : 0) << c.what;
        EXPECT_EQ(h.state().popup, c.other_stays ? 1 : 0) << c.what;
        h.tap(kClaimX, kClaimY);
        EXPECT_EQ(h.count("o_ad1"), 1) << c.what << ": a shut box takes no claim";
        EXPECT_EQ(h.controller().menu[1], tab) << c.what;

        for (auto [x, y] : c.close_taps) h.tap(x, y);
        ASSERT_EQ(h.count(c.other), 0) << c.what;
        // The same point as before, now with nothing in front, so the earlier refusal came from
        // the other pop-up and left no lasting mark on the box.
        h.tap(kPotatoBoxX, kPotatoBoxY);
        EXPECT_EQ(box->open, 1) << c.what << ": opens once the other pop-up is gone";
        EXPECT_EQ(h.state().popup, 1) << c.what;
    }
}

TEST(Boxes, EnteringTheTowerRemovesTheBoxAndTheReturnReArms) {
    Harness h;
    h.save.set_text("[save]\ndaytime=22\n");
    start_with_box(h, 3600, 1);
    h.frames(3600);
    ASSERT_EQ(h.count("o_ad1"), 1);
    h.tap(255, 595);
    h.tap(280, 530);
    EXPECT_EQ(h.count("o_ad1"), 0);
    EXPECT_EQ(h.state().ading, 1) << "left as it was until the return";
    // 8000 frames is more than the longest delay, 7200, so a box timer still running in the tower
    // would have fired by now.
    h.frames(8000);
    EXPECT_EQ(h.count("o_ad1") + h.count("o_ad2"), 0) << "no box in the tower";
    // Scripted before leaving, because the return draws the new delay. It comes from 1800 to 3600,
    // the range used between boxes, and not from the longer one used at start-up.
    h.random.script(1800, 3600, 1800);
    h.random.script(1, 2, 2);
    h.tap(50, 340);  // leave
    // If ading stayed at 1 after the return, the timer would take a box to be up and make no more.
    EXPECT_EQ(h.state().ading, 0);
    h.frames(1800);
    EXPECT_EQ(h.count("o_ad2"), 1);
}

}  // namespace
