#include "state/game_state.h"

#include <array>
#include <utility>

namespace state {

namespace {

// A word of a key's name as a template argument.
template <std::size_t N>
struct Word {
    char text[N]{};
    constexpr Word(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};

// "axe3on": the stem, the tier in digits, the tail; kept for the program's life.
template <Word Stem, Word Tail, int Tier>
struct TierName {
    static constexpr auto text = [] {
        std::array<char, sizeof(Stem.text) + sizeof(Tail.text) + 2> out{};
        std::size_t n = 0;
        for (std::size_t i = 0; i + 1 < sizeof(Stem.text); ++i) out[n++] = Stem.text[i];
        if (Tier >= 10) out[n++] = static_cast<char>('0' + Tier / 10);
        out[n++] = static_cast<char>('0' + Tier % 10);
        for (std::size_t i = 0; i + 1 < sizeof(Tail.text); ++i) out[n++] = Tail.text[i];
        return out;
    }();
    static constexpr std::string_view name{text.data()};
};

template <TierArray GameState::*Field, int Tier>
double& at_tier(GameState& s) {
    return (s.*Field)[Tier];
}

// The tiers whose keys every save format holds, in their place among the first keys. A tier
// added later keeps that place for the eight: its keys are appended after every saved key,
// tier_keys<..., 9, 9>(0, 0, next format), as any key added later is.
constexpr int kFirstTiers = 8;
static_assert(kTiers == kFirstTiers, "a new tier's keys go after every saved key, with a later save format");

// The keys of one tier-indexed field, tiers From to To: tier 1 starts at `first`, the others
// at `rest`. Every tool and animal row of the table is made here.
template <TierArray GameState::*Field, Word Stem, Word Tail, int From, std::size_t... T>
constexpr std::array<Key, sizeof...(T)> tier_rows(double first, double rest, int since,
                                                  std::index_sequence<T...>) {
    return {Key{TierName<Stem, Tail, From + static_cast<int>(T)>::name,
                &at_tier<Field, From + static_cast<int>(T)>, From + T == 1 ? first : rest, Group::Game,
                since}...};
}
template <TierArray GameState::*Field, Word Stem, Word Tail, int From = 1, int To = kFirstTiers>
constexpr std::array<Key, To - From + 1> tier_keys(double first, double rest = 0, int since = 0) {
    return tier_rows<Field, Stem, Tail, From>(first, rest, since, std::make_index_sequence<To - From + 1>());
}

template <std::size_t... N>
constexpr std::array<Key, (N + ...)> joined(const std::array<Key, N>&... parts) {
    std::array<Key, (N + ...)> out{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), out.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
    return out;
}

// One row a field. The order is the save order (in_save_order says what a new key may do);
// the defaults are what loading gives for a missing key (and, but for daytime, the start
// values too). A key added later gets the next save format in its row and goes after every
// saved key, whatever its kind: a ninth animal's keys come at the end, not beside the eighth's.
constexpr auto kKeys = joined(
    std::to_array<Key>({
        {"f", [](GameState& s) -> double& { return s.f; }, 1, Group::Game, 0},
        {"ftop", [](GameState& s) -> double& { return s.ftop; }, 1, Group::Game, 0},
        {"stage", [](GameState& s) -> double& { return s.stage; }, 1, Group::Game, 0},
        {"potatohp", [](GameState& s) -> double& { return s.potatohp; }, 10, Group::Game, 0},
        {"potato", [](GameState& s) -> double& { return s.potato; }, 0, Group::Game, 0},
        {"ruby", [](GameState& s) -> double& { return s.ruby; }, 0, Group::Game, 0},
        {"potatoget", [](GameState& s) -> double& { return s.potatoget; }, 0, Group::Game, 0},
        {"potatoattack", [](GameState& s) -> double& { return s.potatoattack; }, 0, Group::Game, 0},
        {"attackspeed", [](GameState& s) -> double& { return s.attackspeed; }, 0, Group::Game, 0},
        {"potatogetlv", [](GameState& s) -> double& { return s.potatogetlv; }, 1, Group::Game, 0},
        {"potatoattacklv", [](GameState& s) -> double& { return s.potatoattacklv; }, 1, Group::Game, 0},
        {"attackspeedlv", [](GameState& s) -> double& { return s.attackspeedlv; }, 1, Group::Game, 0},
    }),
    tier_keys<&GameState::axeon, "axe", "on">(1), tier_keys<&GameState::anion, "ani", "on">(0),
    tier_keys<&GameState::axeget, "axe", "get">(1), tier_keys<&GameState::aniget, "ani", "get">(0),
    std::to_array<Key>({
        {"tpotatoget", [](GameState& s) -> double& { return s.tpotatoget; }, 1, Group::Game, 0},
        {"tpotatoattack", [](GameState& s) -> double& { return s.tpotatoattack; }, 1, Group::Game, 0},
        {"tattackspeed", [](GameState& s) -> double& { return s.tattackspeed; }, 100, Group::Game, 0},
        {"needpotatoget", [](GameState& s) -> double& { return s.needpotatoget; }, 10, Group::Game, 0},
        {"needpotatoattack", [](GameState& s) -> double& { return s.needpotatoattack; }, 10, Group::Game, 0},
        {"needattackspeed", [](GameState& s) -> double& { return s.needattackspeed; }, 100, Group::Game, 0},
        {"needsecsic2", [](GameState& s) -> double& { return s.needsecsic2; }, 10, Group::Game, 0},
        {"towerattack", [](GameState& s) -> double& { return s.towerattack; }, 1, Group::Game, 0},
        {"towerspeed", [](GameState& s) -> double& { return s.towerspeed; }, 100, Group::Game, 0},
        {"towercri", [](GameState& s) -> double& { return s.towercri; }, 0, Group::Game, 0},
        {"towertime", [](GameState& s) -> double& { return s.towertime; }, 1800, Group::Game, 0},
        {"towerattacklv", [](GameState& s) -> double& { return s.towerattacklv; }, 1, Group::Game, 0},
        {"towerspeedlv", [](GameState& s) -> double& { return s.towerspeedlv; }, 1, Group::Game, 0},
        {"towercrilv", [](GameState& s) -> double& { return s.towercrilv; }, 1, Group::Game, 0},
        {"towertimelv", [](GameState& s) -> double& { return s.towertimelv; }, 1, Group::Game, 0},
        {"needtowerattack", [](GameState& s) -> double& { return s.needtowerattack; }, 1000, Group::Game, 0},
        {"needtowerspeed", [](GameState& s) -> double& { return s.needtowerspeed; }, 1000, Group::Game, 0},
        {"needtowercri", [](GameState& s) -> double& { return s.needtowercri; }, 1000, Group::Game, 0},
        {"needtowertime", [](GameState& s) -> double& { return s.needtowertime; }, 100, Group::Game, 0},
        {"secsic2lv", [](GameState& s) -> double& { return s.secsic2lv; }, 1, Group::Game, 0},
        {"secsic2", [](GameState& s) -> double& { return s.secsic2; }, 0, Group::Game, 0},
        {"sic2", [](GameState& s) -> double& { return s.sic2; }, 0, Group::Game, 0},
        {"dragonon", [](GameState& s) -> double& { return s.dragonon; }, 1, Group::Game, 0},
        {"daytime", [](GameState& s) -> double& { return s.daytime; }, 0, Group::Both, 0},
        {"dayreward1", [](GameState& s) -> double& { return s.dayreward1; }, 1, Group::Time, 0},
        {"dayreward2", [](GameState& s) -> double& { return s.dayreward2; }, 1, Group::Time, 0},
        {"towerenter", [](GameState& s) -> double& { return s.towerenter; }, 3, Group::Time, 0},
        {"dragonhp", [](GameState& s) -> double& { return s.dragonhp; }, 10, Group::None},
        {"correcttime", [](GameState& s) -> double& { return s.correcttime; }, 0, Group::DailyUnsaved},
        {"fiver", [](GameState& s) -> double& { return s.fiver; }, 0, Group::None},
        {"jackpot", [](GameState& s) -> double& { return s.jackpot; }, 1, Group::None},
        {"popup", [](GameState& s) -> double& { return s.popup; }, 0, Group::None},
        {"ading", [](GameState& s) -> double& { return s.ading; }, 0, Group::None},
    }));

static_assert(in_save_order(kKeys, kSaveFormat), "a saved key out of the save order");

}  // namespace

std::span<const Key> keys() {
    return kKeys;
}

KeyTable key_table() {
    return {kKeys, kSaveFormat};
}

void set_start_values_except_daily(GameState& s) {
    for (const Key& k : kKeys) {
        if (k.group == Group::Time || k.group == Group::Both || k.group == Group::DailyUnsaved) continue;
        k.field(s) = k.load_default;
    }
}

}  // namespace state
