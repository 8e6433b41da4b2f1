#pragma once
// The player's settings: "[settings]" in settings.ini in the save folder.
//
//   music_volume, effects_volume   0 to 100 (default 100)
//   mute                           0 or 1: all sound off (M in the window)
//   window_width, window_height    the window's size when not fullscreen
//   window_x, window_y             and its position
//   fullscreen                     0 or 1 (F11 or Alt+Enter in the window)
//
// The file may hold other keys (time_server, read by the command line's code) and sections;
// writing keeps them as they were.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace app {

struct Settings {
    int music_volume = 100, effects_volume = 100;
    bool mute = false;
    std::optional<int> window_width, window_height, window_x, window_y;
    bool fullscreen = false;
    friend bool operator==(const Settings&, const Settings&) = default;
};

// The settings in `file`; a missing file or key leaves the default. A bad value is reported on
// `err` in one line naming the file, the key and what it takes, and passed over.
Settings read_settings(const std::filesystem::path& file, std::ostream& err);

// Puts the settings into the file's [settings], keeping everything else in it. Written
// crash-safe: a temporary file beside it, flushed to disk, renamed over it. A file that is
// there but cannot be read is left alone. False with `error` set when it cannot be written.
bool write_settings(const std::filesystem::path& file, const Settings& settings, std::string& error);

}  // namespace app
