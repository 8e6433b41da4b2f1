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

struct Key {
    std::string_view name;  // the save key and the field's own name
    double& (*field)(GameState&);
    double load_default;
    Group group;

    // Written to the save file by one routine or the other.
    constexpr bool saved() const {
        return group == Group::Game || group == Group::Time || group == Group::Both;
    }
};

// Every field of the record, in save order: first the keys of gamesave in its order, then
// the daily keys that only timesave writes, then the fields that are never saved.
std::span<const Key> keys();

// Puts every field outside the daily group to its start value (the controller's job).
void set_start_values_except_daily(GameState& s);

}  // namespace state
