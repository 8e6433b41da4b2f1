#pragma once
// The one game state record that every kind reads and writes, and the table of its keys.
#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "content/animal_rows.h"
#include "content/tool_rows.h"

namespace state {

inline constexpr int kToolTiers = content::kToolTiers;
inline constexpr int kAnimalTiers = content::kAnimalTiers;
inline constexpr int kMostTiers = std::max(kToolTiers, kAnimalTiers);  // the slots of a collection tab

// Tier-indexed fields: [1] .. [tiers] are used, [0] is never read.
template <int Tiers>
using TierArray = std::array<double, Tiers + 1>;
using ToolArray = TierArray<kToolTiers>;
using AnimalArray = TierArray<kAnimalTiers>;

// What a game begins with, tier by tier.
template <std::size_t N>
constexpr TierArray<N> start_counts(const std::array<content::Item, N>& items) {
    TierArray<N> counts{};
    for (std::size_t i = 0; i < N; ++i) counts[i + 1] = items[i].start;
    return counts;
}

struct GameState {
    // Floors and the potato
    double f = 1, ftop = 1, stage = 1, potatohp = 10;
    // Currencies
    double potato = 0, ruby = 0, sic2 = 0;
    // Harvest stats and their upgrades
    double potatoget = 0, potatoattack = 0, attackspeed = 0;
    double potatogetlv = 1, potatoattacklv = 1, attackspeedlv = 1;
    double needpotatoget = 10, needpotatoattack = 10, needattackspeed = 100;
    double secsic2 = 0, secsic2lv = 1, needsecsic2 = 10;
    // Totals derived every frame
    double tpotatoget = 1, tpotatoattack = 1, tattackspeed = 100;
    // Tools and animals
    ToolArray axeget = start_counts(content::kTools);
    ToolArray axeon = start_counts(content::kTools);  // the tool a game begins with is equipped
    AnimalArray aniget = start_counts(content::kAnimals);
    AnimalArray anion{};  // set by the first step that counts an owned animal's stats
    // Potato tower
    double towerattack = 1, towerspeed = 100, towercri = 0, towertime = 1800;
    double towerattacklv = 1, towerspeedlv = 1, towercrilv = 1, towertimelv = 1;
    double needtowerattack = 1000, needtowerspeed = 1000, needtowercri = 1000, needtowertime = 100;
    double dragonon = 1, dragonhp = 10;
    // Daily cycle (the time keeper sets their start values)
    double daytime = 0, dayreward1 = 1, dayreward2 = 1, towerenter = 3, correcttime = 0;
    // Run flags, never saved
    double fiver = 0, jackpot = 1, popup = 0, ading = 0;
};

// Which routine pair writes and reads a key. DailyUnsaved is the time keeper's unsaved field
// (correcttime): never saved, and set at start by the time keeper, not the controller.
enum class Group { Game, Time, Both, None, DailyUnsaved };

// The save format this game writes. Format 0 is the oldest, written before saves had their
// first and last lines; format 1 added those lines. A save format is the set of keys its saves
// hold: a key added to the table comes with the next format, so a save of an older one is
// known to lack it rather than taken as damaged.
inline constexpr int kSaveFormat = 1;

struct Key {
    std::string_view name;  // the save key and the field's own name
    double& (*field)(GameState&) = nullptr;
    double load_default = 0;
    Group group = Group::None;
    int since = 0;  // the first save format that holds the key (for a saved key)

    // Written to the save file by one routine or the other.
    constexpr bool saved() const {
        return group == Group::Game || group == Group::Time || group == Group::Both;
    }
};

// The save order, one rule for the save file, its check and the save code: the saved keys come
// in the order of the formats that brought them, each key of a later format after every key
// of the earlier ones, and no key from a format later than the table's own. The save code
// stores values by position in this order, so an older code is a prefix of a newer one.
constexpr bool in_save_order(std::span<const Key> table, int format) {
    int last = 0;
    for (const Key& k : table) {
        if (!k.saved()) continue;
        if (k.since < last || k.since > format) return false;
        last = k.since;
    }
    return true;
}

// A table of keys and the save format it writes: the game's own, or a test's copy of it.
struct KeyTable {
    std::span<const Key> keys;
    int format = kSaveFormat;
};

// Every field of the record, in save order: first the keys of gamesave in its order, then
// the daily keys that only timesave writes, then the fields that are never saved.
std::span<const Key> keys();
KeyTable key_table();

// Puts every field outside the daily group to its start value (the controller's job).
void set_start_values_except_daily(GameState& s);

}  // namespace state
