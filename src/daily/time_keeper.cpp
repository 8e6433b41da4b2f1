#include "daily/time_keeper.h"

namespace daily {

int TimeKeeper::device_day() const {
    return world().services().clock.now().day;
}

void TimeKeeper::on_create() {
    auto& s = st();
    s.correcttime = 0;
    s.daytime = device_day();
    s.dayreward1 = 1;
    s.dayreward2 = 1;
    s.towerenter = 3;
    game().timeload();
    // Only the day of the month is compared: a save from the 15th opened on a later 15th
    // does not count as a new day.
    if (s.daytime != device_day()) {
        s.dayreward1 = 1;
        s.dayreward2 = 1;
        s.towerenter = 3;
    }
}

}  // namespace daily
