#pragma once
// o_dragonon: the dragon marker over the tower tab's button, shown while the dragon is there.
#include "state/game.h"
#include "state/kind_names.h"

namespace tower {

inline constexpr double kMarkerX = 255, kMarkerY = 570, kMarkerDepth = -10;

class DragonMarker final : public state::Kind {
public:
    DragonMarker() : Kind(state::kinds::kDragonMarker) { sprite = "s_dragonon"; }
    void on_draw(engine::Canvas& canvas) override;
};

}  // namespace tower
