#pragma once
// o_sicshop, the fiber exchange: rubies for fiber. The gate stays closed while it is up.
#include "state/game.h"

namespace farm {

class FiberShop final : public state::Kind {
public:
    FiberShop() : Kind("o_sicshop") { sprite = "s_sicshop"; }
    void on_release(double x, double y) override;
    void on_draw(engine::Canvas& canvas) override;
};

}  // namespace farm
