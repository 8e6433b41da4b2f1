#pragma once
// The headless runner: the same game as the window, driven by a script as fast as the
// machine allows, for tests, scripted play, screenshots and bug reports.
#include <iosfwd>

#include "app/options.h"

namespace app {

// Runs the game as the options say. Returns the exit code: 0 when the frames ran (or the
// back key ended the run), 1 when the save folder or an output file cannot be written,
// 2 for a bad input script. Messages go to `err`.
int run_headless(const Options& options, std::ostream& err);

}  // namespace app
