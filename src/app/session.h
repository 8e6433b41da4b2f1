#pragma once
// One game as every host drives it: the window, the headless runner (native and on node), the
// page, the tests, the benchmarks and the tools. The host brings its own random, clock, save
// store and time server; the session holds the game built on them, starts it, does what
// follows every frame (the save store's notices told, message boxes, the end asked for) and
// ends it. A host adds only what is its own: a window, a canvas, a file of taps.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/running_game.h"
#include "engine/services.h"
#include "state/game.h"
#include "state/game_settings.h"

namespace app {

class Recorder;
class Replay;

// What a recording holds of a game besides what the session sees: the seed of the host's
// random generator, and settings.ini as it was at start (empty: none, as on the page).
struct RecordAs {
    std::uint64_t seed = 0;
    std::string settings;
};

// What the host brings. The session holds references: each must outlive it (the time client
// too, whose connection the game's time keeper holds).
struct HostServices {
    engine::Random& random;
    engine::DeviceClock& clock;
    engine::SaveStore& save;
    engine::TimeClient* time = nullptr;  // none: the time check cannot pass
    // The clock above when it is a frame clock: the session moves it to each frame before it runs.
    engine::FrameClock* frame_clock = nullptr;
    const engine::SpriteManifest& sprites = engine::SpriteManifest::builtin();
    // The settings the game reads at start (settings.ini's, or the page's, with the command
    // line's or the query's over them).
    state::GameSettings settings = {};
    // Set: the game is recorded from its start, in memory, as it takes the services above
    // (Session::recording()).
    std::optional<RecordAs> record = std::nullopt;
    // Set when the services above are a recording's, played again (replaying()): the game's
    // input, its message boxes and its end are the recording's too.
    Replay* replay = nullptr;

    // The services of a recording played again: the recorded seed, settings, clock readings,
    // time server bytes and save notices, and the recorded save kept in memory.
    static HostServices replaying(Replay& replay);
};

class Session final : public engine::RunningGame {
public:
    // How message boxes are met. A player closes each with a tap (Shown); a scripted run that
    // does not tap them away has each one answered right after the frame that raised it (those
    // of the start after frame 1).
    enum class Messages { Shown, AnsweredAtOnce };

    // `log` gets one line for each notice of the save store, and the end's report. A replay's
    // message boxes are met as the recorded game's were, whatever `messages` says.
    Session(const HostServices& host, std::ostream& log, Messages messages = Messages::Shown);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts the game (frame 0): the controller, which loads the save, and the time keeper;
    // then what the save store had to tell at start-up. A tool that drives one piece of the
    // game alone (a draw pop-up) creates it in game() instead.
    void start();
    // Runs one frame and what follows it: the save store's notices, the messages answered if
    // so set. No frame runs once the game has ended. A replay takes the recorded input of the
    // frame in place of `input`.
    void frame(const std::vector<engine::InputEvent>& input = {}) override;
    // The game asked to end; or, played again, its recording has run to its end.
    bool ended() const override;
    const engine::DisplayList& display() const override { return game_.display(); }
    engine::SoundList take_sounds() override { return game_.take_sounds(); }
    const engine::SpriteManifest& sprites() const override { return game_.sprites(); }

    // The game reads `settings` from the next frame on (the page's menu changes them while it
    // plays); the recording notes it. A replay keeps to the recorded game's.
    void change_settings(const state::GameSettings& settings);
    const state::GameSettings& settings() const { return game_.settings; }

    // Waits until every save so far is written, and tells what that brought.
    void flush();
    // The end: the writes finished and their last notices told. Returns the exit status of the
    // save: 1, said on the log, when the newest save did not reach the store; else 0 (always
    // for a replay, whose saves stay in memory).
    [[nodiscard]] int finish();

    // The recording of frames 1 to the last one run, as --record writes it; empty when the host
    // asked for none.
    [[nodiscard]] std::string recording() const;

    void set_messages(Messages messages) { messages_ = messages; }
    state::Game& game() { return game_; }
    const state::Game& game() const { return game_; }
    std::int64_t frame_number() const { return game_.frame_number(); }
    engine::Quit& quit() { return quit_; }

private:
    // The one place the game's services are put together from what the host brought (through
    // the recorder's, when there is one).
    static engine::Services services(const HostServices& host, engine::Quit& quit, Recorder* recorder);
    void tell_save_notices();
    void tell(const engine::SaveNotice& notice);  // on the log, and in a box where the player must know
    void apply_settings(const state::GameSettings& settings, std::int64_t from_frame);

    engine::FrameClock* frame_clock_;
    std::ostream& log_;
    Replay* replay_;
    Messages messages_;
    engine::Quit quit_;
    std::unique_ptr<Recorder> recorder_;  // before the game, which is given its services
    state::Game game_;
    std::optional<std::string> save_failing_;  // why the newest save failed, until one works again
};

}  // namespace app
