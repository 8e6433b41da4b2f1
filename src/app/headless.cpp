#include "app/headless.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/dump.h"
#include "app/start_game.h"
#include "daily/message_box.h"
#include "engine/file_save_store.h"
#include "engine/time_client.h"
#include "sdl/front_end.h"

namespace app {

namespace {

const char* sound_word(engine::SoundCommand::Kind k) {
    switch (k) {
        case engine::SoundCommand::Kind::Play: return "play";
        case engine::SoundCommand::Kind::Loop: return "loop";
        case engine::SoundCommand::Kind::Stop: return "stop";
        case engine::SoundCommand::Kind::Message: return "message";
    }
    return "play";
}

bool read_file(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

int run_headless(const Options& o, std::ostream& err) {
    // Everything that can go wrong with the command line is found before the first frame.
    std::vector<ScriptedEvent> script;
    if (o.input) {
        std::string text;
        if (!read_file(*o.input, text)) {
            err << "potatofarm: cannot read the input script " << o.input->string() << "\n";
            return 2;
        }
        try {
            script = parse_input_script(text);
        } catch (const UsageError& e) {
            err << "potatofarm: " << o.input->string() << ": " << e.what() << "\n";
            return 2;
        }
    }
    const auto save_folder = o.save_dir.value_or(engine::default_save_folder());
    std::unique_ptr<engine::FileSaveStore> store;
    try {
        store = std::make_unique<engine::FileSaveStore>(save_folder);
    } catch (const std::exception& e) {
        err << "potatofarm: " << e.what() << "\n";
        return 1;
    }
    std::ofstream sound_log;
    if (o.sounds) {
        sound_log.open(*o.sounds, std::ios::binary | std::ios::trunc);
        if (!sound_log) {
            err << "potatofarm: cannot write the sound log " << o.sounds->string() << "\n";
            return 1;
        }
    }

    // A scripted run asks no server unless one is set, so that it plays the same everywhere.
    auto server = time_server_setting(o, save_folder, std::nullopt, err);
    std::unique_ptr<engine::NetworkTimeClient> time_client;
    if (server) time_client = std::make_unique<engine::NetworkTimeClient>(*server);

    engine::SeededRandom random(o.seed.value_or(engine::SeededRandom::clock_seed()));
    engine::FrameClock clock(o.clock.value_or(engine::SystemClock().now()));
    engine::Quit quit;
    // The client outlives the game, whose time keeper holds its connection.
    state::Game game(
        engine::Services{random, clock, *store, quit, engine::SpriteManifest::builtin(), time_client.get()});
    std::unique_ptr<sdl::OffscreenRenderer> renderer;

    auto log_sounds = [&](std::int64_t frame) {
        for (const auto& s : game.take_sounds()) {
            if (sound_log.is_open()) sound_log << frame << ' ' << sound_word(s.kind) << ' ' << s.cue << '\n';
        }
    };

    start_game(game);
    log_sounds(0);  // start-up's music comes before frame 1

    std::size_t next = 0;
    int status = 0;
    constexpr auto kFramePeriod = std::chrono::microseconds(16667);
    auto started = std::chrono::steady_clock::now();
    for (std::int64_t frame = 1; frame <= *o.frames; ++frame) {
        if (o.realtime) std::this_thread::sleep_until(started + kFramePeriod * (frame - 1));
        clock.set_frame(frame);
        std::vector<engine::InputEvent> input;
        for (; next < script.size() && script[next].frame <= frame; ++next) {
            if (script[next].frame == frame) input.push_back(script[next].event);
        }
        game.frame(input);
        // A message box is logged with the sounds; unless held, it is answered at once.
        if (!o.hold_messages) daily::dismiss_messages(game);
        log_sounds(frame);
        for (const Screenshot& shot : o.screenshots) {
            if (shot.frame != frame) continue;
            if (!renderer) renderer = std::make_unique<sdl::OffscreenRenderer>(sdl::built_assets());
            renderer->render(game.display());
            std::string why;
            if (!renderer->save_png(shot.file, why)) {
                err << "potatofarm: cannot write the screenshot " << shot.file.string() << ": " << why
                    << "\n";
                status = 1;
            }
        }
        if (quit.requested()) break;
    }
    store->flush();

    if (o.dump) {
        std::string text = dump_state(game);
        if (*o.dump == "-") {
            std::cout << text << std::flush;
        } else {
            std::ofstream out(*o.dump, std::ios::binary | std::ios::trunc);
            if (!(out << text)) {
                err << "potatofarm: cannot write the dump " << *o.dump << "\n";
                return 1;
            }
        }
    }
    return status;
}

}  // namespace app
