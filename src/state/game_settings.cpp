/*
 * Turns the game's settings into words and back through a table of read and write functions, so
 * callers can handle every setting without knowing its type.
 */
#include "state/game_settings.h"

namespace state {

namespace {

constexpr std::string_view kKorean = "korean", kScientific = "scientific";

constexpr GameSettingKey kKeys[] = {
    {"number_notation", "korean or scientific",
     [](std::string_view word, GameSettings& into) {
         const auto n = read_notation(word);
         // Assigned only on a match, so an unknown word leaves the setting alone. Matching is
         // exact, including case.
         if (n) into.notation = *n;
         return n.has_value();
     },
     [](const GameSettings& from) { return notation_word(from.notation); }},
};

}  // namespace

std::span<const GameSettingKey> game_setting_keys() {
    return kKeys;
}

std::optional<Notation> read_notation(std::string_view word) {
    if (word == kKorean) return Notation::Korean;
    if (word == kScientific) return Notation::Scientific;
    return std::nullopt;
}

std::string_view notation_word(Notation notation) {
    return notation == Notation::Scientific ? kScientific : kKorean;
}

}  // namespace state
