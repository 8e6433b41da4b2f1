#pragma once
// The desktop front end and the offscreen renderer, both drawing a frame's display list
// through the same SDL renderer code.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/display_list.h"
#include "engine/sprites.h"
#include "state/game.h"

namespace sdl {

struct AssetPaths {
    std::filesystem::path pictures;  // NAME.png strips, as the sprite manifest lays them out
    std::filesystem::path sounds;    // NAME.wav cues
    std::filesystem::path font;      // Font1
};

// The assets as built with the program.
AssetPaths built_assets();

struct WindowOptions {
    bool mute = false;
    bool integer_scale = true;  // letterboxed; false lets the picture fill the window smoothly
};

// Opens a 360 x 640 portrait window and runs the game at a fixed 60 frames a second until the
// game asks to end (the back key, Backspace; closing the window counts as the back key).
// Returns 0, or 1 with a message on standard error when the window cannot be opened.
int run_window(state::Game& game, const AssetPaths& assets, const WindowOptions& options);

// Tells of a problem that keeps the game from starting, in a message box on the desktop (a
// game started from a menu has no terminal to read); nothing happens without a display.
void show_start_error(const std::string& message);

// Renders display lists to PNG files without any display.
class OffscreenRenderer {
public:
    // The manifest must outlive the renderer.
    explicit OffscreenRenderer(const AssetPaths& assets,
                               const engine::SpriteManifest& sprites = engine::SpriteManifest::builtin());
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Draws the list onto a fresh 360 x 640 picture (kept for save_png / pixels).
    void render(const engine::DisplayList& list);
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
