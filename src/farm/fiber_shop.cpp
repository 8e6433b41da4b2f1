/*
 * Trades rubies for fiber in a pop-up. A release on an offer the player can pay makes the trade
 * and leaves the pop-up open for another; a release outside both offers closes it. The harvest tab
 * sets st().popup to 1 on opening, which holds back the controller's own touch handling.
 */
#include "farm/fiber_shop.h"

#include "engine/touch_box.h"

namespace farm {

namespace {

struct Offer {
    engine::TouchBox box;
    double rubies, fiber;
    double y;
    int picture;  // frame of s_itemsic
    const char* cost;
};

constexpr Offer kOffers[] = {
    {{172, 268, 184, 216}, 10, 1000, 200, 0, "10"},
    {{172, 268, 264, 296}, 100, 10000, 280, 3, "100"},
};

}  // namespace

void FiberShop::on_release(double x, double y) {
    for (const Offer& o : kOffers) {
        if (!o.box.holds(x, y)) continue;
        // Too few rubies: nothing at all, and the exchange stays open.
        if (st().ruby >= o.rubies) {
            world().play("sd_sic2");
            st().ruby -= o.rubies;
            st().sic2 += o.fiber;
        }
        return;
    }
    world().play("sd_info");
    // Must be cleared on closing, or the controller would go on ignoring releases.
    st().popup = 0;
    destroy();
}

void FiberShop::on_draw(engine::Canvas& canvas) {
    canvas.sprite(sprite, 0, x, y);
    for (const Offer& o : kOffers) {
        canvas.sprite("s_itemsic", o.picture, 130, o.y);
        canvas.sprite("s_topmenu", 0, 220, o.y);
        canvas.sprite("s_rubyicon", 0, 190, o.y);
        canvas.text(o.cost, 230, o.y, engine::Align::Centre);
    }
}

}  // namespace farm
