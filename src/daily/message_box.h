#pragma once
// o_message: the game's message boxes ("time error", and what the save store has to tell),
// drawn by the game in front of everything. One is shown at a time: a box raised while another
// is up waits, unseen, until every box raised before it has been closed. From the frame after a
// box is shown, every touch release goes to it alone; such a release closes it and does
// nothing else.
//
// When a box is met:
//   F    it is shown (frame F raised it, or closed the box before it): drawn, and told in the
//        sound log. A release in F came before the player could see it and is not the box's.
//        (A box raised between frames, as the save store's notices are, counts as raised in
//        the next frame.)
//   F+1  from its input phase on, every release goes to the box alone, and the first closes
//        it; the next box in line is shown in that frame, so one tap never closes two.
#include <string>
#include <string_view>

#include "engine/services.h"
#include "state/game.h"
#include "state/kind_names.h"

namespace daily {

inline constexpr double kMessageDepth = -1e9;  // in front of every pop-up

class MessageBox final : public state::Kind {
public:
    explicit MessageBox(std::string text) : Kind(state::kinds::kMessageBox), text_(std::move(text)) {}
    const std::string& text() const { return text_; }
    // On the screen; the boxes after it wait their turn.
    bool shown() const { return shown_; }

    void on_create() override;
    void on_step() override;
    void on_release(double x, double y) override;
    void on_draw(engine::Canvas& canvas) override;

    // Puts the box on the screen and tells it in the sound log, once.
    void show();
    // Takes the box down and shows the next one waiting, if any.
    void close();

private:
    std::string text_;
    bool shown_ = false;
    bool armed_ = false;  // takes releases once it has been on the screen
};

// Raises a message box; it is shown, and goes to the sound log as a message, when its turn comes.
void show_message(state::Game& game, std::string_view text);
// The message box for a notice of the save store, for those the player must know of (a save
// that failed or works again, a damaged save replaced); none for the others.
void raise_save_notice(state::Game& game, const engine::SaveNotice& notice);
// Answers every message box at once, each shown and closed in its turn (the headless runner's
// way, unless told to hold them).
void answer_messages(state::Game& game);

}  // namespace daily
