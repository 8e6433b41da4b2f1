#pragma once
// The command line of potatofarm, for the window and the headless runner alike (and the
// headless runner on node), read by CLI11 from one table of options.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"

namespace app {

// The words after the program's name. Throws UsageError on a bad command line; `help` is set
// when the words asked for the usage text.
[[nodiscard]] Options parse_options(const std::vector<std::string>& args);

// A program's command line: its options, or nullopt when the program is to end at once with
// `exit_code` (0 after --help, written on `out`; 2 for a bad command line, told on `err` in
// one line).
[[nodiscard]] std::optional<Options> read_command_line(const std::vector<std::string>& args,
                                                       std::ostream& out, std::ostream& err, int& exit_code);

// The options the page's query may set, as command-line words ("--seed 3 --mute"), read by
// the same table and checks as the command line. Throws UsageError naming the option.
[[nodiscard]] Options parse_page_words(const std::vector<std::string>& args);

// The usage text, made from the same option table the parser reads.
std::string usage();

}  // namespace app
