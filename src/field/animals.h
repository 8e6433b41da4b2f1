#pragma once
// o_ani1, o_ani2, ...: the animals standing around the field where their rows say, seen and
// heard only once owned.
#include "state/game.h"

namespace field {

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
