#pragma once
// The picture strips (NAME.png). Each file is read once and kept as it is on disk (a few
// megabytes for all of them at 3x), and decoded to pixels at the size drawn when it is first
// drawn; the pixels of strips not drawn in the last second go once those kept pass a budget
// that grows with the square of the scale, so memory follows what is on screen, not the whole
// game.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace sdl {

struct Sheet {
    bool opaque = false;            // no see-through pixel: copied, never blended
    SDL_Surface* pixels = nullptr;  // ARGB8888 at the size drawn; nullptr when missing or unreadable
    int density = 1;                // pixels per logical pixel of the picture it was loaded from
    int frame_w = 0, frame_h = 0;   // one frame in the texture, at the pixel scale: copied 1:1
    // Per frame, once worked out from `pixels`: its largest rectangle without a see-through
    // pixel, in the frame's pixels (empty when there is none worth copying apart).
    std::vector<std::optional<SDL_Rect>> cores;
    bool missing = false;    // no picture to be had: not looked for again
    std::uint64_t used = 0;  // the draw it was last asked for in
};

// The largest rectangle of `frame` (a rectangle of the ARGB8888 `pixels`) whose pixels are
// all opaque, relative to the frame; {0, 0, 0, 0} when there is none.
SDL_Rect opaque_core(const SDL_Surface* pixels, SDL_Rect frame);

class SpriteSheets {
public:
    // Decoded pixels kept, at 1x, beyond those of the draw under way; times the scale squared.
    static constexpr std::size_t kBudgetAt1x = 1u << 20;

    // `pictures` holds the strips at 1x; density_folder() says where the sharper ones are.
    explicit SpriteSheets(std::filesystem::path pictures);
    ~SpriteSheets();
    SpriteSheets(const SpriteSheets&) = delete;
    SpriteSheets& operator=(const SpriteSheets&) = delete;

    // The strip of the named sprite, `frames` frames of `width` x `height` logical pixels;
    // its pixels are nullptr when the picture is missing or unreadable. A missing picture is
    // looked for once, not every frame. The sheet stays valid until trim().
    Sheet& get(const std::string& name, int frames, int width, int height);
    // The same as get() for a sheet it gave for `name` before, without looking it up: a sheet
    // stays where it is until clear().
    Sheet& again(Sheet& sheet, const std::string& name, int frames, int width, int height);
    // Reads every file of the manifest's strips now, so that no draw later waits on the disk.
    void read(const std::string& name);
    // A strip drawn in one of this many draws (a second of frames) is kept whatever the budget:
    // a picture that comes and goes on the screen is not decoded again each time.
    static constexpr std::uint64_t kKeptDraws = 60;

    // Ends a draw: the pixels of sheets not asked for in the last kKeptDraws draws go, least
    // recently used first, while those kept pass the budget. Calls `dropped` with each surface
    // freed.
    template <typename Dropped>
    void trim(Dropped dropped) {
        while (decoded_bytes_ > budget_) {
            Sheet* oldest = nullptr;
            for (auto& [name, sheet] : sheets_) {
                if (sheet.pixels && sheet.used + kKeptDraws <= draw_ &&
                    (!oldest || sheet.used < oldest->used))
                    oldest = &sheet;
            }
            if (!oldest) break;
            dropped(oldest->pixels);
            forget(*oldest);
        }
        ++draw_;
    }
    // The bytes of decoded pixels kept now, and of the files read.
    std::size_t decoded_bytes() const { return decoded_bytes_; }
    std::size_t file_bytes() const { return file_bytes_; }
    // Device pixels per logical pixel: later loads pick the density that stays sharp at it,
    // and at a scale between densities resample each frame once to exactly that scale, so
    // that every copy is 1:1 (a scaled copy clipped to a changed area would not match the
    // same copy drawn whole). A change drops what is loaded.
    void set_pixel_scale(float scale);
    // Forgets every sheet; they load again on use.
    void clear();

private:
    struct File {
        std::vector<std::uint8_t> bytes;  // empty when missing or unreadable
        int density = 1;
    };
    std::filesystem::path file_of(const std::string& name, int& density) const;
    const File& file(const std::string& name);
    void decode(Sheet& sheet, const File& file, int frames, int width, int height);
    void forget(Sheet& sheet);

    std::filesystem::path pictures_;
    int density_ = 1;  // wanted
    float scale_ = 1;
    std::size_t budget_ = kBudgetAt1x;
    std::unordered_map<std::string, File> files_;  // at density_
    std::unordered_map<std::string, Sheet> sheets_;
    std::size_t decoded_bytes_ = 0, file_bytes_ = 0;
    std::uint64_t draw_ = 1;
};

// The pictures of a folder rasterised at `density` pixels per logical pixel: the folder
// itself for 1, "NAME@2x" beside it for 2, and so on.
std::filesystem::path density_folder(const std::filesystem::path& pictures, int density);

inline constexpr int kMaxDensity = 3;

}  // namespace sdl
