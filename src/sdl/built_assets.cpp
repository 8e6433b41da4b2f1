#include "sdl/front_end.h"

namespace sdl {

AssetPaths built_assets() {
    const std::filesystem::path dir = POTATOFARM_ASSET_DIR;
    return {dir / "pictures", dir / "sounds", POTATOFARM_FONT};
}

}  // namespace sdl
