#pragma once
// The potato tower: the farm's tower tab, the tower screen with its upgrades and runs, and the
// way in and out. The controller's handlers call these while the tower tab or screen is up.
#include "engine/display_list.h"
#include "engine/touch_box.h"
#include "farm/controller.h"
#include "state/game.h"

namespace tower {

// The tower tab's content on the farm screen (tab 4).
void release_on_tower_tab(state::Game& game, farm::Controller& c, double x, double y);
void draw_tower_tab(const state::Game& game, engine::Canvas& canvas);

// The tower screen (map 2).
void release_on_tower_screen(state::Game& game, farm::Controller& c, double x, double y);
void draw_tower_screen(state::Game& game, farm::Controller& c, engine::Canvas& canvas);

// The controller's alarms 6 and 7 during a run.
void throw_timer(state::Game& game, farm::Controller& c);
void run_countdown(state::Game& game, farm::Controller& c);

void enter_tower(state::Game& game, farm::Controller& c);
void start_run(state::Game& game, farm::Controller& c);
// Back to the farm, from the leave button or the reward pop-up: the farm is rebuilt as at
// start-up and its timers run again.
void return_to_farm(state::Game& game);

// Where the tower tab and screen take their touches, for whoever plays by taps.
engine::TouchBox enter_box();  // the tower tab's entry button
engine::TouchBox leave_box();
engine::TouchBox start_box();

// Frames between two axes at the given speed (the attack timer's rule for odd numbers).
double throw_period(double towerspeed);

}  // namespace tower
