// The item rows: the cards made from them, and a list one animal longer than the game's, which
// must build, draw its new card and keep its new keys with nothing else added.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/animal_rows.h"
#include "content/tool_rows.h"
#include "farm/item_card.h"
#include "state/game_state.h"
#include "state/ini.h"
#include "state/item_keys.h"
#include "state/save_file.h"

namespace {

using content::tier_of;

TEST(ItemCard, TextAndPriceAreMadeFromTheRow) {
    struct Case {
        const content::Item& item;
        bool every_stat;
        const char* text;
        const char* price;
    };
    const Case cases[] = {
        {tier_of(content::kTools, 2), true, "<모종삽>\n수확량 +10\n공격력 +10\n속도 +200%", "3000"},
        {tier_of(content::kTools, 4), true, "<수확의낫>\n수확량 +70\n공격력 +50\n속도 +300%", "40만"},
        {tier_of(content::kTools, 7), true, "<황금곡괭이>\n수확량 +150\n공격력 +150\n속도 +700%", "2000만"},
        {tier_of(content::kAnimals, 1), false, "<토끼>\n속도 +50%", "1000"},
        {tier_of(content::kAnimals, 3), false, "<까마귀>\n공격력 +30", "1만"},
        {tier_of(content::kAnimals, 5), false, "<곰돌이>\n공격력 +50\n속도 +50%", "70만"},
        {tier_of(content::kAnimals, 7), false, "<기린>\n수확량 +100\n공격력 +50\n속도 +150%", "1500만"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(farm::card_text(c.item, c.every_stat), c.text);
        EXPECT_EQ(farm::price_text(c.item.cost), c.price) << c.item.name;
    }
    EXPECT_EQ(farm::price_text(15000), "15000");  // not a whole 만: the digits
}

// The game's eight animals and a ninth that only this test has.
constexpr auto kNineAnimals = [] {
    std::array<content::Item, content::kAnimals.size() + 1> rows{};
    std::copy(content::kAnimals.begin(), content::kAnimals.end(), rows.begin());
    rows.back() = {.kind = "o_ani9",
                   .name = "백호",
                   .stats = {250, 0, 250},
                   .cost = 30000000,
                   .icon = "s_iani9",
                   .picture = "s_ani9",
                   .image_speed = 0.02,
                   .cue = "",
                   .draw = {},
                   .drop = {},
                   .keys = {"ani9get", "ani9on"},
                   .x = 180,
                   .y = 100,
                   .depth = -1};
    return rows;
}();

TEST(NinthAnimal, ItsCardIsDrawnInTheNinthSlot) {
    const int tier = static_cast<int>(kNineAnimals.size());
    const content::Item& ninth = tier_of(kNineAnimals, tier);
    engine::DisplayList list;
    engine::Canvas canvas(list);
    farm::draw_card_text(canvas, ninth, false);
    farm::draw_action_button(canvas, ninth, tier, {0, false, false, "보유중"});
    std::vector<std::string> texts;
    for (const auto& c : list) {
        if (c.kind == engine::DrawCommand::Kind::Text) texts.push_back(c.name);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"<백호>\n수확량 +250\n속도 +250%", "3000만"}));

    // The ninth slot closes the grid's third row, clear of the other eight.
    const farm::Slot slot = farm::slot_of(tier);
    EXPECT_EQ(slot.icon_x, 155);
    EXPECT_EQ(slot.icon_y, 445);
    for (int t = 1; t < tier; ++t) {
        const engine::TouchBox other = farm::slot_of(t).box;
        EXPECT_FALSE(other.holds(slot.icon_x, slot.icon_y)) << "slot " << t;
        EXPECT_FALSE(slot.box.holds(farm::slot_of(t).icon_x, farm::slot_of(t).icon_y)) << "slot " << t;
    }
}

TEST(NinthAnimal, ItsKeysFollowTheEighthAndKeepTheirValues) {
    constexpr auto owned = state::owned_keys(kNineAnimals);
    constexpr auto on = state::on_keys(kNineAnimals, false);
    EXPECT_EQ(owned.back().name, "ani9get");
    EXPECT_EQ(on.back().name, "ani9on");

    // The first eight are the game's own keys, in the game's order.
    std::vector<std::string_view> game_keys;
    for (const state::Key& k : state::keys()) game_keys.push_back(k.name);
    for (const auto* made : {&owned, &on}) {
        auto at = std::find(game_keys.begin(), game_keys.end(), (*made)[0].name);
        ASSERT_NE(at, game_keys.end());
        for (std::size_t i = 0; i + 1 < made->size(); ++i, ++at) EXPECT_EQ(*at, (*made)[i].name);
        EXPECT_EQ(std::count(game_keys.begin(), game_keys.end(), made->back().name), 0);
    }

    // Saved and read back by the save file's rules, every tier keeps its own count.
    state::IniDocument doc;
    for (const auto& k : owned) doc.set(state::kSaveSection, k.name, state::format_number(k.tier * 1.5e20));
    for (const auto& k : on) doc.set(state::kSaveSection, k.name, state::format_number(k.tier % 2));
    const state::IniDocument back = state::IniDocument::parse(state::save_text(doc));
    for (const auto& k : owned) {
        EXPECT_EQ(state::parse_number(back.get(state::kSaveSection, k.name).value_or("")), k.tier * 1.5e20);
    }
    for (const auto& k : on) {
        EXPECT_EQ(state::parse_number(back.get(state::kSaveSection, k.name).value_or("")), k.tier % 2);
    }
}

}  // namespace
