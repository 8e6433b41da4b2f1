#pragma once
// o_hal, the old man: from floor 101 he offers potatoes for going back to floor 1.
#include "engine/touch_box.h"
#include "state/game.h"
#include "state/kind_names.h"

namespace field {

inline constexpr double kOldManX = 285, kOldManY = 285, kOldManDepth = -15;
inline constexpr double kOldManFromFloor = 101;

// What he offers on floor f at yield level lv.
double old_man_reward(double f, double potatogetlv);

// The buttons of his offer (it opens by a touch on his picture).
engine::TouchBox accept_box();
engine::TouchBox decline_box();

class OldMan final : public state::Kind {
public:
    OldMan() : Kind(state::kinds::kOldMan) {}

    double qs = 0, reward = 0;

    void on_create() override;
    void on_release(double x, double y) override;
    void on_release_self(double x, double y) override;
    void on_draw(engine::Canvas& canvas) override;
    void visit_fields(const engine::FieldVisitor& visit) const override;

private:
    void accept();
    // Set while one of his buttons took the current release, so that the same release does
    // not open the offer again when it also lands on his picture.
    bool button_took_release_ = false;
};

}  // namespace field
