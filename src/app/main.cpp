// potatofarm: the window, or the headless runner with --headless.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"
#include "app/settings.h"
#include "app/version.h"
#include "engine/file_save_store.h"
#include "engine/time_client.h"
#include "farm/standing.h"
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
    farm::start_game(game);
    const auto settings_file = save_folder / "settings.ini";
    const app::Settings settings = app::read_settings(settings_file, std::cerr);
    sdl::WindowOptions wo;
    wo.mute = o.mute;
    wo.integer_scale = o.integer_scale;
    wo.frame_log = o.frame_log;
    wo.screenshots = save_folder / "screenshots";
    wo.muted = settings.mute;
    wo.music_volume = settings.music_volume;
    wo.effects_volume = settings.effects_volume;
    wo.fullscreen = settings.fullscreen;
    if (settings.window_width && settings.window_height) {
        wo.place = sdl::WindowPlace{*settings.window_width, *settings.window_height, settings.window_x,
                                    settings.window_y};
    }
    const int status = sdl::run_window(game, sdl::built_assets(), wo);
    if (status != 0) return status;

    // What the player left: mute, the window's place and fullscreen.
    app::Settings left = settings;
    left.mute = wo.muted;
    left.fullscreen = wo.fullscreen;
    if (wo.place) {
        left.window_width = wo.place->w;
        left.window_height = wo.place->h;
        left.window_x = wo.place->x;
        left.window_y = wo.place->y;
    }
    std::string error;
    if (left != settings && !app::write_settings(settings_file, left, error)) {
        std::cerr << "potatofarm: cannot write " << settings_file.string() << ": " << error << "\n";
    }
    return 0;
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
    if (options.version) {
        std::cout << app::kVersion << "\n";
        return 0;
    }
    return options.headless ? app::run_headless(options, std::cerr) : run_window(options);
}
