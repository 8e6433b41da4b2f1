// potatofarm: the window, the headless runner with --headless, or a save's export or import.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/recording.h"
#include "app/recording_shelf.h"
#include "app/session.h"
#include "app/settings.h"
#include "app/without_game.h"
#include "engine/time_client.h"
#include "native/file_save_store.h"
#include "native/network_time_client.h"
#include "sdl/code_card.h"
#include "sdl/front_end.h"
#include "state/save_code.h"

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

// The window's options from settings.ini and the command line.
sdl::WindowOptions window_options(const app::Options& o, const app::Settings& settings,
                                  const std::filesystem::path& save_folder) {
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
    return wo;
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
    std::string settings_text;
    const app::Settings settings =
        app::read_settings(app::settings_file(save_folder), std::cerr, &settings_text);
    // The client outlives the game, whose time keeper holds its connection; closing the
    // window never waits on the network.
    native::NetworkTimeClient time_client(
        *app::time_server_setting(o, settings, engine::parse_server_address(app::kDefaultTimeServer)));
    if (o.record && !std::ofstream(*o.record, std::ios::app)) {
        std::cerr << "potatofarm: cannot write the recording " << o.record->string() << "\n";
        return 1;
    }
    const std::uint64_t seed = o.seed.value_or(engine::SeededRandom::clock_seed());
    engine::SeededRandom random(seed);
    engine::SystemClock clock;
    // Every game in the window is recorded from its start, in memory: F9 writes it so far, and
    // --record once it ends.
    app::HostServices host{random, clock, *store, &time_client};
    host.settings = app::game_settings(o, settings);
    host.record = app::RecordAs{seed, settings_text};
    app::Session session(host, std::cerr);
    session.start();
    app::RecordingShelf shelf(save_folder / "recordings", std::cerr);
    sdl::WindowOptions wo = window_options(o, settings, save_folder);
    wo.first_start = settings_text.empty();  // no settings.ini yet
    wo.on_save_recording = [&] { return shelf.put(session.recording(), clock.now()).filename().string(); };
    wo.code_card = [&] { return sdl::code_card(state::save_code(session.game().st), settings.web_address); };
    int status = sdl::run_window(session, sdl::built_assets(), wo);
    const int saved = session.finish();
    if (std::string why; o.record && !app::write_recording_file(*o.record, session.recording(), why)) {
        std::cerr << "potatofarm: " << why << "\n";
        status = 1;
    }
    if (status == 0) remember_settings(store->folder(), settings, wo);
    return saved != 0 ? saved : status;
}

// --replay in the window: the recorded game to watch, on its recorded save kept in memory. The
// save folder is not touched: its settings.ini is only read, for the sound and the window.
int watch_replay(const app::Options& o) {
    int exit_code = 0;
    auto recording = app::open_recording(*o.replay, std::cerr, exit_code);
    if (!recording) return exit_code;
    app::Replay replay(std::move(*recording));
    app::Session session(app::HostServices::replaying(replay), std::cerr);
    session.start();
    const auto save_folder = native::default_save_folder();
    const app::Settings settings = app::read_settings(app::settings_file(save_folder), std::cerr);
    sdl::WindowOptions wo = window_options(o, settings, save_folder);
    wo.watching = true;
    std::cerr << "potatofarm: watching " << o.replay->string() << " (" << replay.recording().last_frame
              << " frames): space pauses, Right steps a frame, + and - change the speed, Backspace ends\n";
    const int status = sdl::run_window(session, sdl::built_assets(), wo);
    (void)session.finish();  // a replay's saves stay in memory: nothing to fail
    if (!replay.astray().empty()) {
        std::cerr << "potatofarm: " << o.replay->string() << ": " << replay.astray() << "\n";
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
    int exit_code = 0;
    const auto read = app::read_command_line(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                             std::cerr, exit_code);
    if (!read) return exit_code;
    const app::Options& options = *read;
    if (auto done = app::run_without_game(options, std::cout, std::cerr)) return *done;
    if (options.headless) return app::run_headless(options, std::cerr, offscreen_screenshots());
    return options.replay ? watch_replay(options) : run_window(options);
}
