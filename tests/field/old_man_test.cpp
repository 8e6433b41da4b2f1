// The old man's offer and the potato-info pop-up.
#include <gtest/gtest.h>

#include <cmath>

#include "bonus/bonus_box.h"
#include "farm/touch_targets.h"
#include "field/old_man.h"
#include "field/potato.h"
#include "harness.h"
#include "state/game_state.h"
#include "tower/tower_screen.h"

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

double centre_x(engine::TouchBox b) {
    return (b.left + b.right) / 2;
}
double centre_y(engine::TouchBox b) {
    return (b.top + b.bottom) / 2;
}

// What a tap can change: every field of the record, the controller's own fields, the old
// man's offer, an opened bonus box, and which pop-ups and screens are up.
std::vector<std::pair<std::string, double>> taken_state(Harness& h) {
    std::vector<std::pair<std::string, double>> out;
    for (const state::Key& k : state::keys()) out.emplace_back(std::string(k.name), k.field(h.state()));
    auto visit = [&out](std::string_view name, double v) {
        if (name != "potatoinfo") out.emplace_back(std::string(name), v);
    };
    h.controller().visit_fields(visit);
    for (const char* kind : {"o_hal", "o_ad1"}) {
        if (const engine::Instance* i = h.game.first(kind)) i->visit_fields(visit);
    }
    for (const char* kind : {"o_sicshop", "o_rulletpop", "o_rulletpop2", "o_dayreward", "o_hal"}) {
        out.emplace_back(kind, h.count(kind));
    }
    return out;
}

// A tap on the pop-up only closes it: whatever lies under it, on any tab, with the means to
// pay for anything, takes nothing of that release (it once bought the yield upgrade).
TEST(InfoPopup, ClosingTapTakesNoControlUnderIt) {
    struct Case {
        const char* what;
        int tab;
        double x, y;
        double owned = 20;  // of tier 1: enough to merge
    };
    std::vector<Case> cases;
    const char* upgrade_names[] = {"yield", "attack", "attack speed", "fiber income"};
    int row = 0;
    for (const widgets::Upgrade* u : farm::harvest_upgrades()) {
        // The plates reach a little past the pop-up's right edge: their part under it.
        cases.push_back({upgrade_names[row++], farm::kHarvestTab, 270, centre_y(u->box)});
    }
    cases.push_back({"high-speed switch", farm::kHarvestTab, 270, 530});
    cases.push_back({"fiber exchange", farm::kHarvestTab, 110, 530});
    for (int tab : {farm::kEquipmentTab, farm::kAnimalTab}) {
        for (int tier = 1; tier <= 8; ++tier) {
            const engine::TouchBox b = farm::slot_box(tier);
            if (b.left >= 50 && b.right <= 310) cases.push_back({"slot", tab, centre_x(b), centre_y(b)});
        }
        for (engine::TouchBox b : {farm::synthesis_button_box(), farm::draw_button_box()}) {
            cases.push_back({"tab button", tab, centre_x(b), centre_y(b)});
        }
        const engine::TouchBox action = farm::action_button_box();
        // Tools of tier 1 are equipped, not sold; animals of tier 1 are sold.
        if (tab == farm::kEquipmentTab) {
            cases.push_back({"equip", tab, centre_x(action), centre_y(action)});
        } else {
            cases.push_back({"buy", tab, centre_x(action), centre_y(action), 0});
        }
    }
    cases.push_back({"tower entry", farm::kTowerTab, 300, centre_y(tower::enter_box())});
    cases.push_back({"old man", farm::kHarvestTab, kOnHimX, kOnHimY});
    cases.push_back({"his accept button", farm::kHarvestTab, kAcceptX, kButtonY});
    cases.push_back({"his decline button", farm::kHarvestTab, kDeclineX, kButtonY});
    cases.push_back({"a bonus box", farm::kHarvestTab, 180, 420});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " on tab " + std::to_string(c.tab));
        Harness h;
        h.start();
        h.stop_throwing();
        state::GameState& s = h.state();
        s.potato = s.ruby = s.sic2 = 1e12;
        s.axeget[1] = s.aniget[1] = c.owned;
        s.axeon[1] = s.anion[1] = 0;  // and not in use, so the action button equips
        s.f = s.ftop = 200;           // the old man stands
        s.correcttime = 1;
        h.tap(centre_x(farm::tab_box(c.tab)), centre_y(farm::tab_box(c.tab)));
        if (std::string(c.what).rfind("his ", 0) == 0) h.tap(kOnHimX, kOnHimY);
        if (std::string(c.what) == "a bonus box")
            h.game.create<bonus::BonusBox>(180, 420, -5, bonus::BoxKind::Potato);
        h.frames(1);
        h.tap(20, 20);  // the info button
        ASSERT_EQ(h.count("o_infopotato"), 1);
        const auto before = taken_state(h);
        h.tap(c.x, c.y);
        EXPECT_EQ(h.count("o_infopotato"), 0);
        EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_info"});
        EXPECT_EQ(taken_state(h), before);
        // With the pop-up gone the same tap acts (so the case does aim at a control).
        h.tap(c.x, c.y);
        EXPECT_NE(taken_state(h), before) << "the tap aims at nothing";
    }
}

// Outside the pop-up a tap still closes it and does what it does (the tab bar, the buttons).
TEST(InfoPopup, ClosingTapOutsideItStillActs) {
    Harness h;
    h.start();
    h.tap(20, 20);
    h.tap(centre_x(farm::tab_box(farm::kEquipmentTab)), centre_y(farm::tab_box(farm::kEquipmentTab)));
    EXPECT_EQ(h.count("o_infopotato"), 0);
    EXPECT_EQ(h.controller().menu[farm::kEquipmentTab], 1);
}

}  // namespace
