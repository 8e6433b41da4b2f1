#pragma once
// The headless runner: the same game as the window, driven by a script as fast as the
// machine allows, for tests, scripted play, screenshots and bug reports.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "app/options.h"
#include "engine/display_list.h"

namespace app {

// Draws a display list into a PNG file; false with `why` set when it cannot. A runner built
// without a renderer (the one on node) has none, and refuses --screenshot.
using ScreenshotWriter =
    std::function<bool(const engine::DisplayList& list, const std::filesystem::path& file, std::string& why)>;

// Runs the game as the options say. Returns the exit code: 0 when the frames ran (or the
// back key ended the run), 1 when the save folder or an output file cannot be written,
// 2 for a bad input script or a --screenshot without a writer. Messages go to `err`.
int run_headless(const Options& options, std::ostream& err, const ScreenshotWriter& screenshots = {});

}  // namespace app
