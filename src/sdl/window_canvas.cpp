#include "sdl/window_canvas.h"

#include <cmath>

namespace sdl {

WindowCanvas::~WindowCanvas() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void WindowCanvas::fit() {
    SDL_RenderGetScale(renderer_, &scale_x_, &scale_y_);
    const int w = static_cast<int>(std::lround(kScreenWidth * scale_x_));
    const int h = static_cast<int>(std::lround(kScreenHeight * scale_y_));
    if (texture_ && w == width_ && h == height_) return;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) return;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!texture_) return;
    width_ = w;
    height_ = h;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    // The canvas is the window's own pixels: copied, not filtered.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
}

void WindowCanvas::remake() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    fit();
}

void WindowCanvas::show(Renderer& renderer, const engine::DisplayList& list) {
    if (!texture_ || SDL_SetRenderTarget(renderer_, texture_) != 0) {
        renderer.draw(list);
        return;
    }
    SDL_RenderSetScale(renderer_, scale_x_, scale_y_);
    renderer.draw_changes(list);
    SDL_SetRenderTarget(renderer_, nullptr);  // back to the window, its scale and bars
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect screen{0, 0, kScreenWidth, kScreenHeight};
    SDL_RenderCopy(renderer_, texture_, nullptr, &screen);
}

}  // namespace sdl
