#include "app/headless.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/dump.h"
#include "engine/file_save_store.h"
#include "farm/standing.h"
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
    std::unique_ptr<engine::FileSaveStore> store;
    try {
        store = std::make_unique<engine::FileSaveStore>(o.save_dir.value_or(engine::default_save_folder()));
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

    engine::SeededRandom random(o.seed.value_or(engine::SeededRandom::clock_seed()));
    engine::FrameClock clock(o.clock.value_or(engine::SystemClock().now()));
    engine::Quit quit;
    state::Game game(engine::Services{random, clock, *store, quit});
    std::unique_ptr<sdl::OffscreenRenderer> renderer;

    auto log_sounds = [&](std::int64_t frame) {
        for (const auto& s : game.take_sounds()) {
            if (sound_log.is_open()) sound_log << frame << ' ' << sound_word(s.kind) << ' ' << s.cue << '\n';
        }
    };

    farm::start_game(game);
    log_sounds(0);  // start-up's music comes before frame 1

    std::size_t next = 0;
    int status = 0;
    for (std::int64_t frame = 1; frame <= *o.frames; ++frame) {
        clock.set_frame(frame);
        std::vector<engine::InputEvent> input;
        for (; next < script.size() && script[next].frame <= frame; ++next) {
            if (script[next].frame == frame) input.push_back(script[next].event);
        }
        game.frame(input);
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
