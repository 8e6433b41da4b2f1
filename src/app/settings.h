#pragma once
// The player's settings: "[settings]" in settings.ini in the save folder, read in one place.
//
//   music_volume, effects_volume   0 to 100 (default 100)
//   mute                           0 or 1: all sound off (M in the window)
//   window_width, window_height    the window's size when not fullscreen
//   window_x, window_y             and its position
//   fullscreen                     0 or 1 (F11 or Alt+Enter in the window)
//   time_server                    HOST or HOST:PORT, as --time-server
//   web_address                    the page's address (http:// or https://, no '#'): T in the
//                                  window shows a QR code of it that carries the save's code
//   number_notation                korean (the default) or scientific: how the game shows amounts
//   keep_screen_on                 0 or 1, the page's: the phone's screen stays on while the
//                                  game is shown
//   menu_sign_shown                0 or 1, the page's: the sign that points to its menu has
//                                  been shown, once
//
// The window writes back what the player left (mute, fullscreen, its size and place); the
// file may hold other keys, sections and comments, and writing keeps them as they were.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/options.h"
#include "engine/time_client.h"
#include "native/save_folder.h"
#include "state/game_settings.h"

namespace app {

struct Settings {
    int music_volume = 100, effects_volume = 100;
    bool mute = false;
    std::optional<int> window_width, window_height, window_x, window_y;
    bool fullscreen = false;
    std::optional<engine::ServerAddress> time_server;  // read only, as web_address: the window writes neither
    std::optional<std::string> web_address;
    state::GameSettings game;  // the settings the game itself reads; read only, as time_server
    bool keep_screen_on = false, menu_sign_shown = false;  // the page's alone: the window keeps them as read
    friend bool operator==(const Settings&, const Settings&) = default;
};

// The settings in `file`, read as every file from outside is; a missing file or key leaves the
// default. Told on `err`, each once, in one line naming the file: a file that cannot be read
// (the defaults are used), the lines that are not settings (binary bytes, UTF-16, no '='),
// and a bad value (the key, what it takes, and what it was; passed over).
// With `text`, the file as read goes there too (empty when it is missing or cannot be read),
// for a recording.
[[nodiscard]] Settings read_settings(const std::filesystem::path& file, std::ostream& err,
                                     std::string* text = nullptr);

// The same, from the file's text already read; `name` names it in what is told (the page keeps
// its settings.ini in the browser's storage).
[[nodiscard]] Settings settings_from_text(std::string_view text, const std::string& name, std::ostream& err);

// settings.ini in a save folder.
inline std::filesystem::path settings_file(const std::filesystem::path& save_folder) {
    return save_folder / "settings.ini";
}
inline std::filesystem::path settings_file(const native::SaveFolder& folder) {
    return settings_file(folder.folder());
}

// The time server when neither the command line nor the settings file names one: a large
// public web server that answers any request on port 80 with a Date header.
inline constexpr const char* kDefaultTimeServer = "www.google.com";

// The time server to use: the command line's, else the settings', else `fallback` (which may
// be none).
[[nodiscard]] std::optional<engine::ServerAddress> time_server_setting(
    const Options& o, const Settings& settings, std::optional<engine::ServerAddress> fallback);

// The settings the game reads: the command line's over the settings file's.
[[nodiscard]] state::GameSettings game_settings(const Options& o, const Settings& settings);

// Puts the window's settings into the folder's settings.ini [settings], each key where it
// stands (new keys at the end of the section), keeping every other line, comments included,
// written the crash-safe way the save is. A file that is there but cannot be read, or that
// holds lines that are not text, is left alone. False with `error` set when it is not written.
[[nodiscard]] bool write_settings(native::SaveFolder& folder, const Settings& settings, std::string& error);

}  // namespace app
