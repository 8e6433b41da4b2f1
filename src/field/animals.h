#pragma once
// o_ani1 .. o_ani8: the animals standing around the field, seen and heard only once owned.
#include "state/game.h"

namespace field {

struct AnimalPlace {
    double x, y, depth;
};

// Where each animal stands (rows 1 to 8).
inline constexpr AnimalPlace kAnimalPlaces[9] = {
    {0, 0, 0},      {285, 220, -8}, {62, 240, -7}, {335, 140, -6}, {30, 220, -5},
    {105, 222, -4}, {280, 220, -3}, {35, 220, -2}, {65, 95, -1},
};

class Animal final : public state::Kind {
public:
    explicit Animal(int tier);
    int tier() const { return tier_; }
    bool owned() const;

    void on_create() override;
    void on_alarm(int n) override;
    void on_draw(engine::Canvas& canvas) override;

private:
    void arm_call();
    int tier_;
};

}  // namespace field
