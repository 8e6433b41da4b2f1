#pragma once
// The picture strips (NAME.png), each loaded into a texture the first time it is drawn.
#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace sdl {

struct Sheet {
    SDL_Texture* texture = nullptr;
    bool opaque = false;            // no see-through pixel: copied, never blended
    SDL_Surface* pixels = nullptr;  // ARGB8888 copy, kept only when asked for
    int density = 1;                // pixels per logical pixel of the picture it was loaded from
    int frame_w = 0, frame_h = 0;   // one frame in the texture, at the pixel scale: copied 1:1
    // Per frame, once worked out from `pixels`: its largest rectangle without a see-through
    // pixel, in the frame's pixels (empty when there is none worth copying apart).
    std::vector<std::optional<SDL_Rect>> cores;
};

// The largest rectangle of `frame` (a rectangle of the ARGB8888 `pixels`) whose pixels are
// all opaque, relative to the frame; {0, 0, 0, 0} when there is none.
SDL_Rect opaque_core(const SDL_Surface* pixels, SDL_Rect frame);

class SpriteSheets {
public:
    // `pictures` holds the strips at 1x; density_folder() says where the sharper ones are.
    // Each sheet also keeps its pixels in memory: the renderer blends and turns them itself.
    SpriteSheets(SDL_Renderer* renderer, std::filesystem::path pictures);
    ~SpriteSheets();
    SpriteSheets(const SpriteSheets&) = delete;
    SpriteSheets& operator=(const SpriteSheets&) = delete;

    // The strip of the named sprite, `frames` frames of `width` x `height` logical pixels;
    // its texture is nullptr when the picture is missing or unreadable. A missing picture is
    // looked for once, not every frame.
    Sheet& get(const std::string& name, int frames, int width, int height);
    // Device pixels per logical pixel: later loads pick the density that stays sharp at it,
    // and at a scale between densities resample each frame once to exactly that scale, so
    // that every copy is 1:1 (a scaled copy clipped to a changed area would not match the
    // same copy drawn whole). A change drops what is loaded.
    void set_pixel_scale(float scale);
    // Forgets every sheet; they load again on use.
    void clear();

private:
    std::filesystem::path file_of(const std::string& name, int& density) const;

    SDL_Renderer* renderer_;
    std::filesystem::path pictures_;
    int density_ = 1;  // wanted
    float scale_ = 1;
    std::unordered_map<std::string, Sheet> sheets_;
};

// The pictures of a folder rasterised at `density` pixels per logical pixel: the folder
// itself for 1, "NAME@2x" beside it for 2, and so on.
std::filesystem::path density_folder(const std::filesystem::path& pictures, int density);

inline constexpr int kMaxDensity = 3;

}  // namespace sdl
