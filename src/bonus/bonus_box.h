#pragma once
// o_ad1 and o_ad2, the bonus boxes: now and then one turns up on the farm and, once opened,
// pays potatoes scaled to the player's progress (o_ad1) or 50 rubies (o_ad2).
#include "engine/touch_box.h"
#include "state/game.h"

namespace bonus {

enum class BoxKind { Potato = 1, Ruby = 2 };

// The potato box's offer at this moment.
double potato_box_amount(const state::GameState& s);

class BonusBox final : public state::Kind {
public:
    explicit BonusBox(BoxKind kind);

    double open = 0;
    double amount = 0;  // the potato box's offer, recomputed every frame

    void on_create() override;
    void on_step() override;
    void on_release(double x, double y) override;
    void on_release_self(double x, double y) override;
    void on_draw(engine::Canvas& canvas) override;
    void visit_fields(const engine::FieldVisitor& visit) const override;

    // The claims: the reward, paid at once, and the box is gone.
    void ad_potato();
    void ad_ruby();

private:
    void remove_box();
    BoxKind box_;
    // The gate as the last step left it: a release that closes another pop-up (a tap outside
    // the fiber exchange or the daily reward) reaches the box after that pop-up has gone.
    double popup_at_step_ = 0;
};

// The open box's claim button (the box opens by a touch on its picture).
engine::TouchBox claim_box();

// The box timer's firing (controller alarm 3): a box on the farm screen when none is there.
void box_timer(state::Game& game, bool on_farm_screen);

}  // namespace bonus
