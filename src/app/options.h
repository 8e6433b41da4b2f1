#pragma once
// What a run of potatofarm was asked to do, as read from its command line (app/command_line.h)
// or the page's URL query (app/page_query.h).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay.h"
#include "app/series.h"
#include "engine/services.h"
#include "engine/time_client.h"
#include "state/number_text.h"

namespace app {

struct Screenshot {
    std::int64_t frame;
    std::filesystem::path file;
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
    std::optional<state::Notation> notation;           // over settings.ini's number_notation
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

// Thrown on a bad command line, query or input script; what() is the message for the user.
// `option()` names the option whose value was refused ("--seed"), empty when none was.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
    UsageError(std::string option, const std::string& message)
        : std::runtime_error(message), option_(std::move(option)) {}
    const std::string& option() const { return option_; }

private:
    std::string option_;
};

}  // namespace app
