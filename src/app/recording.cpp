/*
 * Records what a game takes from outside and later feeds it back. While recording, wrappers around
 * the clock, save store and time client pass calls on and note in the Recorder what came back;
 * settings and input are handed to it directly, and text() writes out everything so far. A Replay
 * splits the recorded events by kind into queues, each with its own cursor, and answers the same
 * calls from them. The cursors only move forward, so frames have to be asked for in rising order.
 * Both sides share clock_foretold, which is why predictable clock readings need no event.
 */
#include "app/recording.h"

#include <fstream>
#include <ostream>

#include "app/version.h"
#include "native/outside_file.h"

namespace app {

namespace {

using Event = Recording::Event;

// A recording of a long day of play with a tap on every frame is far below this.
constexpr std::size_t kRecordingCap = std::size_t{256} << 20;

// The services the game sees while it is recorded: each passes the call on and notes what
// came back from outside.
class RecordingClock final : public engine::DeviceClock {
public:
    RecordingClock(engine::DeviceClock& inner, Recorder& r) : inner_(inner), r_(r) {}
    engine::LocalTime now() const override {
        engine::LocalTime t = inner_.now();
        r_.clock_read(t);
        return t;
    }

private:
    engine::DeviceClock& inner_;
    Recorder& r_;
};

class RecordingConnection final : public engine::TimeConnection {
public:
    RecordingConnection(std::unique_ptr<engine::TimeConnection> inner, Recorder& r)
        : inner_(std::move(inner)), r_(r) {}
    std::vector<std::string> poll() override {
        // Each arrival becomes an event of its own, in arrival order and under the current frame,
        // so that a replayed poll can return the same list.
        std::vector<std::string> arrivals = inner_->poll();
        for (const std::string& a : arrivals) {
            Event e;
            e.frame = r_.frame();
            e.kind = Event::Kind::Reply;
            e.text = a;
            r_.add(std::move(e));
        }
        return arrivals;
    }

private:
    std::unique_ptr<engine::TimeConnection> inner_;
    Recorder& r_;
};

class RecordingTimeClient final : public engine::TimeClient {
public:
    RecordingTimeClient(engine::TimeClient& inner, Recorder& r) : inner_(inner), r_(r) {}
    // The request is not noted: the replay's client ignores it and answers with the recorded
    // replies alone.
    std::unique_ptr<engine::TimeConnection> connect(std::string request) override {
        return std::make_unique<RecordingConnection>(inner_.connect(std::move(request)), r_);
    }

private:
    engine::TimeClient& inner_;
    Recorder& r_;
};

class RecordingSaveStore final : public engine::SaveStore {
public:
    RecordingSaveStore(engine::SaveStore& inner, Recorder& r) : inner_(inner), r_(r) {}
    std::string read() override {
        std::string text = inner_.read();
        r_.started_from(text);
        return text;
    }
    void write(const std::string& text) override { inner_.write(text); }
    void flush() override { inner_.flush(); }
    void keep_restore_point(std::string_view reason) override { inner_.keep_restore_point(reason); }
    // The game asks for news repeatedly; only an actual notice makes an event, stamped with the
    // frame on which the game took it.
    std::optional<engine::SaveNotice> take_notice() override {
        auto n = inner_.take_notice();
        if (n) {
            Event e;
            e.frame = r_.frame();
            e.kind = Event::Kind::Notice;
            e.notice = n->kind;
            e.text = n->detail;
            r_.add(std::move(e));
        }
        return n;
    }

private:
    engine::SaveStore& inner_;
    Recorder& r_;
};

}  // namespace

// Counts whole seconds at 60 frames each, the remainder dropped: from 12:00:00 on frame 0, frame
// 150 gives 150 / 60 = 2, so 12:00:02. Recorder and Replay must compute this identically, or
// left-out readings would come back different.
engine::LocalTime clock_foretold(std::int64_t then_frame, const engine::LocalTime& then, std::int64_t frame) {
    return engine::add_seconds(then, (frame - then_frame) / 60);
}

struct Recorder::Decorators {
    RecordingClock clock;
    RecordingSaveStore save;
    std::optional<RecordingTimeClient> time;
};

// The wrappers get *this before the constructor body has run, which works because they only bind
// the reference and call nothing yet. They also hold references to the given services, which must
// outlive the Recorder.
Recorder::Recorder(std::uint64_t seed, bool answer_messages, std::string settings, engine::DeviceClock& clock,
                   engine::SaveStore& save, engine::TimeClient* time)
    : decorators_(new Decorators{{clock, *this}, {save, *this}, std::nullopt}) {
    // Without a time client the optional stays empty and time() returns null, so the recorded game
    // also sees that there is none.
    if (time) decorators_->time.emplace(*time, *this);
    recording_.program = kVersion;
    recording_.seed = seed;
    recording_.answer_messages = answer_messages;
    recording_.settings = std::move(settings);
}

// Defined here because deleting a Decorators needs its complete type.
Recorder::~Recorder() = default;

engine::DeviceClock& Recorder::clock() {
    return decorators_->clock;
}
engine::SaveStore& Recorder::save() {
    return decorators_->save;
}
engine::TimeClient* Recorder::time() {
    return decorators_->time ? &*decorators_->time : nullptr;
}

void Recorder::settings(std::int64_t frame, const state::GameSettings& settings) {
    Event e;
    e.frame = frame;
    e.kind = Event::Kind::Settings;
    e.settings = settings;
    add(std::move(e));
}

// The kind is not set here, so an Event's default kind has to be Input for Replay to queue these
// as input.
void Recorder::input(std::int64_t frame, const std::vector<engine::InputEvent>& events) {
    for (const engine::InputEvent& in : events) {
        Event e;
        e.frame = frame;
        e.input = in;
        events_.push_back(e);
    }
}

void Recorder::started_from(const std::string& save) {
    if (save_seen_) return;  // the game reads its save once; the first read is what it started from
    // A flag rather than a test for empty text, since an empty save is a valid start too.
    save_seen_ = true;
    recording_.save = save;
}

// Every reading takes a number, even one that is not stored, because Replay finds its entries by
// that number. With 12:00:00 noted on frame 0, a reading of 12:00:02 on frame 150 is foretold and
// dropped, while 12:00:03 is stored and becomes the new base. The base moves only with stored
// readings, as those are all the replay has to predict from.
void Recorder::clock_read(const engine::LocalTime& t) {
    const std::int64_t reading = readings_++;
    const std::int64_t now = frame();
    if (last_noted_ && clock_foretold(last_noted_->first, last_noted_->second, now) == t) return;
    last_noted_.emplace(now, t);
    Event e;
    e.frame = now;
    e.kind = Event::Kind::Clock;
    e.reading = reading;
    e.time = t;
    events_.push_back(e);
}

std::string Recorder::text(std::int64_t last_frame) const {
    std::string out = write_recording_header(recording_);
    for (const Recording::Event& e : events_) write_event(out, e);
    write_recording_end(out, last_frame);
    return out;
}

// ---- replay -------------------------------------------------------------------------------

namespace {

class ReplayClock final : public engine::DeviceClock {
public:
    explicit ReplayClock(Replay& r) : r_(r) {}
    engine::LocalTime now() const override { return r_.clock_read(); }

private:
    Replay& r_;
};

class ReplayConnection final : public engine::TimeConnection {
public:
    explicit ReplayConnection(Replay& r) : r_(r) {}
    // Replies are queued in the Replay, not in the connection, so a game that connects again
    // carries on where the last connection stopped.
    std::vector<std::string> poll() override { return r_.replies(); }

private:
    Replay& r_;
};

class ReplayTimeClient final : public engine::TimeClient {
public:
    explicit ReplayTimeClient(Replay& r) : r_(r) {}
    std::unique_ptr<engine::TimeConnection> connect(std::string) override {
        return std::make_unique<ReplayConnection>(r_);
    }

private:
    Replay& r_;
};

// The save in memory, from the recorded one; its news are the recorded game's.
class ReplaySaveStore final : public engine::SaveStore {
public:
    ReplaySaveStore(Replay& r, std::string text) : r_(r), text_(std::move(text)) {}
    std::string read() override { return text_; }
    // Replaces only the text in memory; a later read() returns it, and Replay::saved() shows it as
    // the final save.
    void write(const std::string& text) override { text_ = text; }
    std::optional<engine::SaveNotice> take_notice() override { return r_.notice(); }
    const std::string& text() const { return text_; }

private:
    Replay& r_;
    std::string text_;
};

}  // namespace

struct Replay::Services {
    ReplayClock clock;
    ReplaySaveStore save;
    ReplayTimeClient time;
};

// The seed comes from the member because the parameter has been moved from, so recording_ must be
// declared before random_. The queues point into recording_.events, which therefore must not
// change afterwards.
Replay::Replay(Recording recording) : recording_(std::move(recording)), random_(recording_.seed) {
    for (const Event& e : recording_.events) {
        if (e.kind == Event::Kind::Input) inputs_.push_back(&e);
        if (e.kind == Event::Kind::Clock) clocks_.push_back(&e);
        if (e.kind == Event::Kind::Reply) replies_.push_back(&e);
        if (e.kind == Event::Kind::Notice) notices_.push_back(&e);
        if (e.kind == Event::Kind::Settings) settings_.push_back(&e);
    }
    // The services keep a reference to this Replay, so it must stay at its address. The store gets
    // a copy of the save, leaving the recorded one as it was.
    services_.reset(
        new Services{ReplayClock(*this), ReplaySaveStore(*this, recording_.save), ReplayTimeClient(*this)});
}

Replay::~Replay() = default;

engine::DeviceClock& Replay::clock() {
    return services_->clock;
}
engine::SaveStore& Replay::save() {
    return services_->save;
}
const std::string& Replay::saved() const {
    return services_->save.text();
}
engine::TimeClient& Replay::time() {
    return services_->time;
}

// Returns the shared input_, refilled by the next call. Events of skipped frames are dropped:
// asking for frame 3 and then 5 loses those of frame 4.
const std::vector<engine::InputEvent>& Replay::input(std::int64_t frame) {
    input_.clear();
    for (; next_input_ < inputs_.size() && inputs_[next_input_]->frame <= frame; ++next_input_) {
        if (inputs_[next_input_]->frame == frame) input_.push_back(inputs_[next_input_]->input);
    }
    return input_;
}

// The last frame 0 event wins, or default settings if there is none. The cursor is left alone, so
// settings(0) still reports the same event.
state::GameSettings Replay::start_settings() const {
    state::GameSettings s;
    for (const Event* e : settings_) {
        if (e->frame == 0) s = e->settings;
    }
    return s;
}

// When a frame has several settings events the last one counts; empty means nothing changed on
// that frame.
std::optional<state::GameSettings> Replay::settings(std::int64_t frame) {
    std::optional<state::GameSettings> s;
    for (; next_settings_ < settings_.size() && settings_[next_settings_]->frame <= frame; ++next_settings_) {
        if (settings_[next_settings_]->frame == frame) s = settings_[next_settings_]->settings;
    }
    return s;
}

void Replay::went_astray(const Event& e, const char* what) {
    // Only the first divergence is kept, since later ones may merely follow from it.
    if (!astray_.empty()) return;
    astray_ = std::string("the game went another way than the recorded one: ") + what + " of frame " +
              std::to_string(e.frame) + " came on frame " + std::to_string(frame());
}

engine::LocalTime Replay::clock_read() {
    const std::int64_t reading = readings_++;
    // A stored reading is matched by its number, not its frame; a different frame still yields the
    // recorded time but marks the replay as astray.
    if (next_clock_ < clocks_.size() && clocks_[next_clock_]->reading == reading) {
        const Event& e = *clocks_[next_clock_++];
        if (e.frame != frame()) went_astray(e, "the clock reading");
        last_shown_ = {frame(), e.time};
        return e.time;
    }
    // An entry whose number has already gone by, such as a second one numbered 5 when reading 6 is
    // asked for, is reported and dropped, one per call, so it cannot block those behind it.
    if (next_clock_ < clocks_.size() && clocks_[next_clock_]->reading < reading) {
        went_astray(*clocks_[next_clock_], "the clock reading");
        ++next_clock_;
    }
    // The recorder left this reading out because it was foretold, so the same sum from the last
    // stored one restores it.
    return clock_foretold(last_shown_.first, last_shown_.second, frame());
}

// Unlike late input, a late reply is still delivered: one recorded on frame 40 but first polled on
// 42 is returned and marks the replay as astray.
std::vector<std::string> Replay::replies() {
    std::vector<std::string> out;
    for (; next_reply_ < replies_.size() && replies_[next_reply_]->frame <= frame(); ++next_reply_) {
        if (replies_[next_reply_]->frame != frame())
            went_astray(*replies_[next_reply_], "the time server's reply");
        out.push_back(replies_[next_reply_]->text);
    }
    return out;
}

std::optional<engine::SaveNotice> Replay::notice() {
    // A notice is held back until its frame has come, and one is handed out per call.
    if (next_notice_ >= notices_.size() || notices_[next_notice_]->frame > frame()) return std::nullopt;
    const Event& e = *notices_[next_notice_++];
    if (e.frame != frame()) went_astray(e, "the save store's notice");
    return engine::SaveNotice{e.notice, e.text};
}

std::optional<Recording> open_recording(const std::filesystem::path& file, std::ostream& err,
                                        int& exit_code) {
    // Set before reading and left at 2 even on success, so callers may use it only when no
    // recording is returned.
    exit_code = 2;
    native::OutsideFile in = native::read_outside_file(file, kRecordingCap);
    if (!in.ok()) {
        err << "potatofarm: cannot read the replay " << file.string() << ": " << in.reason << "\n";
        return std::nullopt;
    }
    try {
        return read_recording(in.text, kVersion);
    } catch (const RecordingError& e) {
        err << "potatofarm: cannot replay " << file.string() << ": " << e.what() << "\n";
        return std::nullopt;
    }
}

bool write_recording_file(const std::filesystem::path& file, const std::string& text, std::string& why) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The flush is checked as well, because a full disk may show only when the buffered text is
    // written out.
    if (!out || !(out << text) || !out.flush()) {
        why = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace app
