#pragma once
// Text from outside (a command line, a link, a file) shown back in a message: one rule for
// every message. UTF-8 is kept as it is (`time_server=감자` is reported with its Korean), a
// control byte or a byte that is not UTF-8 is written as \xNN, so nothing reaches a terminal
// as an escape sequence and a NUL cannot cut the message, and a long text is cut, marked
// with "...".
#include <cstddef>
#include <string>
#include <string_view>

namespace app {

inline constexpr std::size_t kShownCharacters = 60;
// For a whole line of the program's own making that carries text from outside (a save
// notice's detail with a file's name, read back from a recording on replay).
inline constexpr std::size_t kShownLine = 400;

std::string shown(std::string_view bytes, std::size_t characters = kShownCharacters);

}  // namespace app
