#pragma once
// A screen the controller shows in place of the farm: the tower's. The controller holds it
// through this interface (it is handed one at start-up), switches to it and back, passes it the
// releases and the drawing while it is up, and the alarms that belong to it.
#include "engine/display_list.h"

namespace state {

class ControllerBase;

class Screen {
public:
    virtual ~Screen() = default;

    // The controller has just switched to this screen, or is about to switch back to the farm.
    virtual void enter(ControllerBase& c) = 0;
    virtual void leave(ControllerBase& c) = 0;

    virtual void release(ControllerBase& c, double x, double y) = 0;
    virtual void draw(ControllerBase& c, engine::Canvas& canvas) = 0;
    // One of the controller's alarms that belong to this screen.
    virtual void alarm(ControllerBase& c, int n) = 0;
};

}  // namespace state
