#pragma once
// The controller o_system as the other kinds reach it: the fields and alarms the game lets
// them touch, and the few things they ask of it. The farm's controller (farm/controller.h) is
// the one kind built on this; the field, the tower and the other rooms below the farm include
// this and never the farm.
#include "state/game.h"

namespace state {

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

class ControllerBase : public Kind {
public:
    double map = 1;           // the screen shown: kFarmScreen or kTowerScreen
    double potatoinfo = 0;    // 1 while the potato-info pop-up is up
    double towerstart = 0;    // 1 while a tower run is under way
    double towertimelow = 0;  // frames left of the run

    // Arms the jackpot timer anew: the potato does when it has paid a jackpot.
    virtual void arm_jackpot_timer() = 0;
    // Leaves the farm for the tower screen (the tower tab's enter button).
    virtual void enter_tower() = 0;
    // Back to the farm, from the tower's leave button or its reward pop-up: the farm is rebuilt
    // as at start-up and its timers run again.
    virtual void return_to_farm() = 0;

    // True while the release being handled falls on the potato-info pop-up. That release only
    // closes the pop-up, so nothing drawn beneath it takes it. The controller hears every
    // release first and sets this before anyone asks.
    bool release_under_info_popup() const { return release_under_info_popup_; }

protected:
    using Kind::Kind;
    bool release_under_info_popup_ = false;
};

// The game's controller, or nullptr while none lives (never in play).
ControllerBase* controller(const Game& game);

// The controller's release_under_info_popup(), false without a controller.
inline bool release_under_info_popup(const Game& game) {
    const ControllerBase* c = controller(game);
    return c && c->release_under_info_popup();
}

}  // namespace state
