#pragma once
// The shared test harness: a whole game with a scripted generator, a clock that moves 1/60 s
// a frame, a save file kept in memory, and every sound command logged with its frame. It drives
// the game through the same session as every runner, so the save store's notices are told.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <sstream>

#include "app/session.h"
#include "engine/services.h"
#include "engine/time_client.h"
#include "farm/controller.h"
#include "state/game.h"

struct LoggedSound {
    std::int64_t frame;
    engine::SoundCommand command;
};

class Harness {
public:
    // Nothing runs until start(): script the generator and the save file first.
    Harness();
    engine::ScriptedRandom random;
    engine::FrameClock clock{{2026, 12, 22, 12, 0, 0}};
    engine::MemorySaveStore save;
    // The time server: nothing arrives unless the test hands replies to arrive().
    engine::ScriptedTimeClient time_server;
    // A message box is answered right after the frame that put it up, as the headless runner
    // does; a test that taps it away sets this first.
    bool hold_messages = false;
    // The lines the session wrote for the save store's notices.
    std::ostringstream log;
    app::Session session;
    state::Game& game;
    engine::Quit& quit;

    // Builds the farm as the program does at start-up (frame 0).
    Harness& start();
    // Runs n frames without input.
    void frames(int n);
    // Runs one frame with a touch release at (x, y) / the back key in its input phase.
    void tap(double x, double y);
    void back();
    // Keeps the controller from throwing more tools, for tests that hit the potato by hand.
    void stop_throwing() { controller().clear_alarm(farm::kAttackTimer); }

    state::GameState& state() { return game.st; }
    farm::Controller& controller();
    int count(std::string_view kind) const { return game.count(kind); }
    const engine::DisplayList& display() const { return game.display(); }
    std::int64_t frame() const { return game.frame_number(); }

    // Sound commands so far, with the frame they came in (those raised outside a frame, by a
    // test calling a kind directly, count for the current frame).
    const std::vector<LoggedSound>& sounds();
    // The message boxes shown so far, with the frame each was shown in, in order.
    const std::vector<std::pair<std::int64_t, std::string>>& messages();
    // Cues played ("play" commands) in the given frame, in order.
    std::vector<std::string> played_in(std::int64_t frame);
    // Frames in which the cue was played.
    std::vector<std::int64_t> frames_playing(std::string_view cue);
    // The value of a key in the save file as last written, or "" if absent.
    std::string saved(std::string_view key) const;

private:
    void run(const std::vector<engine::InputEvent>& input);
    void set_message_mode();  // as hold_messages says now
    void collect_sounds();
    std::vector<LoggedSound> sounds_;
    std::vector<std::pair<std::int64_t, std::string>> messages_;
};

// The display list's text commands, to look things up by string.
const engine::DrawCommand* find_text(const engine::DisplayList& list, std::string_view text);
// True when the display list draws the sprite with its anchor at (x, y).
bool sprite_at(const engine::DisplayList& list, std::string_view name, double x, double y);
