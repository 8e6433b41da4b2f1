/*
 * Runs a whole game session for a test and logs what it emits. Starting and every frame go the
 * same way: the message mode is set, the session advances, then the game's pending sounds and
 * messages are moved into logs stamped with the current frame number. The log queries collect once
 * more first, so output raised by a direct call between frames is included.
 */
#include "harness.h"

#include <stdexcept>

#include "state/ini.h"

// Members initialise in declaration order: the services and log must stay declared before session,
// and session before the references taken from it.
Harness::Harness()
    : session({random, clock, save, &time_server, &clock}, log), game(session.game()), quit(session.quit()) {}

void Harness::set_message_mode() {
    session.set_messages(hold_messages ? app::Session::Messages::Shown
                                       : app::Session::Messages::AnsweredAtOnce);
}

Harness& Harness::start() {
    set_message_mode();
    session.start();
    collect_sounds();
    return *this;
}

// Reapplying the mode here lets a test change hold_messages between frames.
void Harness::run(const std::vector<engine::InputEvent>& input) {
    set_message_mode();
    session.frame(input);
    collect_sounds();
}

void Harness::frames(int n) {
    for (int i = 0; i < n; ++i) run({});
}

void Harness::tap(double x, double y) {
    run({engine::InputEvent::release(x, y)});
}

void Harness::back() {
    run({engine::InputEvent::key_press(engine::kBackKey)});
}

farm::Controller& Harness::controller() {
    auto* c = farm::controller(game);
    if (!c) throw std::logic_error("no controller: did the test call start()?");
    return *c;
}

// Must run after each frame; output left waiting would be stamped with a later frame's number.
void Harness::collect_sounds() {
    for (auto& s : game.take_sounds()) sounds_.push_back({game.frame_number(), std::move(s)});
    for (auto& m : game.take_messages()) messages_.emplace_back(game.frame_number(), std::move(m.text));
}

const std::vector<std::pair<std::int64_t, std::string>>& Harness::messages() {
    collect_sounds();
    return messages_;
}

const std::vector<LoggedSound>& Harness::sounds() {
    collect_sounds();
    return sounds_;
}

std::vector<std::string> Harness::played_in(std::int64_t frame) {
    std::vector<std::string> out;
    for (const auto& s : sounds()) {
        if (s.frame == frame && s.command.kind == engine::SoundCommand::Kind::Play)
            out.push_back(s.command.cue);
    }
    return out;
}

// A frame appears once per play, so two plays in frame 60 give {60, 60}.
std::vector<std::int64_t> Harness::frames_playing(std::string_view cue) {
    std::vector<std::int64_t> out;
    for (const auto& s : sounds()) {
        if (s.command.kind == engine::SoundCommand::Kind::Play && s.command.cue == cue)
            out.push_back(s.frame);
    }
    return out;
}

// An absent key and an empty value both give "".
std::string Harness::saved(std::string_view key) const {
    auto doc = state::IniDocument::parse(save.text());
    auto v = doc.get("save", key);
    return v ? std::string(*v) : std::string();
}

const engine::DrawCommand* find_text(const engine::DisplayList& list, std::string_view text) {
    for (const auto& c : list) {
        if (c.kind == engine::DrawCommand::Kind::Text && c.name == text) return &c;
    }
    return nullptr;
}

// Coordinates are compared exactly, without tolerance.
bool sprite_at(const engine::DisplayList& list, std::string_view name, double x, double y) {
    for (const auto& c : list) {
        if (c.kind == engine::DrawCommand::Kind::Sprite && c.name == name && c.x == x && c.y == y)
            return true;
    }
    return false;
}
