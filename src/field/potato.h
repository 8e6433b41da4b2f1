#pragma once
// o_potato: the target. Every tool hit takes hit points off it and throws a potato pickup;
// a ready jackpot pays on the next hit; when the hit points run out the floor rises.
#include <span>

#include "state/game.h"
#include "state/kind_names.h"

namespace field {

inline constexpr double kPotatoX = 180, kPotatoY = 225, kPotatoDepth = -1;

// A clear of a floor at least `from` rolls 1..`range`: the tool drops on [tool_lo, tool_hi],
// the animal on [ani_lo, ani_hi]. Every row that applies rolls on its own, in order. The rows
// are made from the tools' and animals' drops.
struct DropRow {
    double from;
    int range, tool_lo, tool_hi, ani_lo, ani_hi;
    int tier;
};

// The item drops of a clear, one row per tier (the rows the "i" pop-up lists).
std::span<const DropRow> item_drops();

// Full hit points of a potato on the given stage.
double potato_hit_points(double stage);

class Potato final : public state::Kind {
public:
    Potato() : Kind(state::kinds::kPotato) {}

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
