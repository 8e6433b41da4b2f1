#pragma once
// A collection tab's card of one item, made from the item's row: the text beside the grid and
// the action button, which shows what a touch would do.
#include <string>

#include "content/item.h"
#include "engine/display_list.h"
#include "engine/touch_box.h"

namespace farm {

// The name, then the stats: a tool lists all three, an animal only those it adds.
std::string card_text(const content::Item& item, bool every_stat);

// A shop price as the button writes it: whole 만 from ten thousand on ("40만"), else the digits.
std::string price_text(double cost);

// Where a tier stands in the tab's grid of three columns.
struct Slot {
    engine::TouchBox box;
    double icon_x, icon_y;
};
Slot slot_of(int tier);

// What the card shows besides the row.
struct CardState {
    double owned;
    bool equips;  // tools are equipped; animals count once owned
    bool equipped;
    const char* owned_label;  // the greyed plate of an owned tier that cannot be equipped
};

// The selected tier's card: its text beside the grid, and the action button below it.
void draw_card_text(engine::Canvas& canvas, const content::Item& item, bool equips);
void draw_action_button(engine::Canvas& canvas, const content::Item& item, int tier, const CardState& card);

}  // namespace farm
