/*
 * Turns command-line words into Options, chooses the time server and reads input scripts into
 * events. parse_options walks the words once, checking values as they come, and tests the rules
 * between options only after the last word. time_server_setting then works from those options and
 * the save folder's settings.ini. Bad options and script lines end in a UsageError, while a bad
 * address in settings.ini is only reported and replaced by the fallback.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "state/ini.h"

namespace app {

const char* const kUsage =
    "usage: potatofarm [options]\n"
    "  --save-dir DIR        where save.ini lives (default: the user's data folder)\n"
    "  --seed N              seed the random generator (default: the clock)\n"
    "  --mute                no sound\n"
    "  --smooth-scale        fill the window instead of whole-number scaling\n"
    "  --time-server HOST[:PORT]  the web server whose Date header checks the clock\n"
    "                        (port 80 unless given; default: settings.ini, else www.google.com;\n"
    "                        a headless run asks no server unless one is set)\n"
    "  --headless            run without a window:\n"
    "    --frames N            run frames 1 to N (required)\n"
    "    --clock YYYY-MM-DDTHH:MM:SS  the device clock at start-up\n"
    "    --input FILE          scripted input: 'FRAME tap X Y' or 'FRAME back' a line\n"
    "    --dump FILE|-         write the game state after the last frame\n"
    "    --sounds FILE         log every sound command as 'FRAME play|loop|stop CUE'\n"
    "    --screenshot FRAME:FILE.png   save that frame as a picture (repeatable)\n"
    "    --realtime            run at 60 frames a second of wall time\n"
    "    --hold-messages       keep a message box up until a scripted tap closes it\n"
    "  --help                this text\n";

namespace {

// The number must fill the whole text: "12x" stops before the x and fails, as do "", " 12", "+12"
// and a value too large for T. With an unsigned T, "-1" fails too.
template <class T>
bool parse_whole(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size() && !s.empty();
}

// Text from outside shown back in a message: control and other odd bytes become '?'.
std::string printable(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c < 0x20 || c == 0x7f) c = '?';
    }
    return out;
}

// from_chars also reads "inf" and "nan", which isfinite turns away, so a tap has real coordinates.
// After a false return, out may already have been changed.
bool parse_real(std::string_view s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size() && !s.empty() && std::isfinite(out);
}

}  // namespace

Options parse_options(const std::vector<std::string>& args) {
    Options o;
    std::size_t i = 0;
    // Takes the next word as the option's value and moves i onto it, so the loop's own step goes
    // past both. The word is taken whatever it looks like: "--dump --mute" dumps to a file named
    // "--mute" and leaves the sound on. The returned reference points into args.
    auto value = [&](const std::string& opt) -> const std::string& {
        if (i + 1 >= args.size()) throw UsageError("option " + opt + " needs a value");
        return args[++i];
    };
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--smooth-scale") {
            o.smooth_scale = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--hold-messages") {
            o.hold_messages = true;
        } else if (a == "--time-server") {
            const auto& v = value(a);
            o.time_server = engine::parse_server_address(v);
            if (!o.time_server) {
                throw UsageError(
                    "--time-server takes HOST or HOST:PORT (letters, digits, '.', '-', '_'; port 1 to "
                    "65535), not '" +
                    printable(v) + "'");
            }
        } else if (a == "--frames") {
            std::int64_t n = 0;
            const auto& v = value(a);
            // Zero is accepted here, unlike the frame of a screenshot or a scripted event, which
            // starts at 1.
            if (!parse_whole(v, n) || n < 0)
                throw UsageError("--frames takes a whole number of frames, not '" + v + "'");
            o.frames = n;
        } else if (a == "--seed") {
            std::uint64_t n = 0;
            const auto& v = value(a);
            // The type is unsigned and 64 bits wide, so a negative seed is refused rather than
            // wrapped round to a large one.
            if (!parse_whole(v, n)) throw UsageError("--seed takes a whole number, not '" + v + "'");
            o.seed = n;
        } else if (a == "--save-dir") {
            const auto& v = value(a);
            if (v.empty()) throw UsageError("--save-dir needs a folder");
            o.save_dir = v;
        } else if (a == "--clock") {
            const auto& v = value(a);
            o.clock = engine::parse_local_time(v);
            if (!o.clock) throw UsageError("--clock takes YYYY-MM-DDTHH:MM:SS, not '" + v + "'");
        } else if (a == "--input") {
            o.input = value(a);
        } else if (a == "--dump") {
            o.dump = value(a);
        } else if (a == "--sounds") {
            o.sounds = value(a);
        } else if (a == "--screenshot") {
            const auto& v = value(a);
            // The first colon divides the value, so later ones belong to the file name:
            // "60:C:/a.png" is frame 60 and file "C:/a.png". "60:" is refused for its missing
            // file.
            auto colon = v.find(':');
            std::int64_t frame = 0;
            if (colon == std::string::npos || !parse_whole(std::string_view(v).substr(0, colon), frame) ||
                frame < 1 || colon + 1 >= v.size()) {
                throw UsageError("--screenshot takes FRAME:FILE.png, not '" + v + "'");
            }
            // Appended rather than replaced, since the option may be repeated; for options with a
            // single value, the last one given counts.
            o.screenshots.push_back({frame, v.substr(colon + 1)});
        } else {
            throw UsageError("unknown option '" + a + "'");
        }
    }
    // Checked after the loop, so --frames may come before or after --headless.
    if (o.headless && !o.frames) throw UsageError("--headless needs --frames N");
    if (!o.headless) {
        // Searches the words as typed, so flags and options with values are caught by one test.
        // When several are present, the message names the first in this list, not the first on the
        // command line.
        for (const char* opt : {"--frames", "--clock", "--input", "--dump", "--sounds", "--screenshot",
                                "--realtime", "--hold-messages"}) {
            if (std::find(args.begin(), args.end(), opt) != args.end()) {
                throw UsageError(std::string(opt) + " works only with --headless");
            }
        }
    }
    return o;
}

// The command line comes first, then settings.ini in save_dir, then the fallback. A file that
// cannot be opened or lacks the key gives the fallback silently; a value that does not parse gives
// it with a message on err. The result is empty only when the fallback is needed and is itself
// empty.
std::optional<engine::ServerAddress> time_server_setting(const Options& o,
                                                         const std::filesystem::path& save_dir,
                                                         std::optional<engine::ServerAddress> fallback,
                                                         std::ostream& err) {
    if (o.time_server) return o.time_server;
    auto file = save_dir / "settings.ini";
    std::ifstream in(file, std::ios::binary);
    if (!in) return fallback;
    std::ostringstream text;
    text << in.rdbuf();
    auto value = state::IniDocument::parse(text.str()).get("settings", "time_server");
    if (!value) return fallback;
    if (auto address = engine::parse_server_address(*value)) return address;
    err << "potatofarm: " << file.string() << ": time_server takes HOST or HOST:PORT, not '"
        << printable(*value) << "'; using the default\n";
    return fallback;
}

std::vector<ScriptedEvent> parse_input_script(const std::string& text) {
    std::vector<ScriptedEvent> events;
    std::istringstream in(text);
    std::string line;
    int line_no = 0;
    while (std::getline(in, line)) {
        ++line_no;
        // getline removes only the '\n', so a file with CRLF line ends leaves a '\r' here. The
        // word split would pass over it, but the error message quotes the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty() || w[0][0] == '#') continue;
        auto bad = [&] {
            return UsageError("input line " + std::to_string(line_no) + " does not parse: '" + line +
                              "' (expected 'FRAME tap X Y' or 'FRAME back')");
        };
        std::int64_t frame = 0;
        if (!parse_whole(w[0], frame) || frame < 1) throw bad();
        if (w.size() == 2 && w[1] == "back") {
            events.push_back({frame, engine::InputEvent::key_press(engine::kBackKey)});
        } else if (w.size() == 4 && w[1] == "tap") {
            double x = 0, y = 0;
            if (!parse_real(w[2], x) || !parse_real(w[3], y)) throw bad();
            events.push_back({frame, engine::InputEvent::release(x, y)});
        } else {
            throw bad();
        }
    }
    // Sorted by frame alone and stably, so a tap and a back press on one frame keep the order in
    // which the script lists them.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    return events;
}

}  // namespace app
