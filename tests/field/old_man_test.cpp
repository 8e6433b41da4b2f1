// The old man's offer and the potato-info pop-up.
#include <gtest/gtest.h>

#include <cmath>

#include "field/old_man.h"
#include "field/potato.h"
#include "harness.h"

namespace {

field::OldMan& old_man(Harness& h) {
    return *h.game.first_of<field::OldMan>("o_hal");
}

constexpr double kOnHimX = 285, kOnHimY = 270;
constexpr double kAcceptX = 128, kDeclineX = 232, kButtonY = 300;

TEST(OldMan, BelowFloor101HeIsHiddenAndDeaf) {
    Harness h;
    h.start();
    h.state().f = 100;
    h.tap(kOnHimX, kOnHimY);
    EXPECT_EQ(old_man(h).qs, 0);
    for (const auto& c : h.display()) EXPECT_NE(c.name, "s_hal");
}

TEST(OldMan, OffersAtFloor101AndAcceptResetsToFloorOne) {
    Harness h;
    h.start();
    h.state().f = 101;
    h.state().ftop = 150;
    h.frames(1);
    h.tap(kOnHimX, kOnHimY);
    EXPECT_EQ(old_man(h).qs, 1);
    EXPECT_EQ(old_man(h).reward, 612);
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_info"});
    ASSERT_NE(find_text(h.display(), "612"), nullptr);
    EXPECT_EQ(find_text(h.display(), "612")->x, 170);
    EXPECT_EQ(find_text(h.display(), "612")->align, engine::Align::Right);
    ASSERT_NE(find_text(h.display(), "싫어요"), nullptr);

    auto old_potato = h.game.first("o_potato")->id();
    h.tap(kAcceptX, kButtonY);
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_aniget"});
    EXPECT_EQ(h.state().f, 1);
    EXPECT_EQ(h.state().potato, 612);
    EXPECT_EQ(h.state().ftop, 150) << "the top floor is kept";
    EXPECT_EQ(old_man(h).qs, 0);
    auto* p = h.game.first_of<field::Potato>("o_potato");
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->id(), old_potato);
    EXPECT_EQ(p->hpmax, 10);
    EXPECT_EQ(h.count("o_potato"), 1);
}

// Accepting cannot be undone in the game, so the save from just before it is kept aside.
TEST(OldMan, AcceptKeepsARestorePointOfTheFloorBeforeTheReset) {
    Harness h;
    h.start();
    h.state().f = 120;
    h.frames(1);
    h.tap(kOnHimX, kOnHimY);
    EXPECT_TRUE(h.save.restore_points().empty()) << "only the offer so far";
    h.tap(kAcceptX, kButtonY);
    ASSERT_EQ(h.save.restore_points().size(), 1u);
    EXPECT_EQ(h.save.restore_points()[0].reason, "before-reset");
    EXPECT_NE(h.save.restore_points()[0].text.find("\nf=120\n"), std::string::npos);
    h.frames(60);
    EXPECT_EQ(h.saved("f"), "1") << "the reset itself is saved after it";
}

// The offer is rounded down before it is tripled: floor(f x f x yield level / 50) x 3.
TEST(OldMan, OfferIsRoundedDownBeforeItIsTripled) {
    struct Case {
        double floor, yield_level, offer;
    } cases[] = {
        {101, 1, 612},   // floor(204.02) x 3
        {105, 1, 660},   // floor(220.5) x 3, not floor(661.5)
        {105, 3, 1983},  // floor(661.5) x 3, not floor(1984.5)
        {200, 1, 2400},  // whole before and after
    };
    for (const Case& c : cases) {
        Harness h;
        h.start();
        h.state().f = c.floor;
        h.state().potatogetlv = c.yield_level;
        h.frames(1);
        h.tap(kOnHimX, kOnHimY);
        EXPECT_EQ(old_man(h).reward, c.offer) << "floor " << c.floor << ", yield level " << c.yield_level;
    }
}

TEST(OldMan, DeclineAndReleasesElsewhere) {
    Harness h;
    h.start();
    h.state().f = 120;
    h.tap(kOnHimX, kOnHimY);
    h.tap(180, 100);
    EXPECT_EQ(old_man(h).qs, 1) << "a release outside both buttons leaves the offer open";
    h.tap(80, 300);
    EXPECT_EQ(old_man(h).qs, 1) << "the boxes are open intervals";
    h.tap(kDeclineX, kButtonY);
    EXPECT_EQ(old_man(h).qs, 0);
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_info"});
    EXPECT_EQ(h.state().f, 120);
}

TEST(OldMan, DeclineOnTheEdgeOfHisPictureDoesNotReopen) {
    Harness h;
    h.start();
    h.state().f = 120;
    h.tap(kOnHimX, kOnHimY);
    h.tap(275, 300);  // inside the decline button and on his picture
    EXPECT_EQ(old_man(h).qs, 0);
}

TEST(OldMan, OfferStaysAsComputedWhileTheFarmRuns) {
    Harness h;
    h.start();
    h.state().f = 101;
    h.tap(kOnHimX, kOnHimY);
    h.state().f = 200;
    h.frames(10);
    EXPECT_EQ(old_man(h).reward, 612);
    h.tap(kOnHimX, kOnHimY);
    EXPECT_EQ(old_man(h).reward, std::floor(200.0 * 200 / 50) * 3) << "a release on him computes again";
}

TEST(InfoPopup, OpensOnTheInfoButtonAndClosesOnTheNextRelease) {
    Harness h;
    h.start();
    h.tap(20, 20);
    EXPECT_EQ(h.count("o_infopotato"), 1);
    EXPECT_EQ(h.controller().potatoinfo, 1);
    EXPECT_EQ(h.game.first("o_infopotato")->depth, -100);
    ASSERT_NE(find_text(h.display(), "<아이템 획득정보>"), nullptr);
    ASSERT_NE(find_text(h.display(), "1201층~"), nullptr);
    EXPECT_EQ(find_text(h.display(), "1201층~")->y, 490);
    h.tap(20, 20);  // on the info button again: closes, opens no new one
    EXPECT_EQ(h.count("o_infopotato"), 0);
    EXPECT_EQ(h.controller().potatoinfo, 0);
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_info"});
    h.tap(20, 20);
    EXPECT_EQ(h.count("o_infopotato"), 1);
}

TEST(InfoPopup, GateKeepsItClosed) {
    Harness h;
    h.start();
    h.state().popup = 1;
    h.tap(20, 20);
    EXPECT_EQ(h.count("o_infopotato"), 0);
}

}  // namespace
