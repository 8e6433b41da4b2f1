#pragma once
// o_system, the controller: lives for the whole game. Puts the record to its start values and
// loads the save, builds the farm, runs the farm's clocks, derives the totals every frame and
// handles the back key. The farm screen is its own; the tower screen is handed to it at
// start-up and reached through state::Screen.
#include <array>
#include <memory>

#include "state/controller_base.h"
#include "state/game_state.h"
#include "state/kind_names.h"
#include "state/screen.h"

namespace farm {

// The screen values and the alarms are the controller's; they are written down with the part of
// it that other rooms reach.
using state::kFarmScreen;
using state::kTowerScreen;
using enum state::ControllerAlarm;

class Controller final : public state::ControllerBase {
public:
    // `tower` is the tower screen, never null.
    explicit Controller(std::unique_ptr<state::Screen> tower)
        : ControllerBase(state::kinds::kController), tower_(std::move(tower)) {}

    // The farm's tabs and the selected slot of the collection tabs (tier-indexed: [1] .. are
    // used).
    std::array<double, 5> menu{0, 1, 0, 0, 0};
    state::TierArray<state::kMostTiers> axepick{0, 1};  // the selected slot of a collection tab
    double fiverspeed = 0;                              // the attack speed that high-speed gathering adds
    double maxsic2 = 0;
    double composing = 0, composingtime = 0;

    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_release(double x, double y) override;
    void on_key(int code) override;
    void on_draw(engine::Canvas& canvas) override;
    void visit_fields(const engine::FieldVisitor& visit) const override;

    void arm_jackpot_timer() override;
    void enter_tower() override;
    void return_to_farm() override;

    // Frames until the next throw, from the total attack speed of the moment.
    double attack_period() const;

    // The selected tab of the farm screen, 1 to 4.
    int selected_tab() const;
    // The selected slot of the equipment and animal tabs, 1 to 8.
    int selected_slot() const;
    void select_slot(int tier);

private:
    std::unique_ptr<state::Screen> tower_;

    void throw_equipped_tool();
    void derive_stats();

    // The farm screen's frame: top bar, buttons, tab bar (screen_frame.cpp).
    void release_on_farm(double x, double y);
    void draw_farm(engine::Canvas& canvas);
    void select_tab(int tab);  // as a touch on the tab bar does, with its sound

    // The harvest tab and high-speed gathering (harvest_tab.cpp).
    void release_on_harvest_tab(double x, double y);
    void draw_harvest_tab(engine::Canvas& canvas);
    void toggle_high_speed_gathering();

    // The equipment and animal tabs and their synthesis (collection_tabs.cpp).
    void release_on_collection_tab(double x, double y);
    void draw_collection_tab(engine::Canvas& canvas);
    void keep_synthesis_running();
    void synthesis_tick();
};

// The farm's controller, or nullptr while none lives (never in play).
Controller* controller(const state::Game& game);

}  // namespace farm
