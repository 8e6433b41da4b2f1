#pragma once
// o_infopotato: lists from which floor each tier can drop; closes on the next release.
#include "state/game.h"
#include "state/kind_names.h"

namespace field {

class InfoPopup final : public state::Kind {
public:
    InfoPopup() : Kind(state::kinds::kPotatoInfo) {}
    void on_create() override;
    void on_release(double x, double y) override;
    void on_draw(engine::Canvas& canvas) override;
};

}  // namespace field
