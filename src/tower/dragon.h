#pragma once
// o_dragon, the tower's target, floor by floor; and o_dragonaxe, the tower's thrown axe.
#include "state/game.h"
#include "state/kind_names.h"

namespace tower {

inline constexpr double kDragonX = 180, kDragonY = 225, kDragonDepth = -1;
inline constexpr double kAxeX = 155, kAxeY = 195, kAxeDepth = -9;

// Full hit points of dragon floor n.
double dragon_hit_points(double floor);

class Dragon final : public state::Kind {
public:
    Dragon() : Kind(state::kinds::kDragon) {}

    double dragonf = 1, hpmax = 10, hplow = 10, rubyreward = 0, ani = 0;

    void on_create() override;
    void on_alarm(int n) override;
    void on_draw(engine::Canvas& canvas) override;
    void visit_fields(const engine::FieldVisitor& visit) const override;

    // One axe reached the dragon.
    void take_hit();

private:
    void clear_floor();
};

class DragonAxe final : public state::Kind {
public:
    DragonAxe() : Kind(state::kinds::kDragonAxe) {}
    void on_create() override;
    void on_step() override;
    std::span<const std::string_view> collision_kinds() const override;
    void on_collision(engine::Instance& other) override;
};

}  // namespace tower
