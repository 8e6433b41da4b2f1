#pragma once
// The flying rewards: each flies up out of the potato on a spinning arc, falls back and pays
// its reward into the record when it passes the pay-out line.
#include "state/game.h"

namespace field {

inline constexpr double kPayOutLine = 250;

enum class PickupKind {
    Potato,     // o_potatopic
    Fiber,      // o_sicpic
    Ruby,       // o_rubypic
    Tool,       // o_itemaxe1 .. o_itemaxe7
    Animal,     // o_itemani1 .. o_itemani7
    Potato2,    // o_potatopic2
    Fiber2,     // o_sicpic2
    Ruby2,      // o_rubypic2
    TowerRuby,  // o_rubypic3: the rubies of a dragon floor, paid wherever the player is by then
};

inline constexpr double kPotatoPickupDepth = -10, kFiberPickupDepth = -11, kRubyPickupDepth = -12,
                        kItemPickupDepth = -13;

class Pickup final : public state::Kind {
public:
    // `tier` matters only for the tool and animal items, `fruby` only for the tower's rubies.
    Pickup(PickupKind kind, int tier = 0, double fruby = 0);

    void on_create() override;
    void on_step() override;
    void visit_fields(const engine::FieldVisitor& visit) const override;

private:
    void pay();
    PickupKind pickup_;
    int tier_;
    double fruby_;
};

// Creates a pickup at (x, y) at the depth its kind flies at.
Pickup& spawn_pickup(state::Game& game, PickupKind kind, double x, double y, int tier = 0, double fruby = 0);

}  // namespace field
