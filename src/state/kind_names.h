#pragma once
// The name of every kind of the game, as the game spells it: one table, used by the kinds
// themselves, by every lookup across rooms, and by the dump (`count.o_potato=1`). A kind that
// comes in tiers is the prefix followed by its tier ("o_axe" 3 is "o_axe3").
namespace state::kinds {

// The farm
inline constexpr const char* kController = "o_system";  // the controller: start-up, alarms, screens
inline constexpr const char* kFiberShop = "o_sicshop";
// The field
inline constexpr const char* kPotato = "o_potato";
inline constexpr const char* kOldMan = "o_hal";
inline constexpr const char* kPotatoInfo = "o_infopotato";
// The thrown tools (o_axe1, ...) and the standing animals (o_ani1, ...) are named by their
// item rows, content/tool_rows.h and content/animal_rows.h.
// Pickups
inline constexpr const char* kPotatoPickup = "o_potatopic";
inline constexpr const char* kFiberPickup = "o_sicpic";
inline constexpr const char* kRubyPickup = "o_rubypic";
inline constexpr const char* kToolItemTier = "o_itemaxe";    // + tier
inline constexpr const char* kAnimalItemTier = "o_itemani";  // + tier
inline constexpr const char* kPotatoPickup2 = "o_potatopic2";
inline constexpr const char* kFiberPickup2 = "o_sicpic2";
inline constexpr const char* kRubyPickup2 = "o_rubypic2";
inline constexpr const char* kRubyPickup3 = "o_rubypic3";
// The draws
inline constexpr const char* kEquipmentDraw = "o_rulletpop";
inline constexpr const char* kAnimalDraw = "o_rulletpop2";
// The tower
inline constexpr const char* kDragon = "o_dragon";
inline constexpr const char* kDragonAxe = "o_dragonaxe";
inline constexpr const char* kDragonReward = "o_dragonreward";
inline constexpr const char* kDragonMarker = "o_dragonon";
// The day
inline constexpr const char* kTimeKeeper = "o_systemsever";
inline constexpr const char* kMessageBox = "o_message";
inline constexpr const char* kDayReward = "o_dayreward";
// The bonus boxes
inline constexpr const char* kBonusBox1 = "o_ad1";
inline constexpr const char* kBonusBox2 = "o_ad2";

}  // namespace state::kinds
