#pragma once
// The settings the game itself reads, as the player chose them (in settings.ini, on the
// command line, in the page's menu). The game reaches them through its world
// (state::Game::settings), as it reaches the clock through its services: the session sets them,
// and a recording keeps them, so that a replay draws what the recorded game drew.
#include <optional>
#include <span>
#include <string_view>

#include "state/number_text.h"

namespace state {

struct GameSettings {
    Notation notation = Notation::Korean;
    friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

// One setting as a key and a word, the way settings.ini and a recording write it
// ("number_notation" and "scientific").
struct GameSettingKey {
    std::string_view key;
    const char* takes;  // the words it takes, for a message about a bad one
    // Sets the setting from `word`; false, leaving `into` as it was, for a word it does not take.
    bool (*read)(std::string_view word, GameSettings& into);
    std::string_view (*word)(const GameSettings& from);
};

// Every setting the game reads, in the order they are written.
std::span<const GameSettingKey> game_setting_keys();

// "korean" or "scientific".
[[nodiscard]] std::optional<Notation> read_notation(std::string_view word);
std::string_view notation_word(Notation notation);

}  // namespace state
