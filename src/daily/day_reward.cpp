/*
 * Runs the daily reward pop-up from opening to closing. Opening it creates the object and sets
 * `popup`; the potato amount is worked out once on creation, so the amount drawn is the amount
 * paid. A flag of 1 marks a row as claimable, and a claim pays out, clears the flag and leaves the
 * pop-up open with the row drawn as claimed. Closing resets `popup` and destroys the object.
 */
#include "daily/day_reward.h"

#include <cmath>

#include "state/number_text.h"

namespace daily {

namespace {

// The boxes are centred on the buttons that on_draw places: x 130 and 230, y 40 below each row
// (190 + 40 = 230, 270 + 40 = 310). Move both together.
constexpr engine::TouchBox kPotatoX2{82, 178, 214, 246};
constexpr engine::TouchBox kPotatoX1{182, 278, 214, 246};
constexpr engine::TouchBox kRubyX2{82, 178, 294, 326};
constexpr engine::TouchBox kRubyX1{182, 278, 294, 326};
constexpr double kRubyReward = 50;

}  // namespace

engine::TouchBox claim_box(bool ruby_row, bool doubled) {
    if (ruby_row) return doubled ? kRubyX2 : kRubyX1;
    return doubled ? kPotatoX2 : kPotatoX1;
}

double daily_potato_reward(const state::GameState& s) {
    // Rounded down before the fixed 510 is added: needs of 100 and 50 at a `tattackspeed` of 150
    // give 225 + 510 = 735.
    return std::floor((s.needpotatoget + s.needpotatoattack) * (s.tattackspeed / 100)) + 510;
}

void open_daily_reward(state::Game& game) {
    game.play("sd_info");
    game.create<DayReward>(kDayRewardX, kDayRewardY, kDayRewardDepth);
    game.st.popup = 1;
}

void DayReward::on_create() {
    sprite = "s_dayreward";
    potatoreward = daily_potato_reward(st());
}

void DayReward::on_release(double x, double y) {
    game().timesave();  // first, on every release
    auto& s = st();
    if (kPotatoX2.holds(x, y)) {
        s.dayreward1 == 1 ? ad_daypotato() : close();
    } else if (kPotatoX1.holds(x, y)) {
        if (s.dayreward1 == 1) {
            s.potato += potatoreward;
            world().play("sd_ppop1");
            // Clearing the flag stops a second payout: the next touch on this row takes the
            // closing branch.
            s.dayreward1 = 0;
        } else {
            close();
        }
    } else if (kRubyX2.holds(x, y)) {
        s.dayreward2 == 1 ? ad_dayruby() : close();
    } else if (kRubyX1.holds(x, y)) {
        if (s.dayreward2 == 1) {
            s.ruby += kRubyReward;
            world().play("sd_ppop1");
            s.dayreward2 = 0;
        } else {
            close();
        }
    } else {
        close();
    }
}

// Pays without looking at the flag, so the caller must check that `dayreward1` is 1, as on_release
// does.
void DayReward::ad_daypotato() {
    st().potato += 2 * potatoreward;
    world().play("sd_ppop1");
    st().dayreward1 = 0;
}

void DayReward::ad_dayruby() {
    st().ruby += 2 * kRubyReward;
    world().play("sd_ppop1");
    st().dayreward2 = 0;
}

void DayReward::close() {
    world().play("sd_info");
    st().popup = 0;
    destroy();
}

void DayReward::on_draw(engine::Canvas& canvas) {
    using engine::Align;
    canvas.sprite(sprite, 0, x, y);
    canvas.text("<일일보상>", 180, 160, Align::Centre);
    // Built anew on every draw, so a claim shows at the next one. The ruby text is a literal and
    // has to be changed along with kRubyReward.
    struct Row {
        double flag;
        const char* icon;
        std::string amount;
        double y;
    } rows[] = {{st().dayreward1, "s_potato1icon", state::number_text(potatoreward, notation()), 190},
                {st().dayreward2, "s_rubyicon", "50", 270}};
    for (const Row& r : rows) {
        if (r.flag != 1) {
            canvas.text("획득환료", 180, r.y + 20, Align::Centre);
            continue;
        }
        canvas.sprite(r.icon, 0, 150, r.y);
        // A width of 62 centred on 195 spans 164 to 226.
        canvas.fitted_text(r.amount, 195, r.y, 2 * (195 - 164), Align::Centre);  // clear of the icon
        canvas.sprite("s_x2button", 0, 130, r.y + 40);
        canvas.text("X2", 130, r.y + 40, Align::Centre);
        canvas.sprite("s_topmenu", 0, 230, r.y + 40);
        canvas.text("X1", 230, r.y + 40, Align::Centre);
    }
}

void DayReward::visit_fields(const engine::FieldVisitor& visit) const {
    visit("potatoreward", potatoreward);
}

}  // namespace daily
