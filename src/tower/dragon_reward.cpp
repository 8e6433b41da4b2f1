/*
 * Shows the rubies gathered in a tower run and lets the player take them once more before going
 * back to the farm. The amount is not stored here but read from the live dragon, so the dragon has
 * to exist for as long as the pop-up does. The popup flag goes up on creation and comes down only
 * on the way out.
 */
#include "tower/dragon_reward.h"
#include "state/kind_names.h"

#include "state/controller_base.h"
#include "state/number_text.h"
#include "tower/dragon.h"
#include "widgets/drawing.h"

namespace tower {

void DragonReward::on_create() {
    st().popup = 1;
}

double DragonReward::run_rubies() const {
    // Read from the dragon every time: a late axe can still clear a floor under the pop-up.
    auto* dragon = world().first_of<Dragon>(state::kinds::kDragon);
    // With no dragon left the run counts as 0 rubies, so both the payment and the figure drawn
    // fall to 0.
    return dragon ? dragon->rubyreward : 0;
}

void DragonReward::ad_ruby2() {
    st().ruby += run_rubies();
    world().play("sd_ppop1");
    doubled = 1;
}

void DragonReward::on_release(double rx, double ry) {
    // Once doubled is 1 another tap here falls through to the next test, which it cannot meet
    // because the two boxes do not overlap.
    if (x2_box().holds(rx, ry) && doubled == 0) {
        ad_ruby2();
    } else if (leave_box().holds(rx, ry)) {
        world().play("sd_info");
        if (auto* c = state::controller(game())) c->return_to_farm();
        st().popup = 0;
        destroy();
    }
}

void DragonReward::on_draw(engine::Canvas& canvas) {
    using engine::Align;
    canvas.sprite(sprite, 0, x, y);
    canvas.text("획득루비", 180, 210, Align::Centre);
    canvas.sprite("s_topmenu", 0, 180, 240);
    canvas.sprite("s_rubyicon", 0, 148, 240);
    widgets::draw_amount_beside_icon(
        canvas, state::number_text(doubled == 1 ? run_rubies() * 2 : run_rubies(), notation()), 220, 240,
        148);
    if (doubled == 0) {
        canvas.sprite("s_x2button", 0, 130, 310);
        canvas.text("X2", 130, 310, Align::Centre);
    }
    canvas.sprite("s_topmenu", 0, 230, 310);
    canvas.text("나가기", 230, 310, Align::Centre);
}

void DragonReward::visit_fields(const engine::FieldVisitor& visit) const {
    visit("doubled", doubled);
}

}  // namespace tower
