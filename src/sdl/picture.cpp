#include "sdl/picture.h"

#include <SDL_image.h>

#include <cmath>

#include "sdl/renderer.h"

namespace sdl {

namespace {

int width(float scale) {
    return static_cast<int>(std::lround(kScreenWidth * scale));
}

int height(float scale) {
    return static_cast<int>(std::lround(kScreenHeight * scale));
}

}  // namespace

Picture::Picture(const AssetPaths& assets, const engine::SpriteManifest& sprites, float scale)
    : scale_(scale > 0 ? scale : 1) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width(scale_), height(scale_), 32, SDL_PIXELFORMAT_ARGB8888);
    start(assets, sprites);
}

Picture::Picture(const AssetPaths& assets, const engine::SpriteManifest& sprites, float scale, void* pixels,
                 int pitch)
    : scale_(scale > 0 ? scale : 1), own_pixels_(false) {
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width(scale_), height(scale_), 32, pitch,
                                                  SDL_PIXELFORMAT_ARGB8888);
    start(assets, sprites);
}

void Picture::start(const AssetPaths& assets, const engine::SpriteManifest& sprites) {
    IMG_Init(IMG_INIT_PNG);
    if (!surface_) {
        error_ = std::string("cannot make a picture: ") + SDL_GetError();
        return;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        error_ = std::string("cannot make a software renderer: ") + SDL_GetError();
        return;
    }
    // A missing font still leaves pictures worth having, so it is only reported by problem().
    renderer_ = std::make_unique<Renderer>(sdl_, surface_, assets, sprites, scale_);
    draw_whole({});  // a picture saved before anything is drawn is black, not garbage
}

Picture::~Picture() {
    renderer_.reset();  // its textures belong to the SDL renderer
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    IMG_Quit();  // its loaders start it again on demand, so another picture is unhurt
}

const std::vector<SDL_Rect>& Picture::draw_changes(const engine::DisplayList& list) {
    static const std::vector<SDL_Rect> kNone;
    if (!renderer_) return kNone;
    const std::vector<SDL_Rect>& drawn = renderer_->draw_changes(list);
    SDL_RenderFlush(sdl_);
    return drawn;
}

bool Picture::shows(const engine::DisplayList& list) const {
    return renderer_ && renderer_->shows(list);
}

void Picture::draw_whole(const engine::DisplayList& list) {
    if (!renderer_) return;
    renderer_->draw(list);
    SDL_RenderFlush(sdl_);
}

void Picture::move_to(void* pixels, int pitch) {
    if (own_pixels_ || !surface_) return;
    // The software renderer reads the surface's pixels and pitch as it draws: the same surface
    // pointed at the new memory keeps the renderer, its pictures and its text.
    surface_->pixels = pixels;
    surface_->pitch = pitch;
    if (renderer_) renderer_->forget_shown();
}

void Picture::load_pictures() {
    if (renderer_) renderer_->load_pictures();
}

std::string Picture::problem() const {
    return renderer_ ? renderer_->text().error() : error_;
}

}  // namespace sdl
