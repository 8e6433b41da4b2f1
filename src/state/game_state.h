#pragma once
// The one game state record that every kind reads and writes, and the table of its keys.
#include <array>
#include <span>
#include <string_view>

namespace state {

inline constexpr int kTiers = 8;
// Tier-indexed fields: [1] .. [8] are used, [0] is never read.
using TierArray = std::array<double, kTiers + 1>;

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
    TierArray axeget{0, 1, 0, 0, 0, 0, 0, 0, 0};
    TierArray axeon{0, 1, 0, 0, 0, 0, 0, 0, 0};
    TierArray aniget{};
    TierArray anion{};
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
