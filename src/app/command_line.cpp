/*
 * Turns the words of a command line, or of the page's query, into checked Options, or into a
 * UsageError at the first thing found wrong. The work goes in two passes: CLI11 first sorts the
 * words into plain strings and flags, and the second pass then converts each value, tests its
 * range and tests which options may stand together. The second pass runs in a fixed order, as
 * later tests read fields of the Options that earlier steps have set. The parser and the help text
 * are built from the same table, and the command line and the page differ only in how far the
 * second pass goes.
 */
#include "app/command_line.h"

#include <ostream>
#include <string_view>
#include <tuple>

#include <CLI/CLI.hpp>

#include "app/shown_text.h"
#include "state/game_settings.h"
#include "state/number_text.h"

namespace app {

namespace {

// The words of the command line as they were typed, before they are checked and turned into
// Options. Every option is declared once, in describe(); its help text is the usage text.
struct Words {
    // An unset value means that the option was not given, which is kept apart from one given with
    // an empty value. checked() refuses an empty --save-dir, for instance, but leaves a missing
    // one unset, and the headless runner then takes the default folder.
    std::optional<std::string> frames, seed, save_dir, clock, input, dump, sounds, time_server, export_file,
        import_file, frame_log, notation;
    std::optional<std::string> record, replay, replay_save, import_code;
    bool export_code = false;
    std::optional<std::string> autoplay, series, series_every;
    std::vector<std::string> screenshots;
    bool headless = false, mute = false, integer_scale = false, realtime = false, hold_messages = false;
    bool version = false;
};

// These texts are both the headings in the help and the keys that first_given() compares. An
// option belongs to a group only through its ->group() call in describe(); one without that call,
// such as --seed, is not tied to either way of running.
constexpr const char* kHeadlessGroup = "Headless runner (with --headless)";
constexpr const char* kWindowGroup = "Window (without --headless)";

// The first option of a group that was given ("" for none): the options of the headless group
// make sense only without a window, those of the window group only with one.
std::string first_given(const CLI::App& cli, std::string_view group) {
    // Asks the parser and not Words, so an option newly added to a group in describe() falls under
    // the group's rule with no change here. Flags count as well as options with a value.
    for (const CLI::Option* opt : cli.get_options()) {
        if (opt->get_group() == group && opt->count() > 0) return opt->get_name();
    }
    return {};
}

// Printed by CLI11 below the options, as the footer of the help. It is plain text with no tie to
// the code that handles the keys or settings.ini, so a change there has to be made here by hand.
constexpr const char* kKeys =
    "Keys in the window:\n"
    "  click or tap       the game's touch\n"
    "  Backspace          the back key: saves and ends the game (so does closing the window)\n"
    "  F11, Alt+Enter     fullscreen on or off\n"
    "  F12                save a picture of the window to screenshots/ in the save folder\n"
    "  F9                 save the recording so far to recordings/ in the save folder\n"
    "  T                  show the save's code (a QR code of web_address#import=CODE)\n"
    "  M                  all sound off or on\n"
    "  F1, ?              a panel of these keys over the game\n"
    "Watching a --replay in the window: space pauses, Right steps a frame, + and - change\n"
    "the speed, Backspace ends.\n"
    "\n"
    "settings.ini in the save folder, section [settings]:\n"
    "  music_volume, effects_volume   0 to 100 (default 100)\n"
    "  mute, fullscreen               0 or 1, remembered from the last run\n"
    "  window_width, window_height, window_x, window_y   remembered from the last run\n"
    "  time_server                    HOST or HOST:PORT, as --time-server\n"
    "  number_notation                korean (default) or scientific, as --notation\n"
    "  web_address                    the page's address, for T's QR code\n";

// Binds every option to a field of `w` by reference: parsing writes straight into it. `w` must
// therefore stay alive and in place for as long as `cli` is parsed.
void describe(CLI::App& cli, Words& w) {
    // Options take over these defaults at the moment they are added, so this has to come before
    // the first add_option.
    cli.option_defaults()->always_capture_default(false);
    cli.footer(kKeys);
    cli.set_help_flag("-h,--help", "this text");
    cli.add_flag("--version", w.version, "the version and the git revision it was built from");
    cli.allow_extras();  // reported by us, with the word that was not understood
    cli.add_option("--save-dir", w.save_dir, "where save.ini lives (default: the user's data folder)")
        ->option_text("DIR");
    cli.add_option("--seed", w.seed, "seed the random generator (default: the clock)")->option_text("N");
    cli.add_flag("--mute", w.mute,
                 "no sound this run (the sound device is not opened; M has nothing to unmute)");
    cli.add_option("--notation", w.notation,
                   "how amounts are shown, over settings.ini's number_notation: korean, in units of 만, 억, "
                   "조 ... (the default), or scientific, 1.23e20 from 10^9 on")
        ->option_text("korean|scientific");
    cli.add_flag("--integer-scale", w.integer_scale,
                 "scale the screen by whole steps only, with bars around it (default: fill the window, "
                 "keeping the shape)")
        ->group(kWindowGroup);
    cli.add_option("--frame-log", w.frame_log,
                   "when the window closes, write one line per game frame: 'FRAME MS DELTA_MS SHOWN'")
        ->option_text("FILE")
        ->group(kWindowGroup);
    cli.add_option("--time-server", w.time_server,
                   "the web server whose Date header checks the clock (port 80 unless given; default: "
                   "settings.ini, else www.google.com; a headless run asks no server unless one is set)")
        ->option_text("HOST[:PORT]");
    cli.add_option("--export", w.export_file,
                   "write a checked copy of the save to FILE and exit (no game may run on the folder)")
        ->option_text("FILE");
    cli.add_option("--import", w.import_file,
                   "check FILE, keep the current save as a restore point, install FILE as the save and "
                   "exit (no game may run on the folder)")
        ->option_text("FILE");
    cli.add_option("--record", w.record, "when the game ends, write its recording to FILE (see --replay)")
        ->option_text("FILE");
    cli.add_flag("--export-code", w.export_code,
                 "print the save as a short code to type or paste elsewhere, and exit");
    cli.add_option("--import-code", w.import_code,
                   "check the save a code holds, keep the current save as a restore point, install it "
                   "and exit")
        ->option_text("CODE");
    cli.add_flag("--headless", w.headless, "run without a window, as fast as the machine allows");
    cli.add_option("--frames", w.frames,
                   "run frames 1 to N (required with --headless, but for --replay: at most N of its frames)")
        ->option_text("N")
        ->group(kHeadlessGroup);
    cli.add_option("--clock", w.clock, "the device clock at start-up")
        ->option_text("YYYY-MM-DDTHH:MM:SS")
        ->group(kHeadlessGroup);
    cli.add_option("--input", w.input, "scripted input: 'FRAME tap X Y' or 'FRAME back' a line")
        ->option_text("FILE")
        ->group(kHeadlessGroup);
    cli.add_option("--dump", w.dump, "write the game state after the last frame ('-': standard output)")
        ->option_text("FILE|-")
        ->group(kHeadlessGroup);
    cli.add_option("--sounds", w.sounds,
                   "log every sound command as 'FRAME play|loop|stop CUE' ('-': standard output)")
        ->option_text("FILE")
        ->group(kHeadlessGroup);
    // Bound to a vector, and TakeAll is the policy set last and so the one that holds: each use
    // adds its value to those before it. The values stay raw text until screenshot() takes them
    // apart.
    cli.add_option("--screenshot", w.screenshots, "save that frame (from 1 up) as a picture (repeatable)")
        ->option_text("FRAME:FILE.png")
        ->take_last()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->group(kHeadlessGroup);
    cli.add_flag("--realtime", w.realtime, "run at 60 frames a second of wall time")->group(kHeadlessGroup);
    cli.add_flag("--hold-messages", w.hold_messages, "keep a message box up until a scripted tap closes it")
        ->group(kHeadlessGroup);
    cli.add_option("--autoplay", w.autoplay,
                   std::string("play by the taps of a policy: ") + kPolicyNames +
                       " (with --input, a frame with a scripted event gets no autoplayer tap)")
        ->option_text("POLICY")
        ->group(kHeadlessGroup);
    cli.add_option("--series", w.series, "write a CSV row of progress every --series-every frames")
        ->option_text("FILE")
        ->group(kHeadlessGroup);
    cli.add_option("--series-every", w.series_every,
                   "frames between two rows of --series (default " + std::to_string(kDefaultSeriesEvery) +
                       ", a minute)")
        ->option_text("N")
        ->group(kHeadlessGroup);
    cli.add_option("--replay", w.replay,
                   "play a recording again (its frames, taps, clock and save; the save folder is not "
                   "touched), headless or in the window to watch")
        ->option_text("FILE");
    cli.add_option("--replay-save", w.replay_save,
                   "with --replay: write the save as the replayed game left it (kept in memory till then)")
        ->option_text("FILE")
        ->group(kHeadlessGroup);
}

// "--frames: 1 required TEXT missing" and the like, in the game's words.
std::string usage_error_text(const CLI::ParseError& e, const CLI::App& cli) {
    // CLI11 begins the text of an ArgumentMismatch with the option's name and a colon, and only
    // that name is kept. The option's count then tells the two cases apart: "--seed 1 --seed 2"
    // has a count of 2 and was repeated, while a lone "--seed" is short of its value. Errors of
    // other kinds keep CLI11's own words.
    const std::string what = e.what();
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        const auto colon = what.find(':');
        if (colon != std::string::npos) {
            const std::string name = what.substr(0, colon);
            for (const CLI::Option* opt : cli.get_options()) {
                if (opt->get_name() == name && opt->count() > 1)
                    return "option " + name + " is given more than once (give it once)";
            }
            return "option " + name + " needs a value";
        }
    }
    return what;
}

// Says for whom checked() works. For Page it returns before the recording, transfer-by-code and
// window or headless rules; for CommandLine it goes through them all.
enum class Runner { CommandLine, Page };

// One --screenshot FRAME:FILE.png. Frame 0 is start-up, before anything is drawn, and a frame
// after the last one run is never reached: both are refused rather than written never.
Screenshot screenshot(const std::string& v, std::optional<std::int64_t> last_frame) {
    // Splits at the first colon, so the file's name may hold more of them: "120:a:b.png" is frame
    // 120 and file "a:b.png". A missing colon, a frame that is not a whole number, a negative
    // frame and an empty file name all get the same message.
    const auto colon = v.find(':');
    std::int64_t frame = 0;
    if (colon == std::string::npos || !state::read_whole(std::string_view(v).substr(0, colon), frame) ||
        frame < 0 || colon + 1 >= v.size()) {
        throw UsageError("--screenshot", "--screenshot takes FRAME:FILE.png, not '" + shown(v) + "'");
    }
    if (frame == 0) {
        throw UsageError(
            "--screenshot",
            "--screenshot takes a frame from 1 up (frame 0 is start-up, not drawn), not '" + shown(v) + "'");
    }
    // With --frames 600, frame 600 is accepted and 601 refused. A replay may come without
    // --frames, and then there is no limit to test against here; run_headless() reports at the end
    // the pictures whose frame never came.
    if (last_frame && frame > *last_frame) {
        throw UsageError("--screenshot", "--screenshot " + shown(v) + " is after the last frame (--frames " +
                                             std::to_string(*last_frame) + "): it would never be written");
    }
    return {frame, v.substr(colon + 1)};
}

// --record, --replay, --export-code and --import-code, set on `o`; what is wrong, or empty.
std::string check_recording_words(const Words& w, Options& o) {
    // The first row spells out std::tuple and so gives the list its element type; the braced rows
    // after it convert to that type. Each row holds pointers, so that the loop can write through
    // `out` into `o`.
    for (const auto& [word, given, out] : {std::tuple{"--record", &w.record, &o.record},
                                           {"--replay", &w.replay, &o.replay},
                                           {"--replay-save", &w.replay_save, &o.replay_save}}) {
        if (!*given) continue;
        if ((*given)->empty()) return std::string(word) + " needs a file";
        *out = **given;
    }
    // Tested on `o`, so it has to follow the loop above, which fills in replay and replay_save.
    if (o.replay_save && !o.replay) return "--replay-save needs --replay FILE";
    if (o.replay && !o.headless && o.record) return "--record goes with --replay only with --headless";
    // --frames and --seed differ here: a recording has its own seed, so --seed is refused, but
    // --frames is not in the list because it may cut a replay short.
    if (o.replay) {
        // The recording says all of these.
        for (const auto& [word, given] : {std::pair{"--seed", w.seed.has_value()},
                                          {"--clock", w.clock.has_value()},
                                          {"--input", w.input.has_value()},
                                          {"--autoplay", w.autoplay.has_value()},
                                          {"--time-server", w.time_server.has_value()},
                                          {"--notation", w.notation.has_value()},
                                          {"--hold-messages", w.hold_messages},
                                          {"--save-dir", w.save_dir.has_value()}}) {
            if (given) return std::string(word) + " does not go with --replay: the recording has its own";
        }
    }
    o.export_code = w.export_code;
    if (w.import_code) {
        if (w.import_code->empty()) return "--import-code needs a code";
        o.import_code = *w.import_code;
    }
    // Counts on checked() having set export_file and import_file before the call. "--export a.ini
    // --export-code" counts 2 and is refused; one alone counts 1 and passes.
    const int transfers =
        (o.export_file ? 1 : 0) + (o.import_file ? 1 : 0) + (o.export_code ? 1 : 0) + (o.import_code ? 1 : 0);
    if (transfers > 1) return "--export, --import, --export-code and --import-code go one at a time";
    // Only the two code options are looked at, because checked() has already refused --export and
    // --import with --headless.
    if (transfers == 1 && w.headless) {
        if (o.export_code) return "--export-code does not go with --headless";
        if (o.import_code) return "--import-code does not go with --headless";
    }
    return {};
}

// Throws at the first fault, so a command line with several mistakes is told of one at a time.
// Nothing half-checked gets out, as `o` is returned only after the tests for its runner have
// passed.
Options checked(const Words& w, const CLI::App& cli, Runner runner) {
    Options o;
    o.headless = w.headless;
    o.mute = w.mute;
    o.integer_scale = w.integer_scale;
    o.version = w.version;
    if (w.frame_log) {
        if (w.frame_log->empty()) throw UsageError("--frame-log needs a file");
        o.frame_log = *w.frame_log;
    }
    o.realtime = w.realtime;
    o.hold_messages = w.hold_messages;
    if (w.time_server) {
        // An address that cannot be read comes back as nullopt, so a given but bad value is told
        // from a missing one by the test on w.time_server around this.
        o.time_server = engine::parse_server_address(*w.time_server);
        if (!o.time_server) {
            throw UsageError(
                "--time-server",
                "--time-server takes HOST or HOST:PORT (letters, digits, '.', '-', '_'; port 1 to "
                "65535), not '" +
                    shown(*w.time_server) + "'");
        }
    }
    if (w.notation) {
        o.notation = state::read_notation(*w.notation);
        if (!o.notation)
            throw UsageError("--notation",
                             "--notation takes korean or scientific, not '" + shown(*w.notation) + "'");
    }
    if (w.frames) {
        std::int64_t n = 0;
        // Zero is allowed: a headless run then does its start-up, writes its outputs and draws no
        // frame. The number is signed, hence the separate test for values below 0.
        if (!state::read_whole(*w.frames, n) || n < 0)
            throw UsageError("--frames",
                             "--frames takes a whole number of frames, not '" + shown(*w.frames) + "'");
        o.frames = n;
    }
    if (w.seed) {
        // Unsigned and 64 bits wide, unlike the frame count, so that a seed may use the whole
        // range of the generator's seed type.
        std::uint64_t n = 0;
        if (!state::read_whole(*w.seed, n))
            throw UsageError("--seed", "--seed takes a whole number, not '" + shown(*w.seed) + "'");
        o.seed = n;
    }
    if (w.save_dir) {
        if (w.save_dir->empty()) throw UsageError("--save-dir needs a folder");
        o.save_dir = *w.save_dir;
    }
    if (w.clock) {
        o.clock = engine::parse_local_time(*w.clock);
        if (!o.clock)
            throw UsageError("--clock", "--clock takes YYYY-MM-DDTHH:MM:SS, not '" + shown(*w.clock) + "'");
    }
    if (w.input) o.input = *w.input;
    // Kept as a string and not a path, because "-" stands for standard output.
    o.dump = w.dump;
    if (w.sounds) o.sounds = *w.sounds;
    // Has to come after --frames is read: screenshot() measures each frame against o.frames, and
    // an unset one would let pictures after the last frame through.
    for (const auto& v : w.screenshots) o.screenshots.push_back(screenshot(v, o.frames));
    if (w.autoplay) {
        o.autoplay = parse_policy(*w.autoplay);
        if (!o.autoplay) {
            throw UsageError(std::string("--autoplay takes ") + kPolicyNames + ", not '" +
                             shown(*w.autoplay) + "'");
        }
    }
    if (w.series) {
        if (w.series->empty()) throw UsageError("--series needs a file");
        o.series = *w.series;
    }
    if (w.series_every) {
        // Reads straight into o.series_every, which keeps its default when the option is absent. A
        // value such as 0 may already be stored when the test fails, but the throw discards `o`
        // with it.
        if (!state::read_whole(*w.series_every, o.series_every) || o.series_every < 1) {
            throw UsageError("--series-every takes a whole number of frames from 1 up, not '" +
                             shown(*w.series_every) + "'");
        }
        if (!w.series) throw UsageError("--series-every needs --series FILE");
    }
    // `given` points at the words and `out` at the field of `o`. These two fields must be filled
    // before check_recording_words(), which counts them among the transfers.
    for (const auto& [word, given, out] : {std::tuple{"--export", &w.export_file, &o.export_file},
                                           {"--import", &w.import_file, &o.import_file}}) {
        if (!*given) continue;
        if ((*given)->empty()) throw UsageError(std::string(word) + " needs a file");
        if (w.headless) throw UsageError(std::string(word) + " does not go with --headless");
        *out = **given;
    }
    if (o.export_file && o.import_file) throw UsageError("--export and --import go one at a time");
    // The page's checks end here, so --record, --replay and the code options are not carried over
    // into its Options, and no option is held to the window or headless group.
    if (runner == Runner::Page) return o;
    if (auto why = check_recording_words(w, o); !why.empty()) throw UsageError(why);
    // o.replay was set by check_recording_words() just above, so the order matters. A replay needs
    // no --frames because it ends with its recording; any other headless run would have no end.
    if (o.headless && !o.frames && !o.replay) throw UsageError("--headless needs --frames N");
    // "--dump - --frames 10" without --headless is refused here, with one of the two options
    // named; "--headless --frames 10 --integer-scale" is refused by the other branch.
    if (!o.headless) {
        if (auto opt = first_given(cli, kHeadlessGroup); !opt.empty())
            throw UsageError(opt + " works only with --headless");
    } else {
        if (auto opt = first_given(cli, kWindowGroup); !opt.empty())
            throw UsageError(opt + " works only in the window, not with --headless");
    }
    return o;
}

// False when the words asked for the help text.
bool read_words(const std::vector<std::string>& args, CLI::App& cli) {
    // CLI11 takes a vector of words last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // CallForHelp is itself a kind of ParseError, so its handler has to stand first; the other way
    // round, --help would be reported as a bad command line.
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return false;
    } catch (const CLI::ParseError& e) {
        throw UsageError(usage_error_text(e, cli));
    }
    // allow_extras() in describe() makes CLI11 collect the words it does not know instead of
    // throwing. Only the first is named: for "--frmes 100" that is '--frmes', not the 100 left
    // over after it.
    if (auto extras = cli.remaining(); !extras.empty()) {
        throw UsageError("unknown option '" + shown(extras.front()) + "'");
    }
    return true;
}

}  // namespace

