// The offscreen renderer: the window's drawing code aimed at a picture in memory, through
// SDL's software renderer, so that it runs with no display and no video driver at all.
#include <SDL.h>
#include <SDL_image.h>

#include <optional>

#include "sdl/front_end.h"
#include "sdl/renderer.h"

namespace sdl {

struct OffscreenRenderer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::optional<Renderer> renderer;
    std::string error;  // why nothing can be drawn, when something failed on the way in

    ~Impl() {
        renderer.reset();  // its textures belong to the SDL renderer
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        IMG_Quit();  // its loaders start it again on demand, so another renderer is unhurt
    }
};

OffscreenRenderer::OffscreenRenderer(const AssetPaths& assets, const engine::SpriteManifest& sprites)
    : impl_(std::make_unique<Impl>()) {
    IMG_Init(IMG_INIT_PNG);
    impl_->surface =
        SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl_->surface) {
        impl_->error = std::string("cannot make a picture: ") + SDL_GetError();
        return;
    }
    impl_->sdl = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->sdl) {
        impl_->error = std::string("cannot make a software renderer: ") + SDL_GetError();
        return;
    }
    // A missing font still leaves pictures worth having, so it is only reported by problem().
    impl_->renderer.emplace(impl_->sdl, assets, sprites, impl_->surface);
    render({});  // a picture saved before any render is black, not garbage
}

OffscreenRenderer::~OffscreenRenderer() = default;

void OffscreenRenderer::render(const engine::DisplayList& list) {
    if (!impl_->renderer) return;
    impl_->renderer->draw_changes(list);
    SDL_RenderFlush(impl_->sdl);
}

void OffscreenRenderer::render_whole(const engine::DisplayList& list) {
    if (!impl_->renderer) return;
    impl_->renderer->draw(list);
    SDL_RenderFlush(impl_->sdl);
}

bool OffscreenRenderer::save_png(const std::filesystem::path& file, std::string& error) const {
    if (!impl_->renderer) {
        error = impl_->error;
        return false;
    }
    if (IMG_SavePNG(impl_->surface, file.string().c_str()) != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

std::uint32_t OffscreenRenderer::pixel(int x, int y) const {
    const SDL_Surface* s = impl_->surface;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

std::string OffscreenRenderer::problem() const {
    return impl_->renderer ? impl_->renderer->text().error() : impl_->error;
}

}  // namespace sdl
