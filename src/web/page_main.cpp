// The game in a page: the wasm side of the web front end. The page's script (src/web/js/)
// owns the loop, the canvas, the sound and the storage; it calls these functions, and the
// game calls back into the page through the module's host object.
//
// One tick of the page: queue the taps and keys that came (pf_tap, pf_back), run the frames
// that are due (pf_run), then draw the last one (pf_draw) and put the save (pf_flush).
// Everything the page tells the player comes from here, in Korean (pf_error()); the detail,
// in English, goes to standard error, which is the browser's console.
#include <emscripten.h>

#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dump.h"
#include "app/options.h"
#include "app/page_query.h"
#include "app/recording.h"
#include "app/recording_file.h"
#include "app/session.h"
#include "app/settings.h"
#include "app/version.h"
#include "engine/services.h"
#include "state/game_settings.h"
#include "state/save_code.h"
#include "web/browser_save_store.h"
#include "web/copy_summary.h"
#include "web/display_pack.h"
#include "web/local_storage.h"
#include "web/origin_time_client.h"
#include "web/page_texts.h"

// The page's JavaScript, kept as written.
// clang-format off
EM_JS(void, host_sound, (int kind, const char* cue), { Module.host.sound(kind, UTF8ToString(cue)); });
EM_JS(int, host_draw, (const double* numbers, int commands, const char* strings, int length, const double* boxes,
                      const double* areas, int area_count),
      { return Module.host.draw(numbers, commands, strings, length, boxes, areas, area_count) ? 1 : 0; });
// clang-format on

namespace {

// The page's settings.ini in the browser's storage (js/page_settings.js keeps it).
constexpr const char* kSettingsKey = "potatofarm/settings.ini";

double steady_seconds() {
    return emscripten_get_now() / 1000;
}

struct PageGame {
    PageGame(const app::Options& o, bool fresh)
        : seed(o.seed.value_or(engine::SeededRandom::clock_seed())),
          random(seed),
          frame_clock(o.clock.value_or(engine::LocalTime{})),
          clock(o.clock ? static_cast<engine::DeviceClock&>(frame_clock) : system_clock),
          store(storage, [this] { return clock.now(); }, steady_seconds, {.fresh = fresh}),
          session(host(o), std::cerr),
          last_frame(o.frames) {}

    // The game is recorded from its start, in memory (pf_recording).
    app::HostServices host(const app::Options& o) {
        app::HostServices h{random, clock, store, &time_client, o.clock ? &frame_clock : nullptr};
        const auto stored = storage.get(kSettingsKey);
        h.settings =
            app::game_settings(o, app::settings_from_text(stored.value_or(""), "settings.ini", std::cerr));
        h.record = app::RecordAs{seed, ""};
        return h;
    }

