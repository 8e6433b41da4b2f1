#include "app/headless.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include <unistd.h>

#include "app/autoplay.h"
#include "app/dump.h"
#include "app/recording.h"
#include "app/series.h"
#include "app/start_game.h"
#include "daily/message_box.h"
#include "engine/time_client.h"
#include "native/file_save_store.h"
#include "native/network_time_client.h"
#include "native/outside_file.h"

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

// A day of play with a tap on every frame is some 70 MiB of script; far more than anyone writes.
constexpr std::size_t kInputScriptCap = std::size_t{256} << 20;

// Why a picture cannot be written to `file`, or empty when it looks as if it can: checked
// before frame 1, so that a long run does not end in a lost screenshot.
std::string unwritable(const std::filesystem::path& file) {
    std::error_code ec;
    auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    if (!std::filesystem::is_directory(folder, ec)) return "no folder " + folder.string();
    if (std::filesystem::is_directory(file, ec)) return "a folder is in the way";
    if (::access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " is not writable";
    return {};
}

}  // namespace

int run_headless(const Options& o, std::ostream& err, const ScreenshotWriter& screenshots) {
    if (!o.screenshots.empty() && !screenshots) {
        err << "potatofarm: --screenshot needs the native runner: this one draws no pictures\n";
        return 2;
    }
    // Everything that can go wrong with the command line is found before the first frame.
    std::vector<ScriptedEvent> script;
    if (o.input) {
        native::OutsideFile in = native::read_outside_file(*o.input, kInputScriptCap);
        if (!in.ok()) {
            err << "potatofarm: cannot read the input script " << o.input->string() << ": " << in.reason
                << "\n";
            return 2;
        }
        try {
            script = parse_input_script(in.text);
        } catch (const UsageError& e) {
            err << "potatofarm: " << o.input->string() << ": " << e.what() << "\n";
            return 2;
        }
    }
    // --replay: the recorded game's seed, save, clock, time server and input in place of this
    // machine's; the save folder is not even opened.
    std::optional<Replay> replay;
    if (o.replay) {
        int code = 0;
        auto recording = open_recording(*o.replay, err, code);
        if (!recording) return code;
        replay.emplace(std::move(*recording));
        script = replay->inputs();
    }
    const auto save_folder = o.save_dir.value_or(native::default_save_folder());
    std::unique_ptr<native::FileSaveStore> store;
    if (!replay) {
        try {
            store = std::make_unique<native::FileSaveStore>(save_folder);
        } catch (const native::SaveFolderError& e) {
            err << "potatofarm: " << e.what() << "\n";
            return 1;
        }
    }
    // Every output is opened or checked before the first frame.
    std::ofstream sound_file, dump_file;
    std::ostream* sound_log = nullptr;  // standard output for "-", as the dump takes it
    if (o.sounds && o.sounds->string() == "-") {
        sound_log = &std::cout;
    } else if (o.sounds) {
        sound_file.open(*o.sounds, std::ios::binary | std::ios::trunc);
        sound_log = &sound_file;
        if (!sound_file) {
            err << "potatofarm: cannot write the sound log " << o.sounds->string() << "\n";
            return 1;
        }
    }
    if (o.dump && *o.dump != "-") {
        dump_file.open(*o.dump, std::ios::binary | std::ios::trunc);
        if (!dump_file) {
            err << "potatofarm: cannot write the dump " << *o.dump << "\n";
            return 1;
        }
    }
    for (const auto* file : {&o.record, &o.replay_save}) {
        if (!*file) continue;
        if (auto why = unwritable(**file); !why.empty()) {
            err << "potatofarm: cannot write " << (*file)->string() << ": " << why << "\n";
            return 1;
        }
    }
    for (const Screenshot& shot : o.screenshots) {
        if (auto why = unwritable(shot.file); !why.empty()) {
            err << "potatofarm: cannot write the screenshot " << shot.file.string() << ": " << why << "\n";
            return 1;
        }
    }

    std::ofstream series_file;
    if (o.series) {
        series_file.open(*o.series, std::ios::binary | std::ios::trunc);
        if (!series_file) {
            err << "potatofarm: cannot write the series file " << o.series->string() << "\n";
            return 1;
        }
    }

    // A scripted run asks no server unless one is set, so that it plays the same everywhere.
    auto server = replay ? std::nullopt : time_server_setting(o, save_folder, std::nullopt, err);
    std::unique_ptr<native::NetworkTimeClient> time_client;
    if (server) time_client = std::make_unique<native::NetworkTimeClient>(*server);

    const std::uint64_t seed =
        replay ? replay->recording().seed : o.seed.value_or(engine::SeededRandom::clock_seed());
    const bool answer_messages = replay ? replay->recording().answer_messages : !o.hold_messages;
    const std::int64_t frames =
        replay ? std::min(o.frames.value_or(replay->recording().last_frame), replay->recording().last_frame)
               : *o.frames;
    engine::SeededRandom random(seed);
    engine::FrameClock clock(o.clock.value_or(engine::SystemClock().now()));
    engine::Quit quit;
    engine::DeviceClock* game_clock = &clock;
    engine::SaveStore* game_save = store.get();
    engine::TimeClient* game_time = time_client.get();
    if (replay) {
        game_clock = &replay->clock();
        game_save = &replay->save();
        game_time = &replay->time();
    }
    // --record: the services as the game sees them, noted on their way.
    std::optional<Recorder> recorder;
    if (o.record) {
        std::string settings = replay ? replay->recording().settings : recorded_settings(save_folder);
        recorder.emplace(seed, answer_messages, std::move(settings), *game_clock, *game_save, game_time);
        game_clock = &recorder->clock();
        game_save = &recorder->save();
        game_time = recorder->time();
    }
    // The client outlives the game, whose time keeper holds its connection.
    state::Game game(engine::Services{random, *game_clock, *game_save, quit,
                                      engine::SpriteManifest::builtin(), game_time});
    if (replay) replay->attach(game);
    if (recorder) recorder->attach(game);

    auto log_sounds = [&](std::int64_t frame) {
        for (const auto& s : game.take_sounds()) {
            if (sound_log) *sound_log << frame << ' ' << sound_word(s.kind) << ' ' << s.cue << '\n';
        }
    };

    start_game(game);
    daily::tell_save_notices(game, err);
    log_sounds(0);  // start-up's music comes before frame 1
    std::optional<Autoplayer> autoplayer;
    if (o.autoplay) autoplayer.emplace(*o.autoplay);
    std::optional<SeriesWriter> series;
    if (o.series) {
        series.emplace(series_file, o.series_every);
        series->observe(game, 0);
    }

    std::size_t next = 0;
    int status = 0;
    constexpr auto kFramePeriod = std::chrono::microseconds(16667);
    auto started = std::chrono::steady_clock::now();
    std::int64_t last_frame = 0;
    for (std::int64_t frame = 1; frame <= frames; ++frame) {
        last_frame = frame;
        if (o.realtime) std::this_thread::sleep_until(started + kFramePeriod * (frame - 1));
        clock.set_frame(frame);
        std::vector<engine::InputEvent> input;
        for (; next < script.size() && script[next].frame <= frame; ++next) {
            if (script[next].frame == frame) input.push_back(script[next].event);
        }
        // A frame with scripted input is the script's: the autoplayer keeps its hands off.
        if (autoplayer && input.empty()) {
            if (auto tap = autoplayer->next_tap(game)) input.push_back(*tap);
        }
        if (recorder) recorder->input(frame, input);
        game.frame(input);
        daily::tell_save_notices(game, err);
        // A message box is logged with the sounds; unless held, it is answered at once.
        if (answer_messages) daily::dismiss_messages(game);
        log_sounds(frame);
        if (series) series->observe(game, frame);
        for (const Screenshot& shot : o.screenshots) {
            if (shot.frame != frame) continue;
            std::string why;
            if (!screenshots(game.display(), shot.file, why)) {
                err << "potatofarm: cannot write the screenshot " << shot.file.string() << ": " << why
                    << "\n";
                status = 1;
            }
        }
        if (quit.requested()) break;
    }
    game_save->flush();
    // What the writer had to tell after the last frame still goes to the log, as of that frame.
    daily::tell_save_notices(game, err);
    log_sounds(last_frame);
    if (store && store->tell_last_save_failure(err)) status = 1;
    if (replay && !replay->astray().empty()) {
        err << "potatofarm: " << o.replay->string() << ": " << replay->astray() << "\n";
        status = 1;
    }
    if (o.replay_save) {
        std::string why;
        if (!write_recording_file(*o.replay_save, replay->saved(), why)) {
            err << "potatofarm: cannot write " << o.replay_save->string() << "\n";
            status = 1;
        }
    }
    if (recorder) {
        std::string why;
        if (!write_recording_file(*o.record, recorder->text(last_frame), why)) {
            err << "potatofarm: cannot write the recording " << o.record->string() << "\n";
            status = 1;
        }
    }
    if (sound_log && !sound_log->flush()) {
        err << "potatofarm: cannot write the sound log " << o.sounds->string() << "\n";
        status = 1;
    }
    if (series && !series_file.flush()) {
        err << "potatofarm: cannot write the series file " << o.series->string() << "\n";
        status = 1;
    }

    if (o.dump) {
        std::string text = dump_state(game);
        if (*o.dump == "-") {
            std::cout << text << std::flush;
        } else if (!(dump_file << text) || !dump_file.flush()) {
            err << "potatofarm: cannot write the dump " << *o.dump << "\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace app
