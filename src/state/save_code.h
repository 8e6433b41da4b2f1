#pragma once
// A save as a short code a player can paste into a chat or read out: "0420-7ZK3M-...".
//
// The code holds the value of every saved key, in the key table's order, as the game loads it
// (a key that is missing or not a number holds its load default). Bytes, written in
// Crockford's base-32 letters (0-9 and A-Z without I, L, O and U, case not minded, groups of five
// between dashes; read back, O is 0 and I and L are 1):
//
//   format (1) · count of values (varint) · the values · CRC-32 of all before it (4 bytes, big end)
//
// A value is one varint whose two low bits say what it is, and what follows:
//   0  a whole number from 0 to 2^53: the rest is it
//   1  any other number as a decimal: the rest is its power of ten, zigzagged (0, -1, 1, -2, ...
//      as 0, 1, 2, 3, ...); a varint of (digits << 1 | sign) follows, the shortest digits that
//      read back to the same double (as the save file writes its numbers)
//   2  a run of values equal to their load defaults: the rest is how many
//   3  the eight bytes of the double, lowest first (for what the decimal cannot hold)
// The values come in the save order (state::in_save_order: a key of a later save format after
// every key of the earlier ones), so an older game's code is a prefix of a newer one's: the
// keys it has no value for load their defaults. A code with more values than the game has keys
// comes from a newer game, and is refused as one, as is a code of a newer format.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/game_state.h"

namespace state {

inline constexpr int kSaveCodeFormat = 1;

// The code of a save's text (as the game would load it).
std::string save_code(std::string_view save_text);
// The code of the record as the game holds it now (as its next save would write it).
std::string save_code(const GameState& s);
// The save text a code holds, as the game writes a save; nullopt with `why` set (one line in
// Korean, for the player) for a code that is mistyped, from a newer game, or whose save is not
// one the game could have written. A link that carries the code ("...#import=CODE") is
// taken as the code.
std::optional<std::string> save_from_code(std::string_view code, std::string& why);

// The code of any bytes as the body (format, count, values), its CRC added: for the fuzz
// target, which reaches the value reader with it.
std::string code_of_body(const std::vector<std::uint8_t>& body);

}  // namespace state
