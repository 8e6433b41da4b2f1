#pragma once
// The picture strips (NAME.png), each loaded into a texture the first time it is drawn.
#include <SDL.h>

#include <filesystem>
#include <string>
#include <unordered_map>

namespace sdl {

class SpriteSheets {
public:
    SpriteSheets(SDL_Renderer* renderer, std::filesystem::path pictures);
    ~SpriteSheets();
    SpriteSheets(const SpriteSheets&) = delete;
    SpriteSheets& operator=(const SpriteSheets&) = delete;

    // The strip of the named sprite; nullptr when its picture is missing or unreadable.
    // A missing picture is looked for once, not every frame.
    SDL_Texture* get(const std::string& name);
    // Forgets every texture, for when the renderer has lost them; they load again on use.
    void clear();

private:
    SDL_Renderer* renderer_;
    std::filesystem::path pictures_;
    std::unordered_map<std::string, SDL_Texture*> textures_;  // nullptr: known to be missing
};

}  // namespace sdl
