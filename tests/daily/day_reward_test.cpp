// The daily reward pop-up: amounts fixed at opening, single and doubled claims, closing.
#include <gtest/gtest.h>

#include "daily/day_reward.h"
#include "harness.h"

namespace {

// Screen coordinates for h.tap. kX2 and kX1 are columns and the two rows are heights, so kX1 and
// kPotatoRow both being 230 is chance. The doubled claim is the left column.
constexpr double kButtonX = 20, kButtonY = 50;
constexpr double kX2 = 130, kX1 = 230, kPotatoRow = 230, kRubyRow = 310;

// A trusted start, so the button is there; the pop-up opened at frame 21.
void open(Harness& h, const std::string& save = "[save]\ndaytime=22\n") {
    // 03:00:00 GMT is 12:00:00 in Korea, the minute the harness's device clock shows, so the check
    // passes.
    h.time_server.arrive("Date: Tue, 22 Dec 2026 03:00:00 GMT");
    h.save.set_text(save);
    h.start();
    // The check is settled at frame 20; a tap before that would find no button.
    h.frames(20);
    // A failed ASSERT returns from this helper only, which is why it returns void; the calling
    // test runs on.
    ASSERT_EQ(h.state().correcttime, 1);
    h.tap(kButtonX, kButtonY);
    ASSERT_EQ(h.count("o_dayreward"), 1);
}

// Call only while the pop-up is open: the pointer is dereferenced unchecked.
daily::DayReward& popup(Harness& h) {
    return *h.game.first_of<daily::DayReward>("o_dayreward");
}

TEST(DayReward, NewGameAmountsAndEveryClaim) {
    struct Case {
        const char* what;
        double x, y;
        double potato, ruby;  // paid
        // Flags left after the claim, 1 for unclaimed and 0 for taken. The potato row clears
        // dayreward1 and the ruby row dayreward2, whether X1 or X2 was tapped; X2 only doubles the
        // pay, 2 x 530 = 1060.
        double dayreward1, dayreward2;
    } cases[] = {
        {"potato X1", kX1, kPotatoRow, 530, 0, 0, 1},
        {"potato X2", kX2, kPotatoRow, 1060, 0, 0, 1},
        {"ruby X1", kX1, kRubyRow, 0, 50, 1, 0},
        {"ruby X2", kX2, kRubyRow, 0, 100, 1, 0},
    };
    // A fresh game for each row, since a claim changes the flags and the balances.
    for (const Case& c : cases) {
        Harness h;
        open(h);
        EXPECT_EQ(popup(h).potatoreward, 530) << "(10 + 10) x 100% + 510";
        EXPECT_NE(find_text(h.display(), "530"), nullptr);
        EXPECT_EQ(h.state().popup, 1);
        h.tap(c.x, c.y);
        EXPECT_EQ(h.state().potato, c.potato) << c.what;
        EXPECT_EQ(h.state().ruby, c.ruby) << c.what;
        EXPECT_EQ(h.state().dayreward1, c.dayreward1) << c.what;
        EXPECT_EQ(h.state().dayreward2, c.dayreward2) << c.what;
        // Compares the frame's whole sound list, so a second cue would fail as well.
        EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_ppop1"}) << c.what;
        EXPECT_EQ(h.count("o_dayreward"), 1) << c.what << ": a claim leaves it open";
        EXPECT_NE(find_text(h.display(), "획득환료"), nullptr) << c.what;
        // The claimed row's own buttons now close it.
        h.tap(c.x, c.y);
        EXPECT_EQ(h.count("o_dayreward"), 0) << c.what;
        EXPECT_EQ(h.state().popup, 0) << c.what;
        EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_info"}) << c.what;
        EXPECT_EQ(h.state().potato, c.potato) << c.what << ": paid once";
        EXPECT_EQ(h.state().ruby, c.ruby) << c.what << ": paid once";
    }
}

TEST(DayReward, AmountFollowsTheUpgradesAndIsFixedAtOpening) {
    Harness h;
    // (100 + 55) x 150% = 232.5, cut to 232, plus 510 gives 742.
    open(h, "[save]\ndaytime=22\nneedpotatoget=100\nneedpotatoattack=55\nattackspeed=50\n");
    EXPECT_EQ(popup(h).potatoreward, 742) << "floor(155 x 1.5) + 510";
    // Worked out again now, the amount would be floor(1055 x 1.5) + 510 = 2092.
    h.state().needpotatoget = 1000;
    h.frames(1);
    EXPECT_EQ(popup(h).potatoreward, 742);
    h.tap(kX1, kPotatoRow);
    EXPECT_EQ(h.state().potato, 742);
}

TEST(DayReward, BothClaimedThenAnyReleaseCloses) {
    Harness h;
    open(h);
    h.tap(kX2, kPotatoRow);
    h.tap(kX1, kRubyRow);
    int claimed = 0;
    // Adds 1 for each matching draw, so 2 means both rows carry the label.
    for (const auto& c : h.display()) claimed += c.name == "획득환료";
    EXPECT_EQ(claimed, 2);
    EXPECT_EQ(h.count("o_dayreward"), 1);
    EXPECT_EQ(h.saved("dayreward2"), "1") << "the last release wrote the flags before it claimed";
    h.tap(300, 600);  // over the tab bar: the controller is gated, the pop-up closes
    EXPECT_EQ(h.count("o_dayreward"), 0);
    EXPECT_EQ(h.controller().menu[4], 0) << "the gate kept the tab bar shut";
    // This tap's release saved again, now with both claims made, so the zeros reach the save.
    EXPECT_EQ(h.saved("dayreward1"), "0");
    EXPECT_EQ(h.saved("dayreward2"), "0");
    // Claimed: the badge is gone, the button stays.
    h.frames(1);
    bool badge = false, button = false;
    for (const auto& c : h.display()) {
        badge |= c.name == "s_redone";
        button |= c.name == "s_daybutton";
    }
    EXPECT_FALSE(badge);
    EXPECT_TRUE(button);
}

TEST(DayReward, ReleaseElsewhereClosesWithoutPaying) {
    // On the open boxes' edges (open intervals) and outside all four controls.
    const double points[][2] = {{82, 230},  {178, 230}, {130, 214}, {130, 246},
                                {180, 230}, {180, 270}, {10, 10}};
    // The X2 potato box spans 130 ± 48 by 230 ± 16. The first four points sit exactly on those
    // limits and so count as outside; x = 180 falls between the columns.
    for (const auto& p : points) {
        Harness h;
        open(h);
        h.tap(p[0], p[1]);
        EXPECT_EQ(h.count("o_dayreward"), 0) << p[0] << "," << p[1];
        EXPECT_EQ(h.state().potato + h.state().ruby, 0) << p[0] << "," << p[1];
        // Both flags are still 1, so closing did not use up the reward.
        EXPECT_EQ(h.state().dayreward1 + h.state().dayreward2, 2);
    }
}

TEST(DayReward, TheOpeningReleaseDoesNotActOnIt) {
    Harness h;
    open(h);
    // The button at (20, 50) lies outside all four controls, so the same release reaching the new
    // pop-up would close it. Closing plays sd_info too, and a second entry here would show it.
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_info"});
    EXPECT_EQ(h.state().dayreward1, 1);
    EXPECT_EQ(h.state().dayreward2, 1);
}

TEST(DayReward, NoButtonWithoutAPassedCheck) {
    Harness h;
    // No reply is queued before the start, and 30 frames run well past the check at frame 20.
    h.start();
    h.frames(30);
    EXPECT_EQ(h.state().correcttime, 0);
    h.tap(kButtonX, kButtonY);
    EXPECT_EQ(h.count("o_dayreward"), 0);
    for (const auto& c : h.display()) EXPECT_NE(c.name, "s_daybutton");
}

}  // namespace