    std::uint64_t seed;
    engine::SeededRandom random;
    engine::SystemClock system_clock;
    engine::FrameClock frame_clock;
    engine::DeviceClock& clock;
    web::LocalStorage storage;
    web::BrowserSaveStore store;
    web::OriginTimeClient time_client;
    app::Session session;
    std::optional<std::int64_t> last_frame;  // the page stops after it, for tests
    bool mute = false;
    bool replaced = false;  // an import or a restore took the save's place: this game saves no more
    std::vector<engine::InputEvent> input;
    web::PackedDisplay packed, drawn;  // the frame to draw, and the one on the canvas
    std::string text;                  // the last string handed to the page
};

// A recording played again to watch (pf_start_replay): its own session, on the recorded save
// kept in memory. The player's game waits meanwhile, saved, and is not touched by it.
struct Watch {
    explicit Watch(app::Recording r)
        : replay(std::move(r)), session(app::HostServices::replaying(replay), std::cerr) {}
    app::Replay replay;
    app::Session session;
    web::PackedDisplay packed, drawn;
    std::string text;
};

std::unique_ptr<PageGame> running;
const std::string kCodeSource = "저장 코드";          // where a save code's import says it came from
const std::string kStopped = "게임이 멈춰 있습니다";  // why nothing can take the save's place now
std::unique_ptr<Watch> watching;
std::string error_text;

void play_sounds(app::Session& session) {
    for (const engine::SoundCommand& s : session.take_sounds())
        host_sound(static_cast<int>(s.kind), s.cue.c_str());
}

// Runs up to `frames` frames of `session` until `over`; the input goes to the first.
int run_frames(app::Session& session, std::vector<engine::InputEvent>& input, int frames,
               const std::function<bool()>& over) {
    try {
        for (int i = 0; i < frames && !over(); ++i) {
            session.frame(input);
            input.clear();
            play_sounds(session);
        }
    } catch (const std::exception& e) {
        const std::string frame = std::to_string(session.frame_number() + 1);
        std::cerr << "potatofarm: frame " << frame << " failed: " << e.what() << '\n';
        error_text = "게임이 멈췄습니다 (" + frame + "번째 프레임). 마지막 저장은 남아 있습니다.";
        return 2;
    }
    return over() ? 1 : 0;
}

// The one canvas, whichever game is on it.
web::CanvasChanges canvas;

void draw(const app::Session& session, web::PackedDisplay& packed, web::PackedDisplay& drawn, bool again) {
    std::swap(packed, drawn);
    web::pack_display(session.display(), session.sprites(), packed);
    if (!again && packed == drawn) return;
    // A frame whose pictures are not all there is not drawn: what is on the canvas stays.
    const auto areas = canvas.areas(session.display(), session.sprites());
    const bool shown =
        host_draw(packed.numbers.data(), packed.commands, packed.strings.data(),
                  static_cast<int>(packed.strings.size()), packed.boxes.data(),
                  areas ? areas->data() : nullptr, areas ? static_cast<int>(areas->size() / 4) : -1);
    if (shown) canvas.shown(session.display());
}

}  // namespace

