#pragma once
// What the program does without a game, on the desktop and on node alike: --version, and a
// save's export or import (--export, --import, --export-code, --import-code).
#include <iosfwd>
#include <optional>

#include "app/options.h"

namespace app {

// The exit code when `options` ask for one of those (done, and said on `out` or `err`);
// nothing when a game is to run.
std::optional<int> run_without_game(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
