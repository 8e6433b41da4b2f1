#include "bonus/bonus_box.h"

#include <cmath>

#include "state/controller_base.h"
#include "state/kind_names.h"
#include "state/number_text.h"

namespace bonus {

namespace {

struct BoxRow {
    const char* kind;
    const char* sprite;
    double x, y;
    const char* icon;
};

constexpr BoxRow kRows[3] = {
    {"", "", 0, 0, ""},
    {state::kinds::kBonusBox1, "s_ad1", 265, 102, "s_potato1icon"},
    {state::kinds::kBonusBox2, "s_ad2", 85, 88, "s_rubyicon"},
};
constexpr double kBoxDepth = -20;

constexpr engine::TouchBox kClose{238, 253, 164, 178};
constexpr engine::TouchBox kClaim{145, 214, 232, 255};
constexpr double kRubyReward = 50;

const BoxRow& row_of(BoxKind k) {
    return kRows[static_cast<int>(k)];
}

}  // namespace

engine::TouchBox claim_box() {
    return kClaim;
}

double potato_box_amount(const state::GameState& s) {
    return std::floor((s.needpotatoget + s.needpotatoattack) * (s.tattackspeed / 100)) + 500;
}

void box_timer(state::Game& game, bool on_farm_screen) {
    if (game.st.ading != 0 || !on_farm_screen) return;
    auto kind = game.random().integer(1, 2) == 1 ? BoxKind::Potato : BoxKind::Ruby;
    game.create<BonusBox>(row_of(kind).x, row_of(kind).y, kBoxDepth, kind);
}

BonusBox::BonusBox(BoxKind kind) : Kind(row_of(kind).kind), box_(kind) {
    sprite = row_of(kind).sprite;
}

void BonusBox::on_create() {
    st().ading = 1;
    open = 0;
    popup_at_step_ = st().popup;
    if (box_ == BoxKind::Potato) amount = potato_box_amount(st());
}

void BonusBox::on_step() {
    popup_at_step_ = st().popup;
    if (box_ == BoxKind::Potato) amount = potato_box_amount(st());
}

void BonusBox::on_release(double x, double y) {
    if (open != 1 || state::release_under_info_popup(game())) return;
    if (kClose.holds(x, y)) {
        world().play("sd_info");
        remove_box();
    } else if (kClaim.holds(x, y)) {
        box_ == BoxKind::Potato ? ad_potato() : ad_ruby();
    }
}

void BonusBox::on_release_self(double, double) {
    // A closed box under another pop-up stays shut: its panel would open behind that pop-up
    // and its claim would open the gate while the other one is still up. A tap on the
    // potato-info pop-up only closes that.
    if (open == 0 && (st().popup == 1 || popup_at_step_ == 1)) return;
    if (state::release_under_info_popup(game())) return;
    // The potato box speaks only when it first opens; the ruby box on every touch.
    if (box_ == BoxKind::Ruby || open == 0) world().play("sd_info");
    open = 1;
    st().popup = 1;
}

void BonusBox::ad_potato() {
    st().potato += potato_box_amount(st());  // the amount of the moment
    world().play("sd_up");
    remove_box();
}

void BonusBox::ad_ruby() {
    st().ruby += kRubyReward;
    world().play("sd_up");
    remove_box();
}

void BonusBox::remove_box() {
    destroy();
    st().popup = 0;
    st().ading = 0;
}

void BonusBox::on_draw(engine::Canvas& canvas) {
    canvas.sprite(sprite, 0, x, y);
    if (open != 1) return;
    canvas.sprite("s_adpanel", 0, 180, 220);
    canvas.sprite(row_of(box_).icon, 0, 155, 205);
    canvas.fitted_text(box_ == BoxKind::Potato ? state::number_text(amount, notation()) : "50", 175, 205,
                       276 - 175);
}

void BonusBox::visit_fields(const engine::FieldVisitor& visit) const {
    visit("open", open);
    if (box_ == BoxKind::Potato) visit("amount", amount);
}

}  // namespace bonus
