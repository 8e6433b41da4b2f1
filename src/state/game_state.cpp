/*
 * Holds one table that ties a name to a field of GameState, a default and a group, so that code
 * can walk the fields without naming them one by one. keys() hands the table out for reading, and
 * set_start_values_except_daily() walks it here to put defaults into a record. Each row reaches
 * its field through a small function that returns a reference, so the same row serves for reading
 * and for writing. The table holds no values of a game in play: those live in the GameState the
 * caller passes. A new row is seen by both functions with no other change here.
 */
#include "state/game_state.h"

namespace state {

namespace {

// One row a field. The order is the save order; the defaults are what loading gives for a
// missing key (and, but for daytime, the start values too).
constexpr Key kKeys[] = {
    {"f", [](GameState& s) -> double& { return s.f; }, 1, Group::Game},
    {"ftop", [](GameState& s) -> double& { return s.ftop; }, 1, Group::Game},
    {"stage", [](GameState& s) -> double& { return s.stage; }, 1, Group::Game},
    {"potatohp", [](GameState& s) -> double& { return s.potatohp; }, 10, Group::Game},
    {"potato", [](GameState& s) -> double& { return s.potato; }, 0, Group::Game},
    {"ruby", [](GameState& s) -> double& { return s.ruby; }, 0, Group::Game},
    {"potatoget", [](GameState& s) -> double& { return s.potatoget; }, 0, Group::Game},
    {"potatoattack", [](GameState& s) -> double& { return s.potatoattack; }, 0, Group::Game},
    {"attackspeed", [](GameState& s) -> double& { return s.attackspeed; }, 0, Group::Game},
    {"potatogetlv", [](GameState& s) -> double& { return s.potatogetlv; }, 1, Group::Game},
    {"potatoattacklv", [](GameState& s) -> double& { return s.potatoattacklv; }, 1, Group::Game},
    {"attackspeedlv", [](GameState& s) -> double& { return s.attackspeedlv; }, 1, Group::Game},
    {"axe1on", [](GameState& s) -> double& { return s.axeon[1]; }, 1, Group::Game},
    {"axe2on", [](GameState& s) -> double& { return s.axeon[2]; }, 0, Group::Game},
    {"axe3on", [](GameState& s) -> double& { return s.axeon[3]; }, 0, Group::Game},
    {"axe4on", [](GameState& s) -> double& { return s.axeon[4]; }, 0, Group::Game},
    {"axe5on", [](GameState& s) -> double& { return s.axeon[5]; }, 0, Group::Game},
    {"axe6on", [](GameState& s) -> double& { return s.axeon[6]; }, 0, Group::Game},
    {"axe7on", [](GameState& s) -> double& { return s.axeon[7]; }, 0, Group::Game},
    {"axe8on", [](GameState& s) -> double& { return s.axeon[8]; }, 0, Group::Game},
    {"ani1on", [](GameState& s) -> double& { return s.anion[1]; }, 0, Group::Game},
    {"ani2on", [](GameState& s) -> double& { return s.anion[2]; }, 0, Group::Game},
    {"ani3on", [](GameState& s) -> double& { return s.anion[3]; }, 0, Group::Game},
    {"ani4on", [](GameState& s) -> double& { return s.anion[4]; }, 0, Group::Game},
    {"ani5on", [](GameState& s) -> double& { return s.anion[5]; }, 0, Group::Game},
    {"ani6on", [](GameState& s) -> double& { return s.anion[6]; }, 0, Group::Game},
    {"ani7on", [](GameState& s) -> double& { return s.anion[7]; }, 0, Group::Game},
    {"ani8on", [](GameState& s) -> double& { return s.anion[8]; }, 0, Group::Game},
    {"axe1get", [](GameState& s) -> double& { return s.axeget[1]; }, 1, Group::Game},
    {"axe2get", [](GameState& s) -> double& { return s.axeget[2]; }, 0, Group::Game},
    {"axe3get", [](GameState& s) -> double& { return s.axeget[3]; }, 0, Group::Game},
    {"axe4get", [](GameState& s) -> double& { return s.axeget[4]; }, 0, Group::Game},
    {"axe5get", [](GameState& s) -> double& { return s.axeget[5]; }, 0, Group::Game},
    {"axe6get", [](GameState& s) -> double& { return s.axeget[6]; }, 0, Group::Game},
    {"axe7get", [](GameState& s) -> double& { return s.axeget[7]; }, 0, Group::Game},
    {"axe8get", [](GameState& s) -> double& { return s.axeget[8]; }, 0, Group::Game},
    {"ani1get", [](GameState& s) -> double& { return s.aniget[1]; }, 0, Group::Game},
    {"ani2get", [](GameState& s) -> double& { return s.aniget[2]; }, 0, Group::Game},
    {"ani3get", [](GameState& s) -> double& { return s.aniget[3]; }, 0, Group::Game},
    {"ani4get", [](GameState& s) -> double& { return s.aniget[4]; }, 0, Group::Game},
    {"ani5get", [](GameState& s) -> double& { return s.aniget[5]; }, 0, Group::Game},
    {"ani6get", [](GameState& s) -> double& { return s.aniget[6]; }, 0, Group::Game},
    {"ani7get", [](GameState& s) -> double& { return s.aniget[7]; }, 0, Group::Game},
    {"ani8get", [](GameState& s) -> double& { return s.aniget[8]; }, 0, Group::Game},
    {"tpotatoget", [](GameState& s) -> double& { return s.tpotatoget; }, 1, Group::Game},
    {"tpotatoattack", [](GameState& s) -> double& { return s.tpotatoattack; }, 1, Group::Game},
    {"tattackspeed", [](GameState& s) -> double& { return s.tattackspeed; }, 100, Group::Game},
    {"needpotatoget", [](GameState& s) -> double& { return s.needpotatoget; }, 10, Group::Game},
    {"needpotatoattack", [](GameState& s) -> double& { return s.needpotatoattack; }, 10, Group::Game},
    {"needattackspeed", [](GameState& s) -> double& { return s.needattackspeed; }, 100, Group::Game},
    {"needsecsic2", [](GameState& s) -> double& { return s.needsecsic2; }, 10, Group::Game},
    {"towerattack", [](GameState& s) -> double& { return s.towerattack; }, 1, Group::Game},
    {"towerspeed", [](GameState& s) -> double& { return s.towerspeed; }, 100, Group::Game},
    {"towercri", [](GameState& s) -> double& { return s.towercri; }, 0, Group::Game},
    {"towertime", [](GameState& s) -> double& { return s.towertime; }, 1800, Group::Game},
    {"towerattacklv", [](GameState& s) -> double& { return s.towerattacklv; }, 1, Group::Game},
    {"towerspeedlv", [](GameState& s) -> double& { return s.towerspeedlv; }, 1, Group::Game},
    {"towercrilv", [](GameState& s) -> double& { return s.towercrilv; }, 1, Group::Game},
    {"towertimelv", [](GameState& s) -> double& { return s.towertimelv; }, 1, Group::Game},
    {"needtowerattack", [](GameState& s) -> double& { return s.needtowerattack; }, 1000, Group::Game},
    {"needtowerspeed", [](GameState& s) -> double& { return s.needtowerspeed; }, 1000, Group::Game},
    {"needtowercri", [](GameState& s) -> double& { return s.needtowercri; }, 1000, Group::Game},
    {"needtowertime", [](GameState& s) -> double& { return s.needtowertime; }, 100, Group::Game},
    {"secsic2lv", [](GameState& s) -> double& { return s.secsic2lv; }, 1, Group::Game},
    {"secsic2", [](GameState& s) -> double& { return s.secsic2; }, 0, Group::Game},
    {"sic2", [](GameState& s) -> double& { return s.sic2; }, 0, Group::Game},
    {"dragonon", [](GameState& s) -> double& { return s.dragonon; }, 1, Group::Game},
    {"daytime", [](GameState& s) -> double& { return s.daytime; }, 0, Group::Both},
    {"dayreward1", [](GameState& s) -> double& { return s.dayreward1; }, 1, Group::Time},
    {"dayreward2", [](GameState& s) -> double& { return s.dayreward2; }, 1, Group::Time},
    {"towerenter", [](GameState& s) -> double& { return s.towerenter; }, 3, Group::Time},
    {"dragonhp", [](GameState& s) -> double& { return s.dragonhp; }, 10, Group::None},
    {"correcttime", [](GameState& s) -> double& { return s.correcttime; }, 0, Group::DailyUnsaved},
    {"fiver", [](GameState& s) -> double& { return s.fiver; }, 0, Group::None},
    {"jackpot", [](GameState& s) -> double& { return s.jackpot; }, 1, Group::None},
    {"popup", [](GameState& s) -> double& { return s.popup; }, 0, Group::None},
    {"ading", [](GameState& s) -> double& { return s.ading; }, 0, Group::None},
};

}  // namespace

// Gives a view of the table and not a copy. The table lasts for the whole run, so the span and
// pointers into it stay good. Its rows are const: a caller can change a GameState through a row's
// field function, but not the row itself. Walking the span gives the rows in the order written
// above, so moving a row moves it for every caller.
std::span<const Key> keys() {
    return kKeys;
}

// Resets the given record in place and leaves five fields as the caller had them: daytime,
// dayreward1, dayreward2, towerenter and correcttime. A record with stage 7, ruby 40 and
// towerenter 1 comes out with stage 1, ruby 0 and towerenter still 1. This call alone therefore
// does not make a used record a fresh one. What no row names is not touched either: the rows for
// axeon, anion, axeget and aniget cover places 1 to 8, not 0.
void set_start_values_except_daily(GameState& s) {
    for (const Key& k : kKeys) {
        // The test lists the groups to leave alone, so a row with a new group would be reset until
        // that group is added here. Rows of Group::None do pass: dragonhp becomes 10 and jackpot
        // 1. Both has to be named in its own right, as daytime is the only row with it, and its
        // default of 0 would otherwise overwrite the value the record holds.
        if (k.group == Group::Time || k.group == Group::Both || k.group == Group::DailyUnsaved) continue;
        // The function returns a reference into `s`, so this writes the caller's record: the
        // towertime row stores 1800 in s.towertime.
        k.field(s) = k.load_default;
    }
}

}  // namespace state
