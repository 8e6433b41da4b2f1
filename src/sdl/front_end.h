#pragma once
// The desktop front end and the offscreen renderer, both drawing a frame's display list
// through the same SDL renderer code.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display_list.h"
#include "engine/running_game.h"
#include "engine/sprites.h"

namespace sdl {

struct AssetPaths {
    std::filesystem::path pictures;  // NAME.png strips, as the sprite manifest lays them out
    std::filesystem::path sounds;    // NAME.wav cues
    std::filesystem::path font;      // Font1
    std::filesystem::path icon;      // the window's icon; may be empty
};

// The assets as built with the program.
AssetPaths built_assets();

// Where the window was, in screen pixels, when it was not fullscreen.
struct WindowPlace {
    int w = 0, h = 0;
    std::optional<int> x, y;  // none: centred
};

struct WindowOptions {
    bool mute = false;           // no sound at all this run: the device is not even opened
    bool integer_scale = false;  // whole steps only, letterboxed; otherwise the screen fills the window
    std::filesystem::path screenshots;               // where F12 saves pictures
    std::optional<std::filesystem::path> frame_log;  // written at the end: one line per game frame
    // The player's settings: read at start, and what the player left them at on return.
    bool muted = false;  // M
    int music_volume = 100, effects_volume = 100;
    std::optional<WindowPlace> place;
    bool fullscreen = false;
    // F9: the recording so far, to a file.
    std::function<std::string()> on_save_recording;  // gives the name of the file it goes to
    // T: what to show over the game (the save's code); a tap or T again takes it away.
    std::function<engine::DisplayList()> code_card;
    // Watching a recording (the game takes its input from it, not from the player): the keys
    // of watch_command() pace it, and once it has ended its last picture stays until Backspace.
    bool watching = false;
    // The first start on this machine: a sign says once where the keys are told (F1).
    bool first_start = false;
};

// Opens a portrait window and runs the game at a fixed 60 frames a second until the game asks
// to end (the back key, Backspace; closing the window counts as the back key). The window
// starts where `place` says, else as large as the display allows. While it cannot be seen the
// game runs on and nothing is drawn. Returns 0, or 1 with a message on standard error when the
// window cannot be opened. The host ends the game afterwards (its saves flushed).
int run_window(engine::RunningGame& game, const AssetPaths& assets, WindowOptions& options);

// Tells of a problem that keeps the game from starting, in a message box on the desktop (a
// game started from a menu has no terminal to read); nothing happens without a display.
void show_start_error(const std::string& message);

// Renders display lists to PNG files without any display.
class OffscreenRenderer {
public:
    // The manifest must outlive the renderer. `scale` is pixels per logical pixel, as in a
    // window that size.
    explicit OffscreenRenderer(const AssetPaths& assets,
                               const engine::SpriteManifest& sprites = engine::SpriteManifest::builtin(),
                               float scale = 1);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Draws the list onto a fresh 360 x 640 picture at the scale (kept for save_png / pixels).
    // Successive lists are drawn only where they differ.
    void render(const engine::DisplayList& list);
    // Draws the whole list from black, whatever was drawn before.
    void render_whole(const engine::DisplayList& list);
    // Writes the last rendered picture; false with `error` set when it cannot.
    bool save_png(const std::filesystem::path& file, std::string& error) const;
    // The colour at (x, y) of the last picture as 0xAARRGGBB; 0 outside it.
    std::uint32_t pixel(int x, int y) const;
    // Empty, or why pictures come out wrong: no font (the text is missing) or nothing drawn.
    std::string problem() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sdl
