#pragma once
// --export FILE and --import FILE: a save copied out of its folder, or a file put in as the
// save (the save there before it kept as a restore point); --export-code and --import-code
// CODE, the same with the save as a code.
#include <iosfwd>

#include "app/options.h"

namespace app {

// Returns the exit code: 0 when done (said on `out`), 1 when the folder or the file cannot be
// used (said on `err`).
int run_transfer(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
