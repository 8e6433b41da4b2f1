#include "sdl/sprite_sheets.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

namespace sdl {

namespace {

// True when no pixel of the picture lets anything behind it show through.
bool fully_opaque(const SDL_Surface* argb) {
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) != 0xFF) return false;
        }
    }
    return true;
}

}  // namespace

SDL_Rect opaque_core(const SDL_Surface* pixels, SDL_Rect frame) {
    // The largest rectangle under a histogram, row by row: height[x] counts the opaque pixels
    // straight above and including (x, y).
    std::vector<int> height(frame.w + 1, 0);  // a last column of 0 empties the stack
    std::vector<int> stack;
    SDL_Rect best{0, 0, 0, 0};
    for (int y = 0; y < frame.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) +
                                                          (frame.y + y) * pixels->pitch) +
                          frame.x;
        for (int x = 0; x < frame.w; ++x) height[x] = (row[x] >> 24) == 0xFF ? height[x] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= frame.w; ++x) {
            while (!stack.empty() && height[stack.back()] >= height[x]) {
                const int h = height[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                if (h * (x - left) > best.w * best.h) best = {left, y - h + 1, x - left, h};
            }
            stack.push_back(x);
        }
    }
    return best;
}

std::filesystem::path density_folder(const std::filesystem::path& pictures, int density) {
    if (density <= 1 || density > 9) return pictures;
    const char suffix[] = {'@', static_cast<char>('0' + density), 'x', '\0'};
    std::filesystem::path folder = pictures;
    folder += suffix;
    return folder;
}

SpriteSheets::SpriteSheets(SDL_Renderer* renderer, std::filesystem::path pictures)
    : renderer_(renderer), pictures_(std::move(pictures)) {}

SpriteSheets::~SpriteSheets() {
    clear();
}

void SpriteSheets::set_pixel_scale(float scale) {
    if (!(scale > 0) || std::fabs(scale - scale_) < 1e-4f) return;
    // The smallest rasterisation that is not scaled up: 1.5x draws from 2x, 2.2x from 3x.
    density_ = std::clamp(static_cast<int>(std::ceil(scale - 0.01f)), 1, kMaxDensity);
    scale_ = scale;
    clear();
}

std::filesystem::path SpriteSheets::file_of(const std::string& name, int& density) const {
    // A build without the sharper pictures still draws, from the next size down.
    for (density = density_; density > 1; --density) {
        std::filesystem::path file = density_folder(pictures_, density) / (name + ".png");
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return pictures_ / (name + ".png");
}

Sheet& SpriteSheets::get(const std::string& name, int frames, int width, int height) {
    auto it = sheets_.find(name);
    if (it != sheets_.end()) return it->second;

    Sheet sheet;
    const std::filesystem::path file = file_of(name, sheet.density);
    if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        sheet.frame_w = width * sheet.density;
        sheet.frame_h = height * sheet.density;
        const int w = static_cast<int>(std::lround(width * scale_)),
                  h = static_cast<int>(std::lround(height * scale_));
        if (argb && (w != sheet.frame_w || h != sheet.frame_h) && frames > 0 && w > 0 && h > 0) {
            // Each frame on its own, so that none bleeds into the next.
            if (SDL_Surface* scaled =
                    SDL_CreateRGBSurfaceWithFormat(0, w * frames, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
                SDL_FillRect(scaled, nullptr, 0);
                for (int f = 0; f < frames; ++f) {
                    SDL_Rect from{f * sheet.frame_w, 0, sheet.frame_w, sheet.frame_h}, to{f * w, 0, w, h};
                    SDL_SoftStretchLinear(argb, &from, scaled, &to);
                }
                SDL_FreeSurface(argb);
                argb = scaled;
                sheet.frame_w = w;
                sheet.frame_h = h;
            }
        }
        if (argb) {
            sheet.opaque = fully_opaque(argb);
            sheet.texture = SDL_CreateTextureFromSurface(renderer_, argb);
            if (sheet.texture) {
                // A picture without see-through pixels is copied, not blended: the same look at a
                // fraction of the cost (the background alone covers the whole screen).
                SDL_SetTextureBlendMode(sheet.texture,
                                        sheet.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                // The pictures are smooth drawings, and tools spin: filtered looks better than blocky.
                SDL_SetTextureScaleMode(sheet.texture, SDL_ScaleModeLinear);
            }
            if (sheet.texture) {
                sheet.pixels = argb;
            } else {
                SDL_FreeSurface(argb);
            }
        }
    }
    return sheets_.emplace(name, sheet).first->second;
}

void SpriteSheets::clear() {
    for (auto& [name, sheet] : sheets_) {
        if (sheet.texture) SDL_DestroyTexture(sheet.texture);
        if (sheet.pixels) SDL_FreeSurface(sheet.pixels);
    }
    sheets_.clear();
}

}  // namespace sdl
