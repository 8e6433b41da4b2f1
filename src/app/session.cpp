/*
 * Drives one game from start to exit status. After start-up, each frame and each flush, the save
 * store's notices are drained, logged and passed to the game, and the latest write failure is
 * remembered for finish().
 */
#include "app/session.h"

#include <ostream>

#include "app/start_game.h"
#include "daily/message_box.h"

namespace app {

// quit_ is declared before game_, so it is already built when services() passes it on.
Session::Session(const HostServices& host, std::ostream& log, Messages messages)
    : frame_clock_(host.frame_clock), log_(log), messages_(messages), game_(services(host, quit_)) {}

engine::Services Session::services(const HostServices& host, engine::Quit& quit) {
    return engine::Services{host.random, host.clock, host.save, quit, host.sprites, host.time};
}

void Session::start() {
    start_game(game_);
    // Start-up's boxes are answered, when they are, after frame 1, as they always were: a
    // scripted run's first frame meets the box the start put up.
    tell_save_notices();
}

void Session::frame(const std::vector<engine::InputEvent>& input) {
    if (ended()) return;
    // The game still holds the number of the frame before, hence the + 1.
    if (frame_clock_) frame_clock_->set_frame(game_.frame_number() + 1);
    game_.frame(input);
    tell_save_notices();
    if (messages_ == Messages::AnsweredAtOnce) daily::answer_messages(game_);
}

void Session::flush() {
    game_.services().save.flush();
    tell_save_notices();
}

int Session::finish() {
    flush();
    // A failure followed by a recovery counts as success; flushing first lets late notices decide.
    if (!save_failing_) return 0;
    log_ << "potatofarm: the last save failed, so the play since the last good save is lost: "
         << *save_failing_ << "\n";
    return 1;
}

void Session::tell_save_notices() {
    using Kind = engine::SaveNotice::Kind;
    while (auto notice = game_.services().save.take_notice()) {
        log_ << "potatofarm: " << notice->detail << "\n";
        if (notice->kind == Kind::WriteFailed) save_failing_ = notice->detail;
        if (notice->kind == Kind::WriteRecovered) save_failing_.reset();
        // Raised before frame() answers messages, so a notice's box can be answered in the same
        // frame.
        daily::raise_save_notice(game_, *notice);
    }
}

}  // namespace app
