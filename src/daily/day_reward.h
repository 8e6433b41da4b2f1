#pragma once
// o_dayreward: the daily reward pop-up, a potato amount and 50 rubies, each claimed once a day,
// single ("X1") or doubled ("X2").
#include "engine/touch_box.h"
#include "state/game.h"
#include "state/kind_names.h"

namespace daily {

inline constexpr double kDayRewardX = 180, kDayRewardY = 250, kDayRewardDepth = -30;

// The potato reward offered on opening.
double daily_potato_reward(const state::GameState& s);

class DayReward final : public state::Kind {
public:
    DayReward() : Kind(state::kinds::kDayReward) {}

    double potatoreward = 0;  // fixed when the pop-up opens

    void on_create() override;
    void on_release(double x, double y) override;
    void on_draw(engine::Canvas& canvas) override;
    void visit_fields(const engine::FieldVisitor& visit) const override;

    // The doubled claims.
    void ad_daypotato();
    void ad_dayruby();

private:
    void close();
};

// The claim buttons: the potato row or the ruby row, doubled ("X2") or single ("X1"). A touch
// on a row already claimed, or anywhere else, closes the pop-up.
engine::TouchBox claim_box(bool ruby_row, bool doubled);

// Opens the pop-up from the top bar's button: the gate closes while it is up.
void open_daily_reward(state::Game& game);

}  // namespace daily
