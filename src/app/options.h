#pragma once
// The command line of potatofarm, for the window and the headless runner alike.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/series.h"
#include "engine/services.h"
#include "engine/time_client.h"
#include "engine/world.h"

namespace app {

struct Screenshot {
    std::int64_t frame;
    std::filesystem::path file;
};

// One scripted input: a touch release or the back key in the input phase of a frame.
struct ScriptedEvent {
    std::int64_t frame;
    engine::InputEvent event;
};

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::optional<std::int64_t> frames;
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> save_dir;
    std::optional<engine::LocalTime> clock;
    std::optional<std::filesystem::path> input;
    std::optional<std::string> dump;  // a file, or "-" for standard output
    std::optional<std::filesystem::path> sounds;
    std::vector<Screenshot> screenshots;
    bool mute = false;
    bool integer_scale = false;                        // window: whole steps only
    std::optional<std::filesystem::path> frame_log;    // window: when each game frame ran
    std::optional<engine::ServerAddress> time_server;  // from the command line
    bool realtime = false;                             // headless: 60 frames a second of wall time
    bool hold_messages = false;  // headless: a message box stays up until a tap closes it
    std::optional<std::filesystem::path> export_file;  // copy the save out, then exit
    std::optional<std::filesystem::path> import_file;  // install a save, then exit
    std::optional<Policy> autoplay;                    // headless: taps made by a policy
    std::optional<std::filesystem::path> series;
    std::int64_t series_every = kDefaultSeriesEvery;
    std::optional<std::filesystem::path> record;       // the game's recording, written when it ends
    std::optional<std::filesystem::path> replay;       // headless: play a recording again
    std::optional<std::filesystem::path> replay_save;  // the save as the replayed game left it
    bool export_code = false;                          // print the save as a code, then exit
    std::optional<std::string> import_code;            // install the save a code holds, then exit
};

// The time server when neither the command line nor the settings file names one: a large
// public web server that answers any request on port 80 with a Date header.
inline constexpr const char* kDefaultTimeServer = "www.google.com";

// The time server to use: the command line's, else settings.ini's "[settings] time_server"
// in the save folder, else `fallback` (which may be none). A bad value in the file is reported
// on `err` and passed over.
std::optional<engine::ServerAddress> time_server_setting(const Options& o,
                                                         const std::filesystem::path& save_dir,
                                                         std::optional<engine::ServerAddress> fallback,
                                                         std::ostream& err);

// Thrown on a bad command line or input script; what() is the message for the user.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Options parse_options(const std::vector<std::string>& args);
// A program's command line: its options, or nullopt when the program is to end at once with
// `exit_code` (0 after --help, written on `out`; 2 for a bad command line, told on `err` in
// one line).
std::optional<Options> read_command_line(const std::vector<std::string>& args, std::ostream& out,
                                         std::ostream& err, int& exit_code);

// The page's URL query read as its command line: "?seed=3&mute=1" is "--seed 3 --mute". A flag
// is on for 1, true or no value and off for 0 or false; values are percent-decoded. The page
// takes --seed, --clock, --mute and --frames (stop after that frame, for tests); anything else
// is a UsageError naming the parameter.
Options parse_query(std::string_view query);
// Parses an input script: "FRAME tap X Y" or "FRAME back" a line, '#' comments, blank lines.
// Events come back sorted by frame, keeping the file's order within a frame.
std::vector<ScriptedEvent> parse_input_script(const std::string& text);

// The usage text, made from the same option table the parser reads.
std::string usage();

}  // namespace app
