// The equipment and animal tabs: slots, equip and buy, synthesis, the card and its plates.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

// Buying and equipping share this one button, and the state of the selected slot decides what a
// tap on it does.
constexpr double kActionX = 260, kActionY = 450;
constexpr double kSynthesisX = 100, kSynthesisY = 530;

struct SlotAt {
    double x, y;
};
// Entry 0 is a filler so that the index equals the slot number, 1 to 8. The slots stand in rows of
// three, 55 pixels apart both ways.
constexpr SlotAt kSlot[9] = {{0, 0},     {45, 335},  {100, 335}, {155, 335}, {45, 390},
                             {100, 390}, {155, 390}, {45, 445},  {100, 445}};

void open_equipment(Harness& h) {
    h.tap(105, 595);
}
void open_animals(Harness& h) {
    h.tap(180, 595);
}

TEST(EquipmentTab, BuyThenEquip) {
    Harness h;
    h.start();
    // The price on the plate is 3000, so 3500 is enough and leaves 500.
    h.state().potato = 3500;
    open_equipment(h);
    h.tap(kSlot[2].x, kSlot[2].y);
    // played_in is asked about the current frame, the one the tap has just run in, so sounds from
    // earlier taps do not count.
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_pick"});
    ASSERT_NE(find_text(h.display(), "3000"), nullptr);
    EXPECT_EQ(find_text(h.display(), "3000")->x, 280);
    h.tap(kActionX, kActionY);
    EXPECT_EQ(h.state().potato, 500);
    EXPECT_EQ(h.state().axeget[2], 1);
    EXPECT_EQ(h.state().axeon[2], 0) << "bought, not yet equipped";
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_up"});
    EXPECT_NE(find_text(h.display(), "착용"), nullptr);
    // The same button is tapped again. The tool is now owned, so this tap equips it, and the flag
    // of tool 1 has to be cleared because one tool is worn at a time.
    h.tap(kActionX, kActionY);
    EXPECT_EQ(h.state().axeon[2], 1);
    EXPECT_EQ(h.state().axeon[1], 0);
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_axe"});
    EXPECT_NE(find_text(h.display(), "착용중"), nullptr);
    EXPECT_TRUE(sprite_at(h.display(), "s_topmenu2", 260, 455));
    h.tap(kActionX, kActionY);  // equipped already: nothing
    EXPECT_TRUE(h.played_in(h.frame()).empty());
    // The base attack is 0 in a new game and tool 2 adds 10, so the total is 10. It shows that the
    // totals follow the equip flag.
    EXPECT_EQ(h.state().tpotatoattack, 10) << "the new tool decides the totals";
}

TEST(EquipmentTab, RefusalsAndPlates) {
    Harness h;
    h.start();
    // 7999 is not enough for tier 3. A refused purchase must leave both the count and the potatoes
    // alone and make no sound.
    h.state().potato = 7999;
    open_equipment(h);
    h.tap(kSlot[3].x, kSlot[3].y);
    h.tap(kActionX, kActionY);
    EXPECT_EQ(h.state().axeget[3], 0);
    EXPECT_EQ(h.state().potato, 7999);
    EXPECT_TRUE(h.played_in(h.frame()).empty());
    h.tap(kSlot[6].x, kSlot[6].y);
    ASSERT_NE(find_text(h.display(), "1200만"), nullptr);
    EXPECT_EQ(find_text(h.display(), "1200만")->x, 275);
    h.tap(kSlot[8].x, kSlot[8].y);
    EXPECT_NE(find_text(h.display(), "구매불가"), nullptr);
    EXPECT_TRUE(sprite_at(h.display(), "s_topmenu2", 260, 455));
    EXPECT_EQ(find_text(h.display(), "합성"), nullptr) << "tier 8 has no synthesis";
    // With far more than any price shown here tier 8 still cannot be bought, so the refusal is a
    // rule of the tier and not a matter of money.
    h.state().potato = 1e15;
    h.tap(kActionX, kActionY);
    EXPECT_EQ(h.state().axeget[8], 0);
    h.tap(kSlot[1].x, kSlot[1].y);
    EXPECT_NE(find_text(h.display(), "<곡괭이>\n수확량 +1\n공격력 +1\n속도 +100%"), nullptr);
    EXPECT_NE(find_text(h.display(), "보유 : 1"), nullptr);
}

TEST(AnimalTab, BuyingAndOwned) {
    Harness h;
    h.start();
    // This is exactly the price of slot 3, so the purchase must go through and leave 0: having
    // just enough is enough.
    h.state().potato = 10000;
    open_animals(h);
    EXPECT_EQ(h.controller().selected_slot(), 1);
    h.tap(kSlot[3].x, kSlot[3].y);
    ASSERT_NE(find_text(h.display(), "1만"), nullptr) << "a fixed label, not the display rule";
    h.tap(kActionX, kActionY);
    EXPECT_EQ(h.state().aniget[3], 1);
    EXPECT_EQ(h.state().potato, 0);
    EXPECT_EQ(h.played_in(h.frame()), std::vector<std::string>{"sd_aniget"});
    EXPECT_NE(find_text(h.display(), "보유중"), nullptr);
    // The 30 is added by the controller's per-frame derivation once the animal is owned; animals
    // have no equip step.
    EXPECT_EQ(h.state().potatoattack, 30) << "the bonus counts without equipping";
    h.state().potato = 1e6;
    h.tap(kActionX, kActionY);
    EXPECT_EQ(h.state().aniget[3], 1) << "owned: the button does nothing";
    EXPECT_EQ(h.state().potato, 1e6);
    // Both tabs use the same slot positions and the same button. The tool count staying at 0 shows
    // that the purchase went to the animals only.
    EXPECT_EQ(h.state().axeget[3], 0);
    h.tap(kSlot[8].x, kSlot[8].y);
    h.tap(kActionX, kActionY);
    EXPECT_EQ(h.state().aniget[8], 0);
}

