#pragma once
// Lines of text rasterised once and kept as textures, so that a label which does not change
// costs nothing per frame. Least recently used lines go first once the cache holds kCapacity
// lines or their pixels pass a budget (times the scale), so a number that changes every frame
// cannot grow it without bound at any size.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/display_list.h"
#include "engine/text_metrics.h"

namespace sdl {

// A line ready to draw; its size is in device pixels. No texture for an empty line.
struct TextLine {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
};

class TextCache {
public:
    static constexpr int kFontSize = static_cast<int>(engine::kTextSize);  // logical pixels
    // The font's size in points at `scale` device pixels per logical pixel (at least 1).
    static int point_size(float scale);
    static constexpr std::size_t kCapacity = 512;
    static constexpr std::size_t kBudgetAt1x = 2u << 20;  // bytes of pixels

    // Without a usable font every line comes back empty; has_font() says so.
    TextCache(SDL_Renderer* renderer, const std::filesystem::path& font);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool has_font() const { return font_ != nullptr; }
    const std::string& error() const { return error_; }

    // Device pixels per logical pixel. Text is rasterised at that size so that it stays sharp
    // in a scaled-up window; a new scale empties the cache.
    void set_scale(float scale);
    float scale() const { return scale_; }
    // Height of one line of the font, in device pixels.
    int font_height() const;

    // The line in the colour's red, green and blue (alpha is for the caller to apply). The
    // texture stays valid until the cache next evicts or is cleared.
    TextLine line(std::string_view text, engine::Color color);
    void clear();

    std::size_t size() const { return lines_.size(); }
    std::size_t bytes() const { return bytes_; }
    // How many lines have been rasterised so far; a cached line does not count again.
    std::uint64_t rasterised() const { return rasterised_; }

private:
    struct Entry {
        std::string key;
        TextLine line;
    };

    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    bool ttf_ = false;  // this cache holds a reference on SDL_ttf
    std::string error_;
    float scale_ = 1;
    std::list<Entry> lines_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::string key_;  // the line being looked up
    std::uint64_t rasterised_ = 0;
    std::size_t bytes_ = 0, budget_ = kBudgetAt1x;
};

}  // namespace sdl
