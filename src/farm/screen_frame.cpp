// The farm screen's frame, whatever tab is selected: the top bar with the three currencies,
// the info and daily-reward buttons, the floor labels, the high-speed banner and the tab bar.
#include <string>

#include "daily/day_reward.h"
#include "engine/touch_box.h"
#include "farm/controller.h"
#include "farm/touch_targets.h"
#include "field/info_popup.h"
#include "state/number_text.h"
#include "tower/tower_screen.h"
#include "widgets/drawing.h"

namespace farm {

namespace {

using widgets::draw_progress_bar;

constexpr engine::TouchBox kInfoButton{7, 33, 7, 33};
constexpr engine::TouchBox kDailyRewardButton{7, 33, 37, 63};

struct Tab {
    engine::TouchBox box;
    double x;  // button anchor; the button sits at y 595, its label at y 630
    const char* label;
    const char* sprite;
};

// Tabs 1 to 4: harvest, equipment, animals, potato tower.
constexpr Tab kTabs[5] = {
    {{0, 0, 0, 0}, 0, "", ""},
    {{5, 55, 570, 620}, 30, "채집", "s_menu1"},
    {{80, 130, 570, 620}, 105, "장비", "s_menu2"},
    {{155, 205, 570, 620}, 180, "동물", "s_menu3"},
    {{230, 280, 570, 620}, 255, "감자의탑", "s_menu4"},
};
constexpr double kTabY = 595, kTabLabelY = 630;

}  // namespace

engine::TouchBox tab_box(int tab) {
    return kTabs[tab].box;
}

engine::TouchBox info_button_box() {
    return kInfoButton;
}

engine::TouchBox daily_reward_button_box() {
    return kDailyRewardButton;
}

void Controller::release_on_farm(double x, double y) {
    // Every box that holds the point acts; no two overlap.
    if (kInfoButton.holds(x, y) && potatoinfo == 0) {
        world().play("sd_info");
        game().create<field::InfoPopup>(180, 300, -10);
        potatoinfo = 1;
    }
    if (kDailyRewardButton.holds(x, y) && st().correcttime == 1) {
        daily::open_daily_reward(game());
    }
    for (int tab = 1; tab <= 4; ++tab) {
        if (kTabs[tab].box.holds(x, y)) select_tab(tab);
    }
    switch (selected_tab()) {
        case 1: release_on_harvest_tab(x, y); break;
        case kEquipmentTab:
        case kAnimalTab: release_on_collection_tab(x, y); break;
        default: tower::release_on_tower_tab(game(), *this, x, y); break;
    }
}

void Controller::select_tab(int tab) {
    world().play("sd_pick");
    // Entering either collection tab from another tab starts on slot 1.
    if ((tab == kEquipmentTab || tab == kAnimalTab) && menu[tab] != 1) select_slot(1);
    for (int t = 1; t <= 4; ++t) menu[t] = t == tab ? 1 : 0;
}

void Controller::draw_farm(engine::Canvas& canvas) {
    const auto& s = st();
    canvas.sprite("s_potatoback", 0, 0, 0);
    widgets::draw_top_bar(canvas, s, notation());
    canvas.sprite("s_bottombox", 0, 10, 300);
    canvas.sprite("s_infobutton", 0, 20, 20);
    if (s.correcttime == 1) {
        canvas.sprite("s_daybutton", 0, 20, 50);
        if (s.dayreward1 == 1 || s.dayreward2 == 1) canvas.sprite("s_redone", 0, 30, 40);
    }
    // Right of the daily-reward button.
    canvas.fitted_text("최고층 : " + state::amount_text(s.ftop, notation()) + "층", 350, 60, 350 - 36,
                       engine::Align::Right);
    for (int tab = 1; tab <= 4; ++tab) {
        canvas.sprite(kTabs[tab].sprite, menu[tab] == 1 ? 1 : 0, kTabs[tab].x, kTabY);
    }
    for (int tab = 1; tab <= 4; ++tab) {
        canvas.text(kTabs[tab].label, kTabs[tab].x, kTabLabelY, engine::Align::Centre);
    }
    canvas.fitted_text("감자농장 " + state::amount_text(s.f, notation()) + " 층", 180, 150, 340,
                       engine::Align::Centre);
    if (s.fiver == 1) {
        canvas.text("고속채집중!", 180, 90, engine::Align::Centre);
        // Before the drain's first look maxsic2 is 0: the gauge then shows full.
        draw_progress_bar(canvas, 130, 110, 230, 125, maxsic2 > 0 ? s.sic2 / maxsic2 * 100 : 100);
    }
    switch (selected_tab()) {
        case 1: draw_harvest_tab(canvas); break;
        case kEquipmentTab:
        case kAnimalTab: draw_collection_tab(canvas); break;
        default: tower::draw_tower_tab(game(), canvas); break;
    }
}

}  // namespace farm