TEST(Synthesis, TimingSoundsCountsAndSelection) {
    Harness h;
    // 21 allows two syntheses in a row: each takes ten and needs more than ten, so 21 goes to 11
    // and 11 to 1.
    h.save.set_text("[save]\naxe1get=21\n");
    h.start();
    open_equipment(h);
    EXPECT_TRUE(sprite_at(h.display(), "s_topmenu", 100, 530)) << "active from 11";
    h.tap(kSynthesisX, kSynthesisY);
    // The frame of the tap is the zero point for every later time in this test.
    const auto touch = h.frame();
    EXPECT_EQ(h.controller().composing, 1);
    EXPECT_EQ(h.state().popup, 1);
    EXPECT_TRUE(h.played_in(touch).empty()) << "nothing sounds at the touch";
    bool bar = false;
    for (const auto& c : h.display())
        bar |= c.kind == engine::DrawCommand::Kind::Bar && c.x == 50 && c.y == 522;
    EXPECT_TRUE(bar);

    // 179 frames and the one run by the tap below bring the count to touch + 180, the last frame
    // before the end. The tap on another tab falls in that frame and must be ignored, since the
    // open pop-up shuts out input.
    h.frames(179);
    h.tap(30, 595);  // the gate is closed: the tab stays
    EXPECT_EQ(h.controller().menu[2], 1);
    EXPECT_EQ(h.state().axeget[1], 21) << "the ten are taken only at the end";
    EXPECT_EQ(h.controller().composingtime, 180);
    // In frame touch + 181 everything happens together: ten of tier 1 go, one of tier 2 arrives,
    // the pop-up closes, and the selection moves to the new tier.
    h.frames(1);
    EXPECT_EQ(h.frame(), touch + 181);
    EXPECT_EQ(h.state().axeget[1], 11);
    EXPECT_EQ(h.state().axeget[2], 1);
    EXPECT_EQ(h.controller().composing, 0);
    EXPECT_EQ(h.state().popup, 0);
    EXPECT_EQ(h.controller().selected_slot(), 2);
    EXPECT_EQ(h.state().axeon[1], 1) << "the equipped tier stays equipped";
    std::vector<std::int64_t> expected;
    // The working sound starts two frames after the touch and repeats every 30 frames, six times
    // in all. The finishing sound follows at touch + 181.
    for (int n : {2, 32, 62, 92, 122, 152}) expected.push_back(touch + n);
    EXPECT_EQ(h.frames_playing("sd_comaxe"), expected);
    EXPECT_EQ(h.frames_playing("sd_ppop1"), std::vector<std::int64_t>{touch + 181});

    h.tap(kSlot[1].x, kSlot[1].y);
    h.tap(kSynthesisX, kSynthesisY);  // 11 left: a second synthesis can follow
    h.frames(181);
    EXPECT_EQ(h.state().axeget[1], 1);
    EXPECT_EQ(h.state().axeget[2], 2);
}

TEST(Synthesis, TenIsNotEnough) {
    Harness h;
    // Ten is the edge: a synthesis takes ten and one must remain, so it needs at least eleven. The
    // plate is drawn in its inactive form and a tap on it starts nothing.
    h.save.set_text("[save]\nani4get=10\n");
    h.start();
    open_animals(h);
    h.tap(kSlot[4].x, kSlot[4].y);
    EXPECT_TRUE(sprite_at(h.display(), "s_topmenu2", 100, 530));
    h.tap(kSynthesisX, kSynthesisY);
    EXPECT_EQ(h.controller().composing, 0);
    EXPECT_EQ(h.state().popup, 0);
}

TEST(Synthesis, AnimalTabUsesAnimalCountsAndSound) {
    Harness h;
    // Both tabs hold eleven of tier 7, so a synthesis that took from the wrong set would succeed
    // and be caught by the counts below. Expected are 11 - 10 = 1 animal of tier 7, one of tier 8,
    // and the tools still at 11.
    h.save.set_text("[save]\nani7get=11\naxe7get=11\n");
    h.start();
    open_animals(h);
    h.tap(kSlot[7].x, kSlot[7].y);
    h.tap(kSynthesisX, kSynthesisY);
    h.frames(181);
    EXPECT_EQ(h.state().aniget[7], 1);
    EXPECT_EQ(h.state().aniget[8], 1);
    EXPECT_EQ(h.state().axeget[7], 11);
    EXPECT_EQ(h.frames_playing("sd_comani").size(), 6u);
    EXPECT_TRUE(h.frames_playing("sd_comaxe").empty());
}

}  // namespace
