#pragma once
// The player's settings: "[settings]" in settings.ini in the save folder.
//
//   music_volume, effects_volume   0 to 100 (default 100)
//   mute                           0 or 1: all sound off (M in the window)
//   window_width, window_height    the window's size when not fullscreen
//   window_x, window_y             and its position
//   fullscreen                     0 or 1 (F11 or Alt+Enter in the window)
//   web_address                    the page's address (http:// or https://, no '#'): T in the
//                                  window shows a QR code of it that carries the save's code
//
// The file may hold other keys (time_server, read by the command line's code) and sections;
// writing keeps them as they were.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "native/save_folder.h"

namespace app {

struct Settings {
    int music_volume = 100, effects_volume = 100;
    bool mute = false;
    std::optional<int> window_width, window_height, window_x, window_y;
    bool fullscreen = false;
    std::optional<std::string> web_address;  // read only; the window never writes it
    friend bool operator==(const Settings&, const Settings&) = default;
};

// The settings in `file`, read as every file from outside is; a missing file or key leaves the
// default. A bad value is reported on `err` in one line naming the file, the key and what it
// takes, and passed over.
Settings read_settings(const std::filesystem::path& file, std::ostream& err);

// settings.ini in a save folder.
inline std::filesystem::path settings_file(const native::SaveFolder& folder) {
    return folder.folder() / "settings.ini";
}

// Puts the settings into the folder's settings.ini [settings], keeping everything else in it,
// written the crash-safe way the save is. A file that is there but cannot be read is left
// alone. False with `error` set when it cannot be written.
bool write_settings(native::SaveFolder& folder, const Settings& settings, std::string& error);

}  // namespace app