// Nothing is parsed here; the Words are needed only because describe() binds the options to them.
std::string usage() {
    Words w;
    CLI::App cli("potatofarm: the game in a window, or the headless runner with --headless.", "potatofarm");
    describe(cli, w);
    return cli.help();
}

// When help is asked for, only `help` is set and checked() is skipped, so "--help --frames x"
// shows the help and does not complain about the x.
Options parse_options(const std::vector<std::string>& args) {
    Words w;
    CLI::App cli("potatofarm", "potatofarm");
    describe(cli, w);
    if (!read_words(args, cli)) {
        Options o;
        o.help = true;
        return o;
    }
    return checked(w, cli, Runner::CommandLine);
}

// Writes `exit_code` only when it returns nullopt; with options returned, the caller's value is
// left as it was. Only UsageError is caught, and any other exception goes on to the caller.
std::optional<Options> read_command_line(const std::vector<std::string>& args, std::ostream& out,
                                         std::ostream& err, int& exit_code) {
    try {
        Options o = parse_options(args);
        if (!o.help) return o;
        out << usage();
        exit_code = 0;
    } catch (const UsageError& e) {
        err << "potatofarm: " << e.what() << " (see potatofarm --help)\n";
        exit_code = 2;
    }
    return std::nullopt;
}

// Takes the same path as parse_options() but for Runner::Page. Words of the headless group, such
// as --clock, therefore pass without --headless, though their values are still checked.
Options parse_page_words(const std::vector<std::string>& args) {
    Words w;
    CLI::App cli("potatofarm", "potatofarm");
    describe(cli, w);
    read_words(args, cli);
    return checked(w, cli, Runner::Page);
}

}  // namespace app
