// potatofarm: the window, the headless runner with --headless, or a save's export or import.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"
#include "app/start_game.h"
#include "app/transfer.h"
#include "daily/message_box.h"
#include "engine/time_client.h"
#include "native/file_save_store.h"
#include "sdl/front_end.h"

namespace {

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
    daily::tell_save_notices(game, std::cerr);
    sdl::WindowOptions wo;
    wo.mute = o.mute;
    wo.integer_scale = !o.smooth_scale;
    int status = sdl::run_window(game, sdl::built_assets(), wo);
    store->flush();
    daily::tell_save_notices(game, std::cerr);
    if (auto failure = store->last_save_failure()) {
        std::cerr << "potatofarm: the last save failed, so this session's play since the last good save "
                     "is lost: "
                  << *failure << "\n";
        return 1;
    }
    return status;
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
    if (options.export_file || options.import_file) return app::run_transfer(options, std::cout, std::cerr);
    return options.headless ? app::run_headless(options, std::cerr, offscreen_screenshots())
                            : run_window(options);
}
