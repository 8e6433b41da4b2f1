/*
 * Runs one game for a host, live or from a replay. The constructor chooses the services, putting
 * the recorder's in place of the host's when one is wanted; start() comes next, then frame() until
 * ended(), and finish() last. Each frame takes its settings and input from the replay if there is
 * one, otherwise from the host, and notes them with the recorder before the game steps. The save
 * store's notices are drained after start-up, after each frame and on a flush.
 */
#include "app/session.h"

#include <ostream>

#include "app/recording.h"
#include "app/shown_text.h"
#include "app/start_game.h"
#include "daily/message_box.h"

namespace app {

namespace {

// A replay overrides what the caller asked for: taking boxes down changes the game, so it must be
// done as in the recorded one.
Session::Messages met_as(const HostServices& host, Session::Messages asked) {
    if (!host.replay) return asked;
    return host.replay->recording().answer_messages ? Session::Messages::AnsweredAtOnce
                                                    : Session::Messages::Shown;
}

// The seed is only noted here; host.random must have been started from the same one for a replay
// to draw the same numbers.
std::unique_ptr<Recorder> recorder_for(const HostServices& host, Session::Messages messages) {
    if (!host.record) return nullptr;
    return std::make_unique<Recorder>(host.record->seed, messages == Session::Messages::AnsweredAtOnce,
                                      host.record->settings, host.clock, host.save, host.time);
}

}  // namespace

// The services belong to `replay`, which must outlive the session made from them.
HostServices HostServices::replaying(Replay& replay) {
    HostServices h{replay.random(), replay.clock(), replay.save(), &replay.time()};
    h.settings = replay.start_settings();
    h.replay = &replay;
    return h;
}

// The game takes its services from the recorder, and the recorder needs messages_, so they must be
// built in that order. C++ goes by the order of declaration in the class, not by this list.
Session::Session(const HostServices& host, std::ostream& log, Messages messages)
    : frame_clock_(host.frame_clock),
      log_(log),
      replay_(host.replay),
      messages_(met_as(host, messages)),
      recorder_(recorder_for(host, messages_)),
      game_(services(host, quit_, recorder_.get()), host.settings) {
    if (recorder_) recorder_->attach(game_);
    // The defaults are no line, so that a recording of them reads as one made before settings.
    if (recorder_ && host.settings != state::GameSettings{}) recorder_->settings(0, host.settings);
    if (replay_) replay_->attach(game_);
}

Session::~Session() = default;

engine::Services Session::services(const HostServices& host, engine::Quit& quit, Recorder* recorder) {
    if (recorder) {
        return engine::Services{host.random, recorder->clock(), recorder->save(),
                                quit,        host.sprites,      recorder->time()};
    }
    return engine::Services{host.random, host.clock, host.save, quit, host.sprites, host.time};
}

void Session::start() {
    start_game(game_);
    // Told once: the next save is written in this game's format (with the newer keys kept).
    if (game_.save_from_newer_game()) {
        tell({engine::SaveNotice::Kind::NewerGame,
              "the save was written by a newer version of the game: loaded as far as this one knows it, "
              "and what it does not know is kept in the save as it was"});
    }
    // Start-up's boxes are answered, when they are, after frame 1, as they always were: a
    // scripted run's first frame meets the box the start put up.
    tell_save_notices();
}

bool Session::ended() const {
    // With a last frame of 1200, frame 1200 still runs and the next call to frame() does nothing.
    return quit_.requested() || (replay_ && frame_number() >= replay_->recording().last_frame);
}

void Session::frame(const std::vector<engine::InputEvent>& input) {
    if (ended()) return;
    // The game still shows the old number here, so the frame about to run is passed on explicitly.
    const std::int64_t next = game_.frame_number() + 1;
    if (frame_clock_) frame_clock_->set_frame(next);
    if (replay_) {
        if (auto s = replay_->settings(next)) apply_settings(*s, next);
    }
    const std::vector<engine::InputEvent>& given = replay_ ? replay_->input(next) : input;
    if (recorder_) recorder_->input(next, given);
    game_.frame(given);
    tell_save_notices();
    // Comes after the notices, so that a box one of them has just raised is answered in the same
    // frame.
    if (messages_ == Messages::AnsweredAtOnce) daily::answer_messages(game_);
}

void Session::change_settings(const state::GameSettings& settings) {
    // Ignored on replay, where only the recorded changes count. A change made after frame 10 is
    // noted for frame 11.
    if (!replay_) apply_settings(settings, game_.frame_number() + 1);
}

void Session::apply_settings(const state::GameSettings& settings, std::int64_t from_frame) {
    if (settings == game_.settings) return;
    game_.settings = settings;
    if (recorder_) recorder_->settings(from_frame, settings);
}

void Session::flush() {
    game_.services().save.flush();
    tell_save_notices();
}

int Session::finish() {
    // Flushing can bring the notice that sets or clears save_failing_, so it has to come before
    // the check.
    flush();
    if (!save_failing_ || replay_) return 0;
    log_ << "potatofarm: the last save failed, so the play since the last good save is lost: "
         << shown(*save_failing_, kShownLine) << "\n";
    return 1;
}

std::string Session::recording() const {
    return recorder_ ? recorder_->text(frame_number()) : std::string();
}

void Session::tell_save_notices() {
    using Kind = engine::SaveNotice::Kind;
    while (auto notice = game_.services().save.take_notice()) {
        // The latest word counts: a failure followed by a recovery leaves nothing for finish() to
        // report.
        if (notice->kind == Kind::WriteFailed) save_failing_ = notice->detail;
        if (notice->kind == Kind::WriteRecovered) save_failing_.reset();
        tell(*notice);
    }
}

void Session::tell(const engine::SaveNotice& notice) {
    // On replay the detail comes from the recording's file, and a live one names files on disk.
    log_ << "potatofarm: " << shown(notice.detail, kShownLine) << "\n";
    daily::raise_save_notice(game_, notice);
}

}  // namespace app
