#pragma once
// What the menu shows of a save before it takes the game's place: the highest floor, the
// potatoes and the rubies, written as the game's top bar writes them, of the incoming copy and
// of the game as it is now, so that the player sees which farm is which before answering.
#include <string>

#include "state/game_state.h"
#include "state/number_text.h"

namespace web {

// "floor<TAB>potatoes<TAB>rubies" of a game, in the notation the player chose.
std::string summary_line(const state::GameState& s, state::Notation notation);

// The same of a save's text, read as the game would load it (a key it lacks at its start
// value). The text is one the keeper's checks passed.
std::string summary_of_save(const std::string& text, state::Notation notation);

}  // namespace web
