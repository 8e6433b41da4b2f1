#include "sdl/text_cache.h"

#include <algorithm>
#include <cmath>

namespace sdl {

int TextCache::point_size(float scale) {
    return std::max(1, static_cast<int>(std::lround(kFontSize * scale)));
}

namespace {

// Alpha is applied when drawing, so one texture serves every alpha of a colour. Written into
// `key` as it is, whose room is kept for the next: a line is looked up several times a frame.
void key_of(std::string_view text, engine::Color c, std::string& key) {
    key.clear();
    key.push_back(static_cast<char>(c.r));
    key.push_back(static_cast<char>(c.g));
    key.push_back(static_cast<char>(c.b));
    key.append(text);
}

std::size_t bytes_of(const TextLine& line) {
    return line.texture ? static_cast<std::size_t>(line.width) * line.height * 4 : 0;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const std::filesystem::path& font) : renderer_(renderer) {
    // SDL_ttf counts its users, so several caches may live side by side.
    if (TTF_Init() != 0) {
        error_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return;
    }
    ttf_ = true;
    // On failure font_ stays null, which makes line() return empty lines and font_height() return
    // 0.
    font_ = TTF_OpenFont(font.string().c_str(), point_size(scale_));
    if (!font_) error_ = "cannot open the font " + font.string() + ": " + TTF_GetError();
}

TextCache::~TextCache() {
    // The textures need the renderer to exist still, and the font must be closed before SDL_ttf
    // shuts down.
    clear();
    if (font_) TTF_CloseFont(font_);
    if (ttf_) TTF_Quit();
}

void TextCache::set_scale(float scale) {
    if (!(scale > 0) || std::fabs(scale - scale_) < 1e-4f) return;
    scale_ = scale;
    clear();
    budget_ = static_cast<std::size_t>(static_cast<double>(kBudgetAt1x) * std::max(scale_, 1.0f));
    if (font_) TTF_SetFontSize(font_, point_size(scale_));
}

int TextCache::font_height() const {
    return font_ ? TTF_FontHeight(font_) : 0;
}

TextLine TextCache::line(std::string_view text, engine::Color color) {
    if (!font_ || text.empty()) return {};
    key_of(text, color, key_);
    if (auto it = index_.find(key_); it != index_.end()) {
        lines_.splice(lines_.begin(), lines_, it->second);
        return it->second->line;
    }

    TextLine made;
    const std::string copy(text);  // SDL_ttf wants it zero-terminated
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font_, copy.c_str(), {color.r, color.g, color.b, 255})) {
        made.texture = SDL_CreateTextureFromSurface(renderer_, s);
        made.width = s->w;
        made.height = s->h;
        SDL_FreeSurface(s);
        if (made.texture) SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    }
    ++rasterised_;
    // A line that would not render is remembered too, so it is not retried every frame.
    lines_.push_front({key_, made});
    index_.emplace(key_, lines_.begin());
    bytes_ += bytes_of(made);
    // The newest line stays whatever its size: it is about to be drawn.
    while (lines_.size() > kCapacity || (bytes_ > budget_ && lines_.size() > 1)) {
        Entry& old = lines_.back();
        bytes_ -= bytes_of(old.line);
        if (old.line.texture) SDL_DestroyTexture(old.line.texture);
        index_.erase(old.key);
        lines_.pop_back();
    }
    return made;
}

void TextCache::clear() {
    for (Entry& e : lines_) {
        if (e.line.texture) SDL_DestroyTexture(e.line.texture);
    }
    lines_.clear();
    index_.clear();
    bytes_ = 0;
}

}  // namespace sdl
