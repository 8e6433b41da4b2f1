// The offscreen renderer: the window's drawing code aimed at a picture in memory, so that it
// runs with no display and no video driver at all.
#include <SDL.h>
#include <SDL_image.h>

#include "sdl/front_end.h"
#include "sdl/picture.h"

namespace sdl {

// Holds the picture behind a pointer, so that the header needs no knowledge of Picture.
struct OffscreenRenderer::Impl {
    Picture picture;
    Impl(const AssetPaths& assets, const engine::SpriteManifest& sprites, float scale)
        : picture(assets, sprites, scale) {}
};

OffscreenRenderer::OffscreenRenderer(const AssetPaths& assets, const engine::SpriteManifest& sprites,
                                     float scale)
    : impl_(std::make_unique<Impl>(assets, sprites, scale)) {}

// Defined here because unique_ptr can only delete Impl where its full type is known.
OffscreenRenderer::~OffscreenRenderer() = default;

void OffscreenRenderer::render(const engine::DisplayList& list) {
    // Builds on what the picture already holds, unlike render_whole().
    impl_->picture.draw_changes(list);
}

void OffscreenRenderer::render_whole(const engine::DisplayList& list) {
    impl_->picture.draw_whole(list);
}

bool OffscreenRenderer::save_png(const std::filesystem::path& file, std::string& error) const {
    SDL_Surface* s = impl_->picture.surface();
    // A picture that is not ready is refused before SDL_image sees the surface, and problem()
    // supplies the reason.
    if (!impl_->picture.ready()) {
        error = impl_->picture.problem();
        return false;
    }
    if (IMG_SavePNG(s, file.string().c_str()) != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

std::uint32_t OffscreenRenderer::pixel(int x, int y) const {
    const SDL_Surface* s = impl_->picture.surface();
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    // Rows are pitch bytes apart, which may be more than the width times four, so the row is found
    // in bytes and only then indexed as 32-bit pixels. With a pitch of 1440, row 2 starts at byte
    // 2880.
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

std::string OffscreenRenderer::problem() const {
    return impl_->picture.problem();
}

}  // namespace sdl
