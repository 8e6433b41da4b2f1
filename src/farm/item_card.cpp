/*
 * Turns an item's row into the text and button of its card, and a tier number into a place in the
 * grid. The text and price helpers only build strings; the two draw functions put them on the
 * canvas. The button's look follows from ownership first, then from whether the item can be
 * equipped, and nothing here changes the game's state.
 */
#include "farm/item_card.h"

#include <cmath>

namespace farm {

namespace {

// The cast drops any fraction, so 2.9 is written as 2.
std::string whole(double v) {
    return std::to_string(static_cast<long long>(v));
}

// The grid's columns and rows; the touch boxes sit a little off the icons in the third row, as
// the game has them.
constexpr double kColumnLeft[3] = {20, 75, 130};
constexpr double kRowTop[3] = {310, 365, 430};
constexpr double kRowIconY[3] = {335, 390, 445};
constexpr double kSlotSize = 50;

}  // namespace

std::string card_text(const content::Item& item, bool every_stat) {
    std::string text = std::string("<") + item.name + ">";
    auto line = [&](const char* label, double v, const char* unit) {
        if (every_stat || v != 0) text += std::string("\n") + label + " +" + whole(v) + unit;
    };
    line("수확량", item.stats.yield, "");
    line("공격력", item.stats.attack, "");
    line("속도", item.stats.speed, "%");
    return text;
}

// 400000 divides evenly and becomes 40만, while 15000 leaves 5000 over and is written out in full,
// so no part of a price is hidden.
std::string price_text(double cost) {
    constexpr double kMan = 10000;
    if (cost >= kMan && std::fmod(cost, kMan) == 0) return whole(cost / kMan) + "만";
    return whole(cost);
}

// Tiers count from 1, hence the subtraction. Tier 8 gives column 1 and row 2: a box from 75, 430
// to 125, 480 with its icon at 100, 445.
Slot slot_of(int tier) {
    const int column = (tier - 1) % 3, row = (tier - 1) / 3;
    const double left = kColumnLeft[column], top = kRowTop[row];
    return {{left, left + kSlotSize, top, top + kSlotSize}, left + kSlotSize / 2, kRowIconY[row]};
}

void draw_card_text(engine::Canvas& canvas, const content::Item& item, bool equips) {
    canvas.text(card_text(item, equips), 260, 370, engine::Align::Centre);
}

void draw_action_button(engine::Canvas& canvas, const content::Item& item, int tier, const CardState& card) {
    using engine::Align;
    if (card.owned < 1 && item.cost > 0) {
        canvas.sprite("s_topmenu", 0, 260, 455);
        canvas.sprite("s_potato1icon", 0, 230, 455);
        canvas.text(price_text(item.cost), tier >= 6 ? 275 : 280, 455, Align::Centre);
    } else if (card.owned < 1) {  // not for sale
        canvas.sprite("s_topmenu2", 0, 260, 455);
        canvas.text("구매불가", 260, 455, Align::Centre);
    } else if (!card.equips) {
        canvas.sprite("s_topmenu2", 0, 260, 455);
        canvas.text(card.owned_label, 260, 455, Align::Centre);
    } else if (!card.equipped) {
        canvas.sprite("s_topmenu", 0, 260, 455);
        canvas.text("착용", 260, 455, Align::Centre);
    } else {
        canvas.sprite("s_topmenu2", 0, 260, 455);
        canvas.text("착용중", 260, 455, Align::Centre);
    }
}

}  // namespace farm
