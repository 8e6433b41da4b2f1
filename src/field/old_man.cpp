/*
 * Runs the old man's offer: a touch on his picture opens it and fixes the reward, and a later
 * release on a button accepts or declines. qs is 1 while the offer is open and steers both touch
 * and drawing.
 */
#include "field/old_man.h"

#include <cmath>

#include "field/potato.h"
#include "state/controller_base.h"
#include "state/kind_names.h"
#include "state/number_text.h"
#include "widgets/drawing.h"

namespace field {

namespace {

constexpr engine::TouchBox kAcceptButton{80, 176, 284, 316};
constexpr engine::TouchBox kDeclineButton{184, 280, 284, 316};

constexpr const char* kOfferText =
    "허허..여기까지 오다니..\n감자캐는 솜씨가 대단하구만!\n감자를 줄테니 적당히 하고\n다시 1층으로 "
    "돌아가주게나 ";

}  // namespace

engine::TouchBox accept_box() {
    return kAcceptButton;
}

engine::TouchBox decline_box() {
    return kDeclineButton;
}

// Rounding comes before the tripling, so the result is a multiple of 3: floor 101 at level 10
// gives 2040.2, then 2040, then 6120.
double old_man_reward(double f, double potatogetlv) {
    return std::floor(f * f * potatogetlv / 50) * 3;
}

void OldMan::on_create() {
    sprite = "s_hal";
}

void OldMan::on_release(double x, double y) {
    // Cleared before the early return, so a button press from an earlier release cannot block a
    // new touch on his picture.
    button_took_release_ = false;
    if (qs != 1 || state::release_under_info_popup(game())) return;
    if (kAcceptButton.holds(x, y)) {
        button_took_release_ = true;
        accept();
    } else if (kDeclineButton.holds(x, y)) {
        button_took_release_ = true;
        world().play("sd_info");
        qs = 0;
    }
}

void OldMan::accept() {
    // The tap that accepts has just been saved: that save is what a player would want back.
    world().services().save.keep_restore_point("before-reset");
    world().play("sd_aniget");
    world().destroy_all(state::kinds::kPotato);
    // Floor and stage are reset before the new potato is created, because its create handler takes
    // its hit points from the record.
    st().f = 1;
    st().stage = 1;
    world().create<Potato>(kPotatoX, kPotatoY, kPotatoDepth);
    // This pays the amount fixed when the offer opened; working it out here would use floor 1.
    st().potato += reward;
    qs = 0;
}

// Relies on on_release having run first for the same touch, since that sets the flag tested here.
void OldMan::on_release_self(double, double) {
    if (button_took_release_ || !(st().f >= kOldManFromFloor) || state::release_under_info_popup(game()))
        return;
    qs = 1;
    reward = old_man_reward(st().f, st().potatogetlv);
    world().play("sd_info");
}

void OldMan::on_draw(engine::Canvas& canvas) {
    if (!(st().f >= kOldManFromFloor)) return;
    if (qs != 1) {
        canvas.sprite(sprite, 0, x, y);
        return;
    }
    // He stands in front of his speech panel; the buttons come last, so they are never hidden.
    canvas.sprite("s_qs", 0, 180, 240);
    canvas.sprite(sprite, 0, x, y);
    canvas.text(kOfferText, 85, 205, engine::Align::Left);
    canvas.sprite("s_topmenu", 0, 128, 300);
    canvas.sprite("s_potato1icon", 0, 96, 300);
    widgets::draw_amount_beside_icon(canvas, state::number_text(reward, notation()), 170, 300, 96);
    canvas.sprite("s_topmenu", 0, 232, 300);
    canvas.text("싫어요", 232, 300, engine::Align::Centre);
}

void OldMan::visit_fields(const engine::FieldVisitor& visit) const {
    visit("qs", qs);
    visit("reward", reward);
}

}  // namespace field
