#pragma once
// Recording a game as it is played, and playing a recording again.
//
// The session records when its host asks (HostServices::record): it hands the game its
// services through a Recorder's decorators, which note what came from outside as the game took
// it (the clock's readings, the time server's bytes, the save store's news, the save it started
// from), and tells the recorder each frame's input. A replay is a host's services of its own
// (HostServices::replaying), which give back exactly what was noted, on the same frames, with
// the recorded input; the save is kept in memory, so the player's is never touched.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/recording_file.h"
#include "engine/services.h"
#include "engine/time_client.h"
#include "engine/world.h"

namespace app {

class Recorder {
public:
    // Wraps the services the game would be given; `time` may be none, and stays none.
    Recorder(std::uint64_t seed, bool answer_messages, std::string settings, engine::DeviceClock& clock,
             engine::SaveStore& save, engine::TimeClient* time);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // What the game is to be given in place of the services passed in.
    engine::DeviceClock& clock();
    engine::SaveStore& save();
    engine::TimeClient* time();
    // Events are stamped with this world's frame (0 before the first frame, so start-up's).
    void attach(const engine::World& world) { world_ = &world; }
    // The input the host hands to frame `frame`, before it runs.
    void input(std::int64_t frame, const std::vector<engine::InputEvent>& events);
    // The settings the game reads from frame `frame` on (0: from the start).
    void settings(std::int64_t frame, const state::GameSettings& settings);
    // The recording of the game so far: frames 1 to `last_frame`.
    std::string text(std::int64_t last_frame) const;

    std::int64_t frame() const { return world_ ? world_->frame_number() : 0; }
    void add(Recording::Event e) { events_.push_back(std::move(e)); }
    void started_from(const std::string& save);
    // The clock's newest reading: noted when the steady count of frames does not foretell it.
    void clock_read(const engine::LocalTime& t);

private:
    struct Decorators;
    Recording recording_;  // all but the events
    // A deque, so that a long game never has a frame that copies all it has noted.
    std::deque<Recording::Event> events_;
    bool save_seen_ = false;
    std::int64_t readings_ = 0;
    std::optional<std::pair<std::int64_t, engine::LocalTime>> last_noted_;  // frame, reading
    const engine::World* world_ = nullptr;
    std::unique_ptr<Decorators> decorators_;
};

// What a clock read on frame `frame` shows when it kept pace with the frames since it showed
// `then` on frame `then_frame`: one second per 60 frames, started seconds counted whole.
engine::LocalTime clock_foretold(std::int64_t then_frame, const engine::LocalTime& then, std::int64_t frame);

class Replay {
public:
    explicit Replay(Recording recording);
    ~Replay();
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // What a session is given to play the recording again (HostServices::replaying): a random
    // generator of the recorded seed, and the services below. The session attaches itself and
    // takes its input from input().
    engine::Random& random() { return random_; }
    engine::DeviceClock& clock();
    engine::SaveStore& save();         // in memory: starts from the recorded save
    const std::string& saved() const;  // the save as the game last wrote it
    engine::TimeClient& time();
    void attach(const engine::World& world) { world_ = &world; }

    const Recording& recording() const { return recording_; }
    // The recorded input of frame `frame`; frames are asked for in order.
    const std::vector<engine::InputEvent>& input(std::int64_t frame);
    // The settings the recorded game read from the start, and those it read from frame `frame`
    // on when they changed there (frames asked for in order).
    state::GameSettings start_settings() const;
    std::optional<state::GameSettings> settings(std::int64_t frame);
    // Empty while the game takes from outside what the recorded one took, on the same frames;
    // otherwise the first place where it went another way.
    const std::string& astray() const { return astray_; }

    std::int64_t frame() const { return world_ ? world_->frame_number() : 0; }
    engine::LocalTime clock_read();
    std::vector<std::string> replies();
    std::optional<engine::SaveNotice> notice();

private:
    struct Services;
    void went_astray(const Recording::Event& e, const char* what);

    Recording recording_;
    engine::SeededRandom random_;
    std::vector<const Recording::Event*> clocks_, replies_, notices_, inputs_, settings_;
    std::size_t next_input_ = 0;
    std::vector<engine::InputEvent> input_;
    std::size_t next_clock_ = 0, next_reply_ = 0, next_notice_ = 0, next_settings_ = 0;
    std::int64_t readings_ = 0;
    std::pair<std::int64_t, engine::LocalTime> last_shown_{0, {}};
    std::string astray_;
    const engine::World* world_ = nullptr;
    std::unique_ptr<Services> services_;
};

// Reads a recording for --replay: the Replay, or nullopt with one line on `err` and the exit
// code (2: unreadable, damaged, or from another format or program).
std::optional<Recording> open_recording(const std::filesystem::path& file, std::ostream& err, int& exit_code);

// Writes a recording's text to `file`; false with `why` when it cannot.
bool write_recording_file(const std::filesystem::path& file, const std::string& text, std::string& why);

}  // namespace app
