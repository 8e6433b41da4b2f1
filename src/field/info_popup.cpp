#include "field/info_popup.h"

#include <string>

#include "state/controller_base.h"

namespace field {

namespace {

constexpr const char* kFromFloor[7] = {"101층~", "201층~",  "401층~", "601층~",
                                       "801층~", "1001층~", "1201층~"};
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
    for (int row = 0; row < 7; ++row) {
        double y_row = kFirstRowY + kRowStep * row;
        canvas.sprite("s_iaxe" + std::to_string(row + 1), 0, 80, y_row);
        canvas.sprite("s_iani" + std::to_string(row + 1), 0, 140, y_row);
        canvas.text(kFromFloor[row], 200, y_row);
    }
}

}  // namespace field
