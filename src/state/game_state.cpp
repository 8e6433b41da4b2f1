#include "state/game_state.h"

#include <algorithm>
#include <utility>

#include "state/item_keys.h"

namespace state {

namespace {

template <std::size_t... N>
constexpr auto joined(const std::array<Key, N>&... parts) {
    std::array<Key, (N + ...)> all{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + at), at += N), ...);
    return all;
}

template <auto Counts, std::size_t Tier>
double& tier_field(GameState& s) {
    return (s.*Counts)[Tier];
}

// The item keys as rows of the table, each reading and writing its tier of the record's list.
template <auto Counts, std::size_t N>
constexpr std::array<Key, N> bound(const std::array<ItemKey, N>& keys) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<Key, N>{
            Key{keys[I].name, &tier_field<Counts, I + 1>, keys[I].load_default, Group::Game, keys[I].since}...};
    }
    (std::make_index_sequence<N>{});
}

// One row a field. The order is the save order (in_save_order says what a new key may do);
// the defaults are what loading gives for a missing key (and, but for daytime, the start
// values too). A key added later gets the next save format in its row and goes after every
// saved key, whatever its kind; in_format_order below puts an item's later keys there.
constexpr Key kKeysBeforeItems[] = {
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
};

// The tools' and animals' keys are made from their rows: what is equipped or counted, then
// what is owned.
constexpr auto kTierKeys = joined(bound<&GameState::axeon>(on_keys(content::kTools, true)),
                                  bound<&GameState::anion>(on_keys(content::kAnimals, false)),
                                  bound<&GameState::axeget>(owned_keys(content::kTools)),
                                  bound<&GameState::aniget>(owned_keys(content::kAnimals)));

constexpr Key kKeysAfterItems[] = {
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

// The table in save order: the saved keys by the format that brought them (the order of the
// rows within one format kept), then the fields never saved. So the keys of an item added in a
// later format come after every key an older save holds, not beside its list's others.
template <std::size_t N>
constexpr std::array<Key, N> in_format_order(std::array<Key, N> keys) {
    const auto rank = [](const Key& k) { return k.saved() ? k.since : 1 << 30; };
    for (std::size_t i = 1; i < N; ++i) {
        for (std::size_t j = i; j > 0 && rank(keys[j]) < rank(keys[j - 1]); --j) std::swap(keys[j], keys[j - 1]);
    }
    return keys;
}

constexpr auto kKeys = in_format_order(
    joined(std::to_array(kKeysBeforeItems), kTierKeys, std::to_array(kKeysAfterItems)));

static_assert(in_save_order(kKeys, kSaveFormat), "a saved key out of the save order");

}  // namespace

// Gives a view of the table and not a copy. The table lasts for the whole run, so the span and
// pointers into it stay good. Its rows are const: a caller can change a GameState through a row's
// field function, but not the row itself. Walking the span gives the rows in the order written
// above, so moving a row moves it for every caller.
std::span<const Key> keys() {
    return kKeys;
}

KeyTable key_table() {
    return {kKeys, kSaveFormat};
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
