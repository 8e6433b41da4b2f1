#pragma once
// o_sicshop, the fiber exchange: rubies for fiber. The gate stays closed while it is up.
#include "state/game.h"
#include "state/kind_names.h"

namespace farm {

class FiberShop final : public state::Kind {
public:
    FiberShop() : Kind(state::kinds::kFiberShop) { sprite = "s_sicshop"; }
    void on_release(double x, double y) override;
    void on_draw(engine::Canvas& canvas) override;
};

}  // namespace farm
