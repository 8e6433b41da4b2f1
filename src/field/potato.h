#pragma once
// o_potato: the target. Every tool hit takes hit points off it and throws a potato pickup;
// a ready jackpot pays on the next hit; when the hit points run out the floor rises.
#include "state/game.h"

namespace field {

inline constexpr double kPotatoX = 180, kPotatoY = 225, kPotatoDepth = -1;

// Full hit points of a potato on the given stage.
double potato_hit_points(double stage);

class Potato final : public state::Kind {
public:
    Potato() : Kind("o_potato") {}

    double hpmax = 10, hplow = 10, ani = 0;

    void on_create() override;
    void on_alarm(int n) override;
    void on_draw(engine::Canvas& canvas) override;
    void visit_fields(const engine::FieldVisitor& visit) const override;

    // One thrown tool touched the potato.
    void take_hit();

private:
    void pay_jackpot();
    void clear_floor();
    void roll_item_drops(double floor);
    void pay_new_top_floor();
};

}  // namespace field
