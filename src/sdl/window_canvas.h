#pragma once
// The game's screen at the window's own pixels, kept from one frame to the next in a texture:
// a frame draws into it only what changed, and then the whole of it goes to the window in one
// copy. Without target textures, every frame is drawn whole straight into the window.
#include <SDL.h>

#include "engine/display_list.h"
#include "sdl/renderer.h"

namespace sdl {

class WindowCanvas {
public:
    explicit WindowCanvas(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~WindowCanvas();
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    // Sizes the canvas for the renderer's scale now, after the window's size changed.
    void fit();
    // Makes the canvas again, after the graphics device lost its textures.
    void remake();
    // Draws the list into the canvas where it changed, then the canvas into the window (the
    // bars around it black). The renderer must be the one drawing all along: it remembers
    // what the canvas shows.
    void show(Renderer& renderer, const engine::DisplayList& list);

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    float scale_x_ = 1, scale_y_ = 1;
};

}  // namespace sdl
