#pragma once
// o_dragonreward: the run's rubies, once more with "X2", and the way back to the farm.
#include "engine/touch_box.h"
#include "state/game.h"
#include "state/kind_names.h"

namespace tower {

inline constexpr double kRewardX = 180, kRewardY = 270, kRewardDepth = -20;

class DragonReward final : public state::Kind {
public:
    DragonReward() : Kind(state::kinds::kDragonReward) { sprite = "s_dragonreward"; }

    double doubled = 0;

    void on_create() override;
    void on_release(double x, double y) override;
    void on_draw(engine::Canvas& canvas) override;
    void visit_fields(const engine::FieldVisitor& visit) const override;

    // Pays the run's rubies a second time.
    void ad_ruby2();

    // Its two buttons, placed relative to the pop-up.
    engine::TouchBox x2_box() const { return {x - 98, x - 2, y + 24, y + 56}; }
    engine::TouchBox leave_box() const { return {x + 2, x + 98, y + 24, y + 56}; }

private:
    double run_rubies() const;
};

}  // namespace tower
