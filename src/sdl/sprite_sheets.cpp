/*
 * Turns named picture strips into ARGB8888 surfaces at the current pixel scale, in two cached
 * stages: a strip's file bytes, then its pixels. A request goes through get() or again(), which
 * decode only when the sheet has no pixels, taking the bytes from file() and reading the disk if
 * they are not held yet. Dropping pixels leaves the bytes, so a later request decodes again
 * without the disk. Changing the scale empties both stages, since the density of the files and the
 * size of the frames depend on it.
 */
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
        // Rows are found by byte pitch, which may exceed the width times 4.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) +
                                                          (frame.y + y) * pixels->pitch) +
                          frame.x;
        for (int x = 0; x < frame.w; ++x) height[x] = (row[x] >> 24) == 0xFF ? height[x] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= frame.w; ++x) {
            // The stack holds columns of strictly rising height. A column no taller than the top
            // ends the top's rectangle, which spans from just after the next stacked column to x -
            // 1. Heights 2, 3, 1 at x = 2 pop 3 (area 3), then 2 with left = 0 (area 4), so best
            // becomes 2 wide and 2 high.
            while (!stack.empty() && height[stack.back()] >= height[x]) {
                const int h = height[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                // Strictly greater: the first of equal areas stays, and zero heights never replace
                // the empty result.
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
    // Appends to the folder's own name, where `/` would go inside it.
    folder += suffix;
    return folder;
}

SpriteSheets::SpriteSheets(std::filesystem::path pictures) : pictures_(std::move(pictures)) {}

SpriteSheets::~SpriteSheets() {
    clear();
}

void SpriteSheets::set_pixel_scale(float scale) {
    // Written as a negation so that NaN is turned away too.
    if (!(scale > 0) || std::fabs(scale - scale_) < 1e-4f) return;
    // The smallest rasterisation that is not scaled up: 1.5x draws from 2x, 2.2x from 3x.
    density_ = std::clamp(static_cast<int>(std::ceil(scale - 0.01f)), 1, kMaxDensity);
    scale_ = scale;
    budget_ = static_cast<std::size_t>(static_cast<double>(kBudgetAt1x) * scale * scale);
    clear();
    files_.clear();
    file_bytes_ = 0;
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

const SpriteSheets::File& SpriteSheets::file(const std::string& name) {
    auto it = files_.find(name);
    if (it != files_.end()) return it->second;
    File f;
    const std::filesystem::path path = file_of(name, f.density);
    if (SDL_RWops* in = SDL_RWFromFile(path.string().c_str(), "rb")) {
        const Sint64 size = SDL_RWsize(in);
        if (size > 0) {
            f.bytes.resize(static_cast<std::size_t>(size));
            // A short read counts as unreadable, so a partial picture is never decoded.
            if (SDL_RWread(in, f.bytes.data(), 1, f.bytes.size()) != f.bytes.size()) f.bytes.clear();
        }
        SDL_RWclose(in);
    }
    file_bytes_ += f.bytes.size();
    // Failures are stored too, as empty bytes, so the disk is not tried again until the scale
    // changes.
    return files_.emplace(name, std::move(f)).first->second;
}

void SpriteSheets::read(const std::string& name) {
    file(name);
}

void SpriteSheets::decode(Sheet& sheet, const File& file, int frames, int width, int height) {
    sheet.density = file.density;
    SDL_Surface* loaded =
        file.bytes.empty()
            ? nullptr
            : IMG_Load_RW(SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size())), 1);
    if (!loaded) return;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return;
    sheet.frame_w = width * sheet.density;
    sheet.frame_h = height * sheet.density;
    // A 16-pixel-wide frame at scale 1.5 comes from 2x as 32 pixels and is resampled to 24. If the
    // new surface cannot be made, the frames keep their loaded size.
    const int w = static_cast<int>(std::lround(width * scale_)),
              h = static_cast<int>(std::lround(height * scale_));
    if ((w != sheet.frame_w || h != sheet.frame_h) && frames > 0 && w > 0 && h > 0) {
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
    // A picture without see-through pixels is copied, not blended: the same look at a fraction
    // of the cost (the background alone covers the whole screen).
    sheet.opaque = fully_opaque(argb);
    SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
    sheet.pixels = argb;
    // forget() subtracts this same product, so the two must stay alike for the total that trim()
    // compares with the budget.
    decoded_bytes_ += static_cast<std::size_t>(argb->pitch) * argb->h;
}

Sheet& SpriteSheets::get(const std::string& name, int frames, int width, int height) {
    auto it = sheets_.find(name);
    // References to unordered_map elements survive rehashing, which lets callers hold a sheet
    // while others are added.
    if (it == sheets_.end()) it = sheets_.emplace(name, Sheet{}).first;
    return again(it->second, name, frames, width, height);
}

Sheet& SpriteSheets::again(Sheet& sheet, const std::string& name, int frames, int width, int height) {
    // Also true after trim() has taken the pixels, so a held sheet refills itself here.
    if (!sheet.pixels && !sheet.missing) {
        decode(sheet, file(name), frames, width, height);
        sheet.missing = !sheet.pixels;
    }
    // Marks the sheet as wanted in this draw, which keeps trim() from choosing it.
    sheet.used = draw_;
    return sheet;
}

void SpriteSheets::forget(Sheet& sheet) {
    if (!sheet.pixels) return;
    decoded_bytes_ -= static_cast<std::size_t>(sheet.pixels->pitch) * sheet.pixels->h;
    SDL_FreeSurface(sheet.pixels);
    sheet.pixels = nullptr;
    // Cores were worked out from the pixels just freed; `missing` stays false, so the sheet can be
    // decoded again.
    sheet.cores.clear();
}

void SpriteSheets::clear() {
    // A Sheet does not free its surface itself, so this must come before the map is emptied.
    for (auto& [name, sheet] : sheets_) forget(sheet);
    sheets_.clear();
}

}  // namespace sdl
