// potatofarm: the window, or the headless runner with --headless.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"
#include "app/start_game.h"
#include "engine/file_save_store.h"
#include "engine/time_client.h"
#include "sdl/front_end.h"

namespace {

int run_window(const app::Options& o) {
    const auto save_folder = o.save_dir.value_or(engine::default_save_folder());
    std::unique_ptr<engine::FileSaveStore> store;
    try {
        store = std::make_unique<engine::FileSaveStore>(save_folder);
    } catch (const std::exception& e) {
        std::cerr << "potatofarm: " << e.what() << "\n";
        return 1;
    }
    // The client outlives the game, whose time keeper holds its connection; closing the
    // window never waits on the network.
    engine::NetworkTimeClient time_client(*app::time_server_setting(
        o, save_folder, engine::parse_server_address(app::kDefaultTimeServer), std::cerr));
    engine::SeededRandom random(o.seed.value_or(engine::SeededRandom::clock_seed()));
    engine::SystemClock clock;
    engine::Quit quit;
    state::Game game(
        engine::Services{random, clock, *store, quit, engine::SpriteManifest::builtin(), &time_client});
    app::start_game(game);
    sdl::WindowOptions wo;
    wo.mute = o.mute;
    wo.integer_scale = !o.smooth_scale;
    return sdl::run_window(game, sdl::built_assets(), wo);
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    try {
        options = app::parse_options(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const app::UsageError& e) {
        std::cerr << "potatofarm: " << e.what() << " (see potatofarm --help)\n";
        return 2;
    }
    if (options.help) {
        std::cout << app::usage();
        return 0;
    }
    return options.headless ? app::run_headless(options, std::cerr) : run_window(options);
}
