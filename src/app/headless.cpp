#include "app/headless.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <thread>

#include <unistd.h>

#include "app/autoplay.h"
#include "app/dump.h"
#include "app/input_script.h"
#include "app/recording.h"
#include "app/series.h"
#include "app/session.h"
#include "app/settings.h"
#include "app/sound_log.h"
#include "engine/time_client.h"
#include "native/file_save_store.h"
#include "native/network_time_client.h"
#include "native/outside_file.h"

namespace app {

namespace {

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

// Reads the input script; 0, or the exit code with the reason on `err`.
int read_script(const Options& o, std::vector<ScriptedEvent>& script, std::ostream& err) {
    if (!o.input) return 0;
    native::OutsideFile in = native::read_outside_file(*o.input, kInputScriptCap);
    if (!in.ok()) {
        err << "potatofarm: cannot read the input script " << o.input->string() << ": " << in.reason << "\n";
        return 2;
    }
    try {
        script = parse_input_script(in.text);
    } catch (const UsageError& e) {
        err << "potatofarm: " << o.input->string() << ": " << e.what() << "\n";
        return 2;
    }
    return 0;
}

// What a run writes besides the save: the sound log, the dump, the series, the screenshots.
// Every one is opened or checked before the first frame.
class Outputs {
public:
    // 0, or the exit code with the reason on `err`.
    int open(const Options& o, std::ostream& err) {
        if (o.sounds && o.sounds->string() == "-") {
            sound_out_ = &std::cout;  // standard output for "-", as the dump takes it
        } else if (o.sounds) {
            sound_file_.open(*o.sounds, std::ios::binary | std::ios::trunc);
            sound_out_ = &sound_file_;
            if (!sound_file_) {
                err << "potatofarm: cannot write the sound log " << o.sounds->string() << "\n";
                return 1;
            }
        }
        if (o.dump && *o.dump != "-") {
            dump_file_.open(*o.dump, std::ios::binary | std::ios::trunc);
            if (!dump_file_) {
                err << "potatofarm: cannot write the dump " << *o.dump << "\n";
                return 1;
            }
        }
        for (const Screenshot& shot : o.screenshots) {
            if (auto why = unwritable(shot.file); !why.empty()) {
                err << "potatofarm: cannot write the screenshot " << shot.file.string() << ": " << why
                    << "\n";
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
        if (o.series) {
            series_file_.open(*o.series, std::ios::binary | std::ios::trunc);
            if (!series_file_) {
                err << "potatofarm: cannot write the series file " << o.series->string() << "\n";
                return 1;
            }
            series_.emplace(series_file_, o.series_every);
        }
        return 0;
    }

    // After each frame (and start-up, as frame 0): its sounds and a point of the series.
    void observe(Session& session, std::int64_t frame) {
        log_sounds(session, frame);
        if (series_) series_->observe(session.game(), frame);
    }
    void log_sounds(Session& session, std::int64_t frame) {
        const engine::MessageList messages = session.game().take_messages();
        sound_log_.write(sound_out_, frame, session.take_sounds(), messages);
    }

    // The run's end: everything written out; 1 when something could not be.
    int close(const Options& o, Session& session, std::ostream& err) {
        int status = 0;
        if (std::string why; o.record && !write_recording_file(*o.record, session.recording(), why)) {
            err << "potatofarm: cannot write the recording " << o.record->string() << "\n";
            status = 1;
        }
        if (sound_out_ && !sound_out_->flush()) {
            err << "potatofarm: cannot write the sound log " << o.sounds->string() << "\n";
            status = 1;
        }
        if (series_ && !series_file_.flush()) {
            err << "potatofarm: cannot write the series file " << o.series->string() << "\n";
            status = 1;
        }
        if (o.dump) {
            std::string text = dump_state(session.game());
            if (*o.dump == "-") {
                std::cout << text << std::flush;
            } else if (!(dump_file_ << text) || !dump_file_.flush()) {
                err << "potatofarm: cannot write the dump " << *o.dump << "\n";
                status = 1;
            }
        }
        return status;
    }

private:
    std::ofstream sound_file_, dump_file_, series_file_;
    std::ostream* sound_out_ = nullptr;
    SoundLog sound_log_;
    std::optional<SeriesWriter> series_;
};

// Where the game's services come from: this machine (the save folder, the clock of --clock, a
// time server only if one is set, so that a scripted run plays the same everywhere), or with
// --replay the recording's (the save folder is not even opened).
class Sources {
public:
    // 0, or the exit code with the reason on `err`.
    int open(const Options& o, std::ostream& err) {
        if (o.replay) {
            int refused = 0;
            auto recording = open_recording(*o.replay, err, refused);
            if (!recording) return refused;
            replay_.emplace(std::move(*recording));
            return 0;
        }
        save_folder_ = o.save_dir.value_or(native::default_save_folder());
        try {
            store_ = std::make_unique<native::FileSaveStore>(save_folder_);
        } catch (const native::SaveFolderError& e) {
            err << "potatofarm: " << e.what() << "\n";
            return 1;
        }
        const Settings settings = read_settings(settings_file(save_folder_), err, &settings_text_);
        game_settings_ = game_settings(o, settings);
        // The client outlives the game, whose time keeper holds its connection.
        if (auto server = time_server_setting(o, settings, std::nullopt))
            time_client_ = std::make_unique<native::NetworkTimeClient>(*server);
        seed_ = o.seed.value_or(engine::SeededRandom::clock_seed());
        random_.emplace(seed_);
        clock_.emplace(o.clock.value_or(engine::SystemClock().now()));
        return 0;
    }

    HostServices host(const Options& o) {
        HostServices h = replay_ ? HostServices::replaying(*replay_)
                                 : HostServices{*random_, *clock_, *store_, time_client_.get(), &*clock_};
        if (!replay_) h.settings = game_settings_;
        if (o.record) {
            h.record = replay_ ? RecordAs{replay_->recording().seed, replay_->recording().settings}
                               : RecordAs{seed_, settings_text_};
        }
        return h;
    }

    // After the game: what a replay has to tell, and its save if asked for; 1 when it went
    // another way than the recorded game or the save cannot be written.
    int close(const Options& o, std::ostream& err) const {
        if (!replay_) return 0;
        int status = 0;
        if (!replay_->astray().empty()) {
            err << "potatofarm: " << o.replay->string() << ": " << replay_->astray() << "\n";
            status = 1;
        }
        if (std::string why; o.replay_save && !write_recording_file(*o.replay_save, replay_->saved(), why)) {
            err << "potatofarm: cannot write " << o.replay_save->string() << "\n";
            status = 1;
        }
        return status;
    }

private:
    std::optional<Replay> replay_;
    std::filesystem::path save_folder_;
    std::string settings_text_;  // settings.ini as read, for a recording
    state::GameSettings game_settings_;
    std::unique_ptr<native::FileSaveStore> store_;
    std::unique_ptr<native::NetworkTimeClient> time_client_;
    std::uint64_t seed_ = 0;
    std::optional<engine::SeededRandom> random_;
    std::optional<engine::FrameClock> clock_;
};

// The input of one frame: the script's events for it; else, with an autoplayer, its tap.
class Hands {
public:
    Hands(std::vector<ScriptedEvent> script, const std::optional<Policy>& policy)
        : script_(std::move(script)) {
        if (policy) autoplayer_.emplace(*policy);
    }
    std::vector<engine::InputEvent> input(std::int64_t frame, const state::Game& game) {
        std::vector<engine::InputEvent> input;
        for (; next_ < script_.size() && script_[next_].frame <= frame; ++next_) {
            if (script_[next_].frame == frame) input.push_back(script_[next_].event);
        }
        // A frame with scripted input is the script's: the autoplayer keeps its hands off.
        if (autoplayer_ && input.empty()) {
            if (auto tap = autoplayer_->next_tap(game)) input.push_back(*tap);
        }
        return input;
    }

private:
    std::vector<ScriptedEvent> script_;
    std::size_t next_ = 0;
    std::optional<Autoplayer> autoplayer_;
};

}  // namespace

int run_headless(const Options& o, std::ostream& err, const ScreenshotWriter& screenshots) {
    if (!o.screenshots.empty() && !screenshots) {
        err << "potatofarm: --screenshot needs the native runner: this one draws no pictures\n";
        return 2;
    }
    // Everything that can go wrong with the command line is found before the first frame.
    std::vector<ScriptedEvent> script;
    if (int refused = read_script(o, script, err)) return refused;
    Sources sources;
    if (int refused = sources.open(o, err)) return refused;
    Outputs out;
    if (int refused = out.open(o, err)) return refused;

    // A message box is logged with the sounds; unless held, it is answered at once.
    Session session(sources.host(o), err,
                    o.hold_messages ? Session::Messages::Shown : Session::Messages::AnsweredAtOnce);
    session.start();
    out.observe(session, 0);  // start-up's music comes before frame 1

    Hands hands(std::move(script), o.autoplay);
    int status = 0;
    constexpr auto kFramePeriod = std::chrono::microseconds(16667);
    const auto started = std::chrono::steady_clock::now();
    // A replay runs to its recording's end, unless --frames stops it sooner.
    const std::int64_t frames = o.frames.value_or(std::numeric_limits<std::int64_t>::max());
    std::int64_t frame = 0;
    while (frame < frames && !session.ended()) {
        ++frame;
        if (o.realtime) std::this_thread::sleep_until(started + kFramePeriod * (frame - 1));
        session.frame(hands.input(frame, session.game()));
        out.observe(session, frame);
        for (const Screenshot& shot : o.screenshots) {
            std::string why;
            if (shot.frame == frame && !screenshots(session.display(), shot.file, why)) {
                err << "potatofarm: cannot write the screenshot " << shot.file.string() << ": " << why
                    << "\n";
                status = 1;
            }
        }
    }
    // A game that ended first (the back key, a replay's last frame) never reached these.
    for (const Screenshot& shot : o.screenshots) {
        if (shot.frame <= frame) continue;
        err << "potatofarm: the screenshot " << shot.file.string()
            << " was not written: the game ended at frame " << frame << ", before frame " << shot.frame
            << "\n";
        status = 1;
    }
    // What the writer had to tell after the last frame still goes to the log, as of that frame.
    if (session.finish() != 0) status = 1;
    out.log_sounds(session, frame);
    if (sources.close(o, err) != 0) status = 1;
    if (out.close(o, session, err) != 0) status = 1;
    return status;
}

}  // namespace app
