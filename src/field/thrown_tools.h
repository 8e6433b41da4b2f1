#pragma once
// o_axe1, o_axe2, ...: the equipped tool, thrown at the potato. Each falls straight down from
// where the attack timer made it, turning, and makes exactly one hit when it touches the potato.
#include "state/game.h"

namespace field {

inline constexpr double kThrowX = 155, kThrowY = 195, kThrowDepth = -9;

class ThrownTool final : public state::Kind {
public:
    explicit ThrownTool(int tier);
    int tier() const { return tier_; }

    void on_create() override;
    void on_step() override;
    std::span<const std::string_view> collision_kinds() const override;
    void on_collision(engine::Instance& other) override;

private:
    int tier_;
};

}  // namespace field
