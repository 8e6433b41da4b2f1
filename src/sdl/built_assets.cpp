#include <SDL.h>

#include <system_error>

#include "sdl/front_end.h"

namespace sdl {

namespace {

// The folder of the running program, or empty when the system does not say.
std::filesystem::path program_folder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path folder = base;
    SDL_free(base);
    if (!folder.has_filename()) folder = folder.parent_path();  // SDL ends it with a '/'
    return folder;
}

bool is_folder(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

}  // namespace

AssetPaths built_assets() {
    // Installed: PREFIX/bin/potatofarm finds PREFIX/share/potatofarm, wherever PREFIX is and
    // from any working folder. Otherwise the program runs from its build tree.
    const std::filesystem::path bin = program_folder();
    const std::filesystem::path installed = bin.empty() ? bin : bin.parent_path() / "share" / "potatofarm";
    if (!installed.empty() && is_folder(installed / "pictures")) {
        std::error_code ec;
        std::filesystem::path font = installed / "font1.ttf";
        if (!std::filesystem::exists(font, ec)) font = POTATOFARM_FONT;
        return {installed / "pictures", installed / "sounds", font, installed / "potatofarm.png"};
    }
    const std::filesystem::path dir = POTATOFARM_ASSET_DIR;
    return {dir / "pictures", dir / "sounds", POTATOFARM_FONT, dir / "icons" / "256x256" / "potatofarm.png"};
}

}  // namespace sdl
