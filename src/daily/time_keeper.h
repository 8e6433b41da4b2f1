#pragma once
// o_systemsever, the time keeper: lives beside the controller for the whole game and owns the
// daily fields of the record (daytime, dayreward1, dayreward2, towerenter, correcttime).
#include "state/game.h"

namespace daily {

class TimeKeeper final : public state::Kind {
public:
    TimeKeeper() : Kind("o_systemsever") {}
    void on_create() override;

private:
    int device_day() const;
};

}  // namespace daily
