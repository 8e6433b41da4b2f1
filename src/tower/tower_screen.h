#pragma once
// The potato tower: the farm's tower tab, and the tower screen with its upgrades and runs. The
// farm draws the tab and passes it the releases on it; the controller shows the screen through
// state::Screen.
#include "engine/display_list.h"
#include "engine/touch_box.h"
#include "state/controller_base.h"
#include "state/game.h"
#include "state/screen.h"

namespace tower {

// The tower tab's content on the farm screen (tab 4).
void release_on_tower_tab(state::Game& game, state::ControllerBase& c, double x, double y);
void draw_tower_tab(const state::Game& game, engine::Canvas& canvas);

// The tower screen (map 2): its upgrades, the start of a run and the way back to the farm.
class TowerScreen final : public state::Screen {
public:
    explicit TowerScreen(state::Game& game) : game_(game) {}

    // Tower music and the dragon in; and out again.
    void enter(state::ControllerBase& c) override;
    void leave(state::ControllerBase& c) override;
    void release(state::ControllerBase& c, double x, double y) override;
    void draw(state::ControllerBase& c, engine::Canvas& canvas) override;
    // The controller's alarms 6 (the next axe) and 7 (the run's clock) during a run.
    void alarm(state::ControllerBase& c, int n) override;

private:
    state::Game& game_;
};

void start_run(state::Game& game, state::ControllerBase& c);

// Where the tower tab and screen take their touches, for whoever plays by taps.
engine::TouchBox enter_box();  // the tower tab's entry button
engine::TouchBox leave_box();
engine::TouchBox start_box();

// Frames between two axes at the given speed (the attack timer's rule for odd numbers).
double throw_period(double towerspeed);

}  // namespace tower
