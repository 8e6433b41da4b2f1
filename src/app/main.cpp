// potatofarm: the window, the headless runner with --headless, or a save's export or import.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/session.h"
#include "app/settings.h"
#include "app/transfer.h"
#include "app/version.h"
#include "engine/time_client.h"
#include "native/file_save_store.h"
#include "native/network_time_client.h"
#include "sdl/front_end.h"

namespace {

// What the player left: mute, the window's place and fullscreen; written only when changed.
void remember_settings(native::SaveFolder& folder, const app::Settings& read, const sdl::WindowOptions& wo) {
    app::Settings left = read;
    left.mute = wo.muted;
    left.fullscreen = wo.fullscreen;
    if (wo.place) {
        left.window_width = wo.place->w;
        left.window_height = wo.place->h;
        left.window_x = wo.place->x;
        left.window_y = wo.place->y;
    }
    std::string error;
    if (left != read && !app::write_settings(folder, left, error)) {
        std::cerr << "potatofarm: cannot write " << app::settings_file(folder).string() << ": " << error
                  << "\n";
    }
}

int run_window(const app::Options& o) {
    const auto save_folder = o.save_dir.value_or(native::default_save_folder());
    std::unique_ptr<native::FileSaveStore> store;
    try {
        store = std::make_unique<native::FileSaveStore>(save_folder);
    } catch (const native::SaveFolderError& e) {
        std::cerr << "potatofarm: " << e.what() << "\n";
        sdl::show_start_error(e.what());
        return 1;
    }
    const app::Settings settings = app::read_settings(app::settings_file(save_folder), std::cerr);
    // The client outlives the game, whose time keeper holds its connection; closing the
    // window never waits on the network.
    native::NetworkTimeClient time_client(
        *app::time_server_setting(o, settings, engine::parse_server_address(app::kDefaultTimeServer)));
    engine::SeededRandom random(o.seed.value_or(engine::SeededRandom::clock_seed()));
    engine::SystemClock clock;
    app::Session session({random, clock, *store, &time_client}, std::cerr);
    session.start();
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
    const int status = sdl::run_window(session, sdl::built_assets(), wo);
    const int saved = session.finish();
    if (status == 0) remember_settings(store->folder(), settings, wo);
    return saved != 0 ? saved : status;
}

// Screenshots of the headless runner, through the offscreen renderer made on first use.
app::ScreenshotWriter offscreen_screenshots() {
    auto renderer = std::make_shared<std::unique_ptr<sdl::OffscreenRenderer>>();
    return [renderer](const engine::DisplayList& list, const std::filesystem::path& file, std::string& why) {
        if (!*renderer) *renderer = std::make_unique<sdl::OffscreenRenderer>(sdl::built_assets());
        (*renderer)->render(list);
        return (*renderer)->save_png(file, why);
    };
}

}  // namespace

int main(int argc, char** argv) {
    int exit_code = 0;
    const auto read = app::read_command_line(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                             std::cerr, exit_code);
    if (!read) return exit_code;
    const app::Options& options = *read;
    if (options.version) {
        std::cout << app::kVersion << "\n";
        return 0;
    }
    if (options.export_file || options.import_file) return app::run_transfer(options, std::cout, std::cerr);
    return options.headless ? app::run_headless(options, std::cerr, offscreen_screenshots())
                            : run_window(options);
}