extern "C" {

// Starts the game with the page's URL query as its options; save=fresh in it starts from
// nothing (the save there was is kept as a restore point). 0 when it runs; otherwise 2 for a
// query that does not parse and 1 for a game that would not start, with pf_error() saying why.
EMSCRIPTEN_KEEPALIVE int pf_start(const char* query) {
    try {
        const bool fresh = app::query_starts_fresh(query);
        const app::Options o = app::parse_query(query);
        running = std::make_unique<PageGame>(o, fresh);
        running->mute = o.mute;
        running->session.start();
        play_sounds(running->session);  // start-up raises the music
    } catch (const app::UsageError& e) {
        error_text = e.what();
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "potatofarm: the game did not start: " << e.what() << '\n';
        error_text = "게임을 시작하지 못했습니다.";
        running.reset();
        return 1;
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* pf_error() {
    return error_text.c_str();
}

// A touch or click released at logical screen coordinates; it reaches the next frame.
EMSCRIPTEN_KEEPALIVE void pf_tap(double x, double y) {
    if (running && !watching) running->input.push_back(engine::InputEvent::release(x, y));
}

// The back key (Escape, or the phone's back gesture).
EMSCRIPTEN_KEEPALIVE void pf_back() {
    if (running && !watching) running->input.push_back(engine::InputEvent::key_press(engine::kBackKey));
}

// Runs up to `frames` frames; the input queued so far goes to the first. Returns 1 once the
// game has ended (the back key saved it) or its last frame has run, 0 while it plays on, and
// 2 when a frame failed (pf_error() says why; the game is stopped, its last save kept). While
// a recording is watched, its frames run instead, and 1 says it has run to its end.
EMSCRIPTEN_KEEPALIVE int pf_run(int frames) {
    if (watching) {
        Watch& w = *watching;
        std::vector<engine::InputEvent> none;
        return run_frames(w.session, none, frames, [&] { return w.session.ended(); });
    }
    if (!running) return 1;
    PageGame& s = *running;
    return run_frames(s.session, s.input, frames, [&] {
        return s.replaced || s.session.ended() || (s.last_frame && s.session.frame_number() >= *s.last_frame);
    });
}

// Draws the last frame, unless it is the picture already on the canvas (a still screen costs
// the page nothing); `again` draws it all the same (the canvas was resized, a picture came).
EMSCRIPTEN_KEEPALIVE void pf_draw(int again) {
    if (watching) {
        draw(watching->session, watching->packed, watching->drawn, again != 0);
    } else if (running) {
        draw(running->session, running->packed, running->drawn, again != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void pf_flush() {
    if (watching) watching->session.flush();  // its saves stay in memory
    if (running && !running->replaced) running->session.flush();
}

// The page is hidden or left, and a phone may end it at any moment without a word: the game
// is saved as the back key saves it, and plays on if it comes back.
EMSCRIPTEN_KEEPALIVE void pf_save_now() {
    if (!running || watching || running->replaced || running->session.ended()) return;
    running->session.game().save_all();
    running->session.flush();
}

// The frame of the game on the screen: the watched one's while a recording is watched.
EMSCRIPTEN_KEEPALIVE double pf_frame() {
    if (watching) return static_cast<double>(watching->session.frame_number());
    return running ? static_cast<double>(running->session.frame_number()) : 0;
}

EMSCRIPTEN_KEEPALIVE int pf_muted() {
    return running && running->mute ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int pf_ended() {
    if (watching) return watching->session.ended() ? 1 : 0;
    return running && running->session.ended() ? 1 : 0;
}

// The headless runner's --dump text of the game on the screen.
EMSCRIPTEN_KEEPALIVE const char* pf_dump() {
    if (watching) {
        watching->text = app::dump_state(watching->session.game());
        return watching->text.c_str();
    }
    if (!running) return "";
    running->text = app::dump_state(running->session.game());
    return running->text.c_str();
}

// ---- the page's menu: the save's copies, import and restore ----------------------------------
// An import or a restore takes the save's place: the game as it is now is saved first (so the
// restore point holds it), and once the new save is stored this game stops and saves no more;
// the page starts the game again from it. 0 when it is stored, 1 when it is refused (pf_error()
// says so to the player, the detail goes to the console, and the game plays on).

}  // extern "C"

namespace {

using Refusal = save::SaveKeeper::Refusal;
using Put = std::function<bool(web::BrowserSaveStore&, std::string&, Refusal&)>;

// `refused(reason)` words the refusal for the player.
int replace_save(const Put& put, const std::function<std::string(const std::string&)>& refused) {
    if (!running || running->replaced) {
        error_text = refused(kStopped);
        return 1;
    }
    PageGame& s = *running;
    if (!s.session.ended()) s.session.game().save_all();
    std::string why;
    Refusal refusal = Refusal::NotStored;
    if (!put(s.store, why, refusal)) {
        std::cerr << "potatofarm: refused: " << why << '\n';
        error_text = refused(web::refusal_reason(refusal));
        return 1;
    }
    s.replaced = true;
    return 0;
}

int import_text(const std::string& source, const std::string& text) {
    return replace_save([&](web::BrowserSaveStore& store, std::string& why,
                            Refusal& r) { return store.import_save(text, why, &r); },
                        [&](const std::string& reason) { return web::import_refused(source, reason); });
}

// The date the menu shows a kept copy by, or its id when it is not (or no longer) kept.
std::string copy_label(const std::string& id) {
    for (const save::KeptCopy& c : running->store.kept_copies()) {
        if (c.id == id) return c.label;
    }
    return id;
}

}  // namespace

extern "C" {

// A file the player chose (`name`, its `length` bytes of text) in place of the save. The page
// hands over at most one byte more than any save, so that a larger file is refused as one.
EMSCRIPTEN_KEEPALIVE int pf_import(const char* name, const char* text, int length) {
    return import_text(name, std::string(text, static_cast<std::size_t>(length)));
}

EMSCRIPTEN_KEEPALIVE int pf_restore(const char* id) {
    const std::string i = id;
    const std::string label = running ? copy_label(i) : i;
    return replace_save([&](web::BrowserSaveStore& store, std::string& why,
                            Refusal& r) { return store.restore_copy(i, why, &r); },
                        [&](const std::string& reason) { return web::restore_refused(label, reason); });
}

// The copies kept beside the save, newest first: one a line, "id<TAB>date<TAB>why it was kept".
EMSCRIPTEN_KEEPALIVE const char* pf_kept() {
    if (!running) return "";
    running->text.clear();
    for (const save::KeptCopy& c : running->store.kept_copies()) {
        running->text += c.id + '\t' + c.label + '\t' + web::kept_reason(c.reason) + '\n';
    }
    return running->text.c_str();
}

// The last put of the save was refused by the browser (its storage is full or switched off).
EMSCRIPTEN_KEEPALIVE int pf_save_failing() {
    return running && running->store.failing() ? 1 : 0;
}

// The recording of the game so far, as --record writes it: the native runner's --replay plays it.
EMSCRIPTEN_KEEPALIVE const char* pf_recording() {
    if (!running) return "";
    running->text = running->session.recording();
    return running->text.c_str();
}

// How the game shows amounts: "korean" or "scientific".
EMSCRIPTEN_KEEPALIVE const char* pf_notation() {
    if (!running) return "";
    return state::notation_word(running->session.settings().notation).data();
}

// The page's menu chose how amounts are shown: from the next frame on, and in the recording.
// 0, or 2 for a word that is not a notation.
EMSCRIPTEN_KEEPALIVE int pf_set_notation(const char* word) {
    const auto notation = state::read_notation(word);
    if (!notation) {
        error_text = "no notation '" + std::string(word) + "'";
        return 2;
    }
    if (running) {
        state::GameSettings s = running->session.settings();
        s.notation = *notation;
        running->session.change_settings(s);
    }
    return 0;
}

// The save as a code, of the game as it is now (as its next save would write it).
EMSCRIPTEN_KEEPALIVE const char* pf_save_code() {
    if (!running) return "";
    running->text = state::save_code(running->session.game().st);
    return running->text.c_str();
}

// A save code in place of the save, taken as pf_import takes a file (the same checks, the
// same restore point, and this game stops once it is stored); refused for a code that is
// mistyped, from a newer game, or holds no save this game could have written.
EMSCRIPTEN_KEEPALIVE int pf_import_code(const char* code) {
    std::string why;
    const std::optional<std::string> text = state::save_from_code(code, why);
    if (!text) {
        error_text = web::import_refused(kCodeSource, why);
        return 1;
    }
    return import_text(kCodeSource, *text);
}

// ---- what the menu shows before it asks -----------------------------------------------------
// The copy a restore or an import would take, beside the game as it is now: two lines, the
// copy's and this game's, each "floor<TAB>potatoes<TAB>rubies" as the top bar writes them. The
// copy passes the keeper's own checks first; one they refuse gives "", with pf_error() saying
// why, worded as the restore or the import would refuse it.

}  // extern "C"

namespace {

const char* compare(const std::optional<std::string>& copy, const std::string& why,
                    const std::function<std::string(const std::string&)>& refused, Refusal refusal) {
    if (!running || !copy) {
        std::cerr << "potatofarm: refused: " << why << '\n';
        error_text = refused(running ? web::refusal_reason(refusal) : kStopped);
        return "";
    }
    const state::Notation notation = running->session.settings().notation;
    running->text = web::summary_of_save(*copy, notation) + '\n' +
                    web::summary_line(running->session.game().st, notation);
    return running->text.c_str();
}

const char* compare_import(const std::string& source, const std::string& text) {
    std::string why;
    Refusal refusal = Refusal::NotASave;
    const std::optional<std::string> copy = save::SaveKeeper::checked_import(text, why, &refusal);
    return compare(
        copy, why, [&](const std::string& r) { return web::import_refused(source, r); }, refusal);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* pf_compare_copy(const char* id) {
    if (!running) {
        error_text = web::restore_refused(id, kStopped);
        return "";
    }
    std::string why;
    Refusal refusal = Refusal::NoSuchCopy;
    const std::optional<std::string> copy = running->store.checked_copy(id, why, &refusal);
    const std::string label = copy_label(id);
    return compare(
        copy, why, [&](const std::string& r) { return web::restore_refused(label, r); }, refusal);
}

EMSCRIPTEN_KEEPALIVE const char* pf_compare_import(const char* name, const char* text, int length) {
    return compare_import(name, std::string(text, static_cast<std::size_t>(length)));
}

EMSCRIPTEN_KEEPALIVE const char* pf_compare_code(const char* code) {
    std::string why;
    const std::optional<std::string> text = state::save_from_code(code, why);
    if (!text) {
        error_text = web::import_refused(kCodeSource, why);
        return "";
    }
    return compare_import(kCodeSource, *text);
}

// The page's settings.ini, as the browser keeps it, read as the window reads its file: what is
// wrong in it is told on the console, and what the page takes of it comes back as JSON:
// {"mute":0,"music_volume":100,"effects_volume":100,"number_notation":"korean",
// "keep_screen_on":0,"menu_sign_shown":0}.
EMSCRIPTEN_KEEPALIVE const char* pf_settings(const char* text) {
    static std::string read;
    const app::Settings s = app::settings_from_text(text, "settings.ini", std::cerr);
    read = "{\"mute\":" + std::to_string(s.mute ? 1 : 0) +
           ",\"music_volume\":" + std::to_string(s.music_volume) +
           ",\"effects_volume\":" + std::to_string(s.effects_volume);
    for (const state::GameSettingKey& k : state::game_setting_keys())
        read += ",\"" + std::string(k.key) + "\":\"" + std::string(k.word(s.game)) + "\"";
    read += ",\"keep_screen_on\":" + std::to_string(s.keep_screen_on ? 1 : 0) +
            ",\"menu_sign_shown\":" + std::to_string(s.menu_sign_shown ? 1 : 0) + "}";
    return read.c_str();
}

// The name a download of this game's recording takes, after the game's clock now.
EMSCRIPTEN_KEEPALIVE const char* pf_recording_name() {
    if (!running) return "";
    running->text = "potatofarm-" + engine::file_stamp(running->clock.now()) + ".replay";
    return running->text.c_str();
}

// ---- watching a recording ------------------------------------------------------------------
// Plays a recording (as --record writes it: `length` bytes of text, read from the file `name`)
// to watch, as the window's --replay does: the player's game is saved first and waits,
// untouched; the recorded game runs on its recorded save in memory, taking its input from the
// recording. Returns the recording's last frame, or -1 when it is refused (pf_error() says
// why, with the line the reader stopped at; the detail goes to the console).
EMSCRIPTEN_KEEPALIVE int pf_start_replay(const char* name, const char* text, int length) {
    const std::string t(text, static_cast<std::size_t>(length));
    if (!running || watching) {
        error_text = web::recording_refused(name, "지금은 기록을 열 수 없습니다");
        return -1;
    }
    if (t.size() > web::kMaxRecordingBytes) {
        error_text = web::recording_refused(name, "게임 기록 파일이 아닙니다 (너무 큽니다)");
        return -1;
    }
    if (t.find('\0') != std::string::npos) {
        error_text = web::recording_refused(name, "게임 기록 파일이 아닙니다");
        return -1;
    }
    app::Recording recording;
    try {
        recording = app::read_recording(t, app::kVersion);
    } catch (const app::RecordingError& e) {
        std::cerr << "potatofarm: " << name << ": line " << e.line << ": " << e.what() << '\n';
        error_text = web::recording_refused(name, e);
        return -1;
    }
    pf_save_now();  // the player's game, saved before it waits
    try {
        watching = std::make_unique<Watch>(std::move(recording));
        watching->session.start();
        play_sounds(watching->session);
    } catch (const std::exception& e) {
        watching.reset();
        std::cerr << "potatofarm: " << name << ": the recording did not play: " << e.what() << '\n';
        error_text = web::recording_refused(name, "기록의 게임이 시작되지 않았습니다");
        return -1;
    }
    return static_cast<int>(watching->replay.recording().last_frame);
}

// Where the watched game went another way than the recorded one (empty while it keeps to it).
EMSCRIPTEN_KEEPALIVE const char* pf_astray() {
    return watching ? watching->replay.astray().c_str() : "";
}

}  // extern "C"
