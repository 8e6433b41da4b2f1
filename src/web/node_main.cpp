// potatofarm-headless.js: the headless runner on node, with the options of the native one.
// Files go through node's own file system. It always runs headless, so --headless may be left
// out (--export and --import run without the game, as on the desktop); it draws no pictures and opens no TCP
// connections, so --screenshot and --time-server are refused.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless.h"
#include "app/without_game.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto given = [&](const std::string& option) {
        return std::any_of(args.begin(), args.end(),
                           [&](const std::string& a) { return a == option || a.starts_with(option + "="); });
    };
    // A save's export or import runs without the game, as on the desktop.
    const bool transfer =
        given("--export") || given("--import") || given("--export-code") || given("--import-code");
    const bool asks = given("--version") || given("--help") || given("-h");
    if (!transfer && !asks && !given("--headless")) args.insert(args.begin(), "--headless");
    int exit_code = 0;
    const auto read = app::read_command_line(args, std::cout, std::cerr, exit_code);
    if (!read) return exit_code;
    const app::Options& options = *read;
    if (auto done = app::run_without_game(options, std::cout, std::cerr)) return *done;
    if (options.time_server) {
        std::cerr
            << "potatofarm: --time-server needs the native runner: on node there are no TCP connections\n";
        return 2;
    }
    return app::run_headless(options, std::cerr);
}
