#include "field/info_popup.h"

#include <string>

#include "content/animal_rows.h"
#include "content/tool_rows.h"
#include "field/potato.h"
#include "state/controller_base.h"
#include "state/number_text.h"

namespace field {

namespace {

constexpr double kFirstRowY = 130, kRowStep = 60;

}  // namespace

void InfoPopup::on_create() {
    sprite = "s_infopotato";
    depth = -100;  // in front of everything
}

void InfoPopup::on_release(double, double) {
    // The controller has already handled this release, so a tap on the info button closes
    // this pop-up and opens no new one.
    if (auto* c = state::controller(game()); c && c->potatoinfo == 1) {
        c->potatoinfo = 0;
        world().play("sd_info");
    }
    destroy();
}

void InfoPopup::on_draw(engine::Canvas& canvas) {
    canvas.sprite(sprite, 0, x, y);
    canvas.text("<아이템 획득정보>", 110, 80);
    // One row per tier that can drop, with the first floor its drop row applies on.
    int row = 0;
    for (const DropRow& drop : item_drops()) {
        double y_row = kFirstRowY + kRowStep * row++;
        if (drop.tool_hi > 0) canvas.sprite(content::tier_of(content::kTools, drop.tier).icon, 0, 80, y_row);
        if (drop.ani_hi > 0)
            canvas.sprite(content::tier_of(content::kAnimals, drop.tier).icon, 0, 140, y_row);
        canvas.text(state::whole_text(drop.from) + "층~", 200, y_row);
    }
}

}  // namespace field
