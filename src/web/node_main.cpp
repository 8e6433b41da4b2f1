// potatofarm-headless.js: the headless runner on node, with the options of the native one.
// Files go through node's own file system. It always runs headless, so --headless may be left
// out; it draws no pictures and opens no TCP connections, so --screenshot and --time-server are
// refused.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (std::find(args.begin(), args.end(), "--headless") == args.end())
        args.insert(args.begin(), "--headless");
    app::Options options;
    try {
        options = app::parse_options(args);
    } catch (const app::UsageError& e) {
        std::cerr << "potatofarm: " << e.what() << " (see potatofarm --help)\n";
        return 2;
    }
    if (options.help) {
        std::cout << app::usage();
        return 0;
    }
    if (options.time_server) {
        std::cerr
            << "potatofarm: --time-server needs the native runner: on node there are no TCP connections\n";
        return 2;
    }
    return app::run_headless(options, std::cerr);
}
