#pragma once
// Where the farm screen takes its touches and what its buttons cost, read from the same tables
// its handlers test: for whoever plays by taps (the autoplayer) instead of by coordinates
// copied off the screen.
#include <span>

#include "engine/touch_box.h"
#include "widgets/upgrade.h"

namespace farm {

inline constexpr int kHarvestTab = 1, kEquipmentTab = 2, kAnimalTab = 3, kTowerTab = 4;

// The screen frame (screen_frame.cpp).
engine::TouchBox tab_box(int tab);  // 1 to 4
engine::TouchBox info_button_box();
engine::TouchBox daily_reward_button_box();

// The harvest tab (harvest_tab.cpp): yield, attack, attack speed and fiber income, in the
// order of their rows.
std::span<const widgets::Upgrade* const> harvest_upgrades();

// The equipment and animal tabs (collection_tabs.cpp).
engine::TouchBox slot_box(int tier);   // 1 to the tab's tiers
engine::TouchBox action_button_box();  // equip, or buy a tier not yet owned
engine::TouchBox synthesis_button_box();
engine::TouchBox draw_button_box();
// What the shop asks for a tier of the tab's kind; 0 when it is not sold.
double shop_price(int tab, int tier);
// How many of a tier a synthesis needs (ten are merged, one stays).
double synthesis_needs();

}  // namespace farm
