#include "sdl/sprite_sheets.h"

#include <SDL_image.h>

#include <utility>

namespace sdl {

SpriteSheets::SpriteSheets(SDL_Renderer* renderer, std::filesystem::path pictures)
    : renderer_(renderer), pictures_(std::move(pictures)) {}

SpriteSheets::~SpriteSheets() {
    clear();
}

SDL_Texture* SpriteSheets::get(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;

    SDL_Texture* texture = nullptr;
    const std::filesystem::path file = pictures_ / (name + ".png");
    if (SDL_Surface* surface = IMG_Load(file.string().c_str())) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (texture) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            // The pictures are smooth drawings, and tools spin: filtered looks better than blocky.
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
    }
    textures_.emplace(name, texture);
    return texture;
}

void SpriteSheets::clear() {
    for (auto& [name, texture] : textures_) {
        if (texture) SDL_DestroyTexture(texture);
    }
    textures_.clear();
}

}  // namespace sdl
