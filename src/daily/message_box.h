#pragma once
// o_message: the game's one message box ("time error"), drawn by the game in front of
// everything. From the frame after it appears, every touch release goes to it alone; such a
// release closes it and does nothing else.
#include <iosfwd>
#include <string>
#include <string_view>

#include "state/game.h"
#include "state/kind_names.h"

namespace daily {

inline constexpr double kMessageDepth = -1e9;  // in front of every pop-up

class MessageBox final : public state::Kind {
public:
    explicit MessageBox(std::string text) : Kind(state::kinds::kMessageBox), text_(std::move(text)) {}
    const std::string& text() const { return text_; }

    void on_create() override;
    void on_step() override;
    void on_release(double x, double y) override;
    void on_draw(engine::Canvas& canvas) override;

private:
    std::string text_;
    bool armed_ = false;  // takes releases once it has been on the screen
};

// Puts up a message box; it also goes to the sound log as a message.
void show_message(state::Game& game, std::string_view text);
// Passes on what the save store has to tell: a line on `err` for each notice, and a message
// box for those the player must know of (a save that failed, or a damaged save replaced).
// The front ends call it after start-up and after every frame.
void tell_save_notices(state::Game& game, std::ostream& err);
// Takes down every message box at once (the headless runner's way, unless told to hold them).
void dismiss_messages(state::Game& game);

}  // namespace daily
