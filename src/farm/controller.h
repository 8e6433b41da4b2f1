#pragma once
// o_system, the controller: lives for the whole game. Puts the record to its start values and
// loads the save, builds the farm, runs the farm's clocks, derives the totals every frame and
// handles the back key.
#include <array>

#include "state/game.h"

namespace farm {

// Values of the controller's `map`.
inline constexpr double kFarmScreen = 1, kTowerScreen = 2;

// The controller's alarms.
enum ControllerAlarm {
    kAttackTimer = 0,
    kFiberDrain = 1,
    kJackpotTimer = 2,
    kBoxTimer = 3,
    kSynthesis = 4,
    kOnceASecond = 5,
    kTowerThrow = 6,
    kTowerCountdown = 7,
};

class Controller final : public state::Kind {
public:
    Controller() : Kind("o_system") {}

    // Screens and tabs (tier-indexed: [1] .. are used).
    double map = 1;
    std::array<double, 5> menu{0, 1, 0, 0, 0};
    std::array<double, 9> axepick{0, 1, 0, 0, 0, 0, 0, 0, 0};
    double fiverspeed = 0;
    double maxsic2 = 0;
    double composing = 0, composingtime = 0;
    double potatoinfo = 0;
    double towerstart = 0, towertimelow = 0;

    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_release(double x, double y) override;
    void on_key(int code) override;
    void on_draw(engine::Canvas& canvas) override;
    void visit_fields(const engine::FieldVisitor& visit) const override;

    // Frames until the next throw, from the total attack speed of the moment.
    double attack_period() const;
    void arm_jackpot_timer();

    // The selected tab of the farm screen, 1 to 4.
    int selected_tab() const;
    // The selected slot of the equipment and animal tabs, 1 to 8.
    int selected_slot() const;
    void select_slot(int tier);

    // The three amounts at the top, the same on the farm and the tower screen.
    void draw_top_bar(engine::Canvas& canvas);

private:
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
