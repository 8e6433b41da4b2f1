// The equipment tab "장비" and the animal tab "동물": twins, one piece of code driven by a
// table of their differences. A grid of eight tiers, the selected tier's card, equip or buy,
// and synthesis of ten into one of the next tier (alarm 4).
#include <string>

#include "draws/roulette.h"
#include "engine/touch_box.h"
#include "farm/controller.h"
#include "farm/touch_targets.h"
#include "state/number_text.h"
#include "widgets/drawing.h"

namespace farm {

namespace {

using state::GameState;
using widgets::draw_progress_bar;

struct TierCard {
    const char* description;
    double cost;             // 0: not sold
    const char* cost_label;  // fixed texts, not the number display rule
};

struct CollectionTab {
    state::TierArray GameState::*counts;
    const char* icon;  // icon name without its tier number
    bool equips;       // tools are equipped; animals count once owned
    const char* buy_cue;
    const char* synthesis_cue;
    const char* owned_label;  // the greyed plate of an owned tier that cannot be equipped
    TierCard cards[9];
};

constexpr CollectionTab kEquipment{
    &GameState::axeget,
    "s_iaxe",
    true,
    "sd_up",
    "sd_comaxe",
    "",
    {{"", 0, ""},
     {"<곡괭이>\n수확량 +1\n공격력 +1\n속도 +100%", 0, ""},
     {"<모종삽>\n수확량 +10\n공격력 +10\n속도 +200%", 3000, "3000"},
     {"<물뿌리개>\n수확량 +15\n공격력 +15\n속도 +250%", 8000, "8000"},
     {"<수확의낫>\n수확량 +70\n공격력 +50\n속도 +300%", 400000, "40만"},
     {"<참새>\n수확량 +50\n공격력 +80\n속도 +400%", 900000, "90만"},
     {"<파이어소드>\n수확량 +120\n공격력 +150\n속도 +600%", 12000000, "1200만"},
     {"<황금곡괭이>\n수확량 +150\n공격력 +150\n속도 +700%", 20000000, "2000만"},
     {"<칠지도>\n수확량 +300\n공격력 +300\n속도 +1000%", 0, "구매불가"}}};

constexpr CollectionTab kAnimals{&GameState::aniget,
                                 "s_iani",
                                 false,
                                 "sd_aniget",
                                 "sd_comani",
                                 "보유중",
                                 {{"", 0, ""},
                                  {"<토끼>\n속도 +50%", 1000, "1000"},
                                  {"<거북이>\n수확량 +30", 5000, "5000"},
                                  {"<까마귀>\n공격력 +30", 10000, "1만"},
                                  {"<뱀>\n수확량 +50", 250000, "25만"},
                                  {"<곰돌이>\n공격력 +50\n속도 +50%", 700000, "70만"},
                                  {"<코끼리>\n수확량 +50\n공격력 +100\n속도 +100%", 8000000, "800만"},
                                  {"<기린>\n수확량 +100\n공격력 +50\n속도 +150%", 15000000, "1500만"},
                                  {"<화염드래곤>\n수확량 +200\n공격력 +200\n속도 +200%", 0, "구매불가"}}};

struct Slot {
    engine::TouchBox box;
    double icon_x, icon_y;
};

// The touch boxes sit a little off the icons in the third row; both are as the game has them.
constexpr Slot kSlots[9] = {
    {{0, 0, 0, 0}, 0, 0},
    {{20, 70, 310, 360}, 45, 335},
    {{75, 125, 310, 360}, 100, 335},
    {{130, 180, 310, 360}, 155, 335},
    {{20, 70, 365, 415}, 45, 390},
    {{75, 125, 365, 415}, 100, 390},
    {{130, 180, 365, 415}, 155, 390},
    {{20, 70, 430, 480}, 45, 445},
    {{75, 125, 430, 480}, 100, 445},
};

constexpr engine::TouchBox kActionButton{212, 308, 434, 466};
constexpr engine::TouchBox kSynthesisButton{52, 148, 514, 546};
constexpr engine::TouchBox kDrawButton{212, 308, 494, 526};

constexpr double kSynthesisFrames = 180;
constexpr double kSynthesisNeeds = 11;  // ten are merged and at least one stays
constexpr double kSynthesisTaken = 10;

const CollectionTab& tab_of(int selected_tab) {
    return selected_tab == kAnimalTab ? kAnimals : kEquipment;
}

}  // namespace

engine::TouchBox slot_box(int tier) {
    return kSlots[tier].box;
}

engine::TouchBox action_button_box() {
    return kActionButton;
}

engine::TouchBox synthesis_button_box() {
    return kSynthesisButton;
}

engine::TouchBox draw_button_box() {
    return kDrawButton;
}

double shop_price(int tab, int tier) {
    return tab_of(tab).cards[tier].cost;
}

double synthesis_needs() {
    return kSynthesisNeeds;
}

void Controller::release_on_collection_tab(double x, double y) {
    const CollectionTab& tab = tab_of(selected_tab());
    auto& s = st();
    for (int tier = 1; tier <= state::kTiers; ++tier) {
        if (kSlots[tier].box.holds(x, y)) {
            world().play("sd_pick");
            select_slot(tier);
        }
    }
    const int tier = selected_slot();
    auto& counts = s.*tab.counts;
    const TierCard& card = tab.cards[tier];
    if (kActionButton.holds(x, y)) {
        if (counts[tier] >= 1) {
            if (tab.equips && s.axeon[tier] != 1) {
                world().play("sd_axe");
                for (int t = 1; t <= state::kTiers; ++t) s.axeon[t] = t == tier ? 1 : 0;
            }
        } else if (card.cost > 0 && s.potato >= card.cost) {
            s.potato -= card.cost;
            counts[tier] = 1;  // a bought tool waits for the next touch to be equipped
            world().play(tab.buy_cue);
        }
    }
    if (kSynthesisButton.holds(x, y) && tier < state::kTiers && counts[tier] >= kSynthesisNeeds) {
        composing = 1;  // nothing else at the touch: the step below starts the countdown
    }
    if (kDrawButton.holds(x, y)) {
        draws::open_draw(game(),
                         selected_tab() == kAnimalTab ? draws::DrawKind::Animal : draws::DrawKind::Equipment);
    }
}

// Runs in the step, before drawing: while a synthesis is on, the gate stays closed and the
// countdown fires every frame, from the frame of the touch on.
void Controller::keep_synthesis_running() {
    if (composing != 1) return;
    st().popup = 1;
    set_alarm(kSynthesis, 1);
}

void Controller::synthesis_tick() {
    if (composing != 1) return;
    if (composingtime < kSynthesisFrames) {
        composingtime += 1;
        set_alarm(kSynthesis, 1);
    } else {
        const CollectionTab& tab = tab_of(selected_tab());
        const int tier = selected_slot();
        auto& counts = st().*tab.counts;
        world().play("sd_ppop1");
        composingtime = 0;
        composing = 0;
        st().popup = 0;
        counts[tier] -= kSynthesisTaken;
        counts[tier + 1] += 1;
        select_slot(tier + 1);
    }
    if (static_cast<long long>(composingtime) % 30 == 2) world().play(tab_of(selected_tab()).synthesis_cue);
}

void Controller::draw_collection_tab(engine::Canvas& canvas) {
    using engine::Align;
    const CollectionTab& tab = tab_of(selected_tab());
    const auto& s = st();
    const auto& counts = s.*tab.counts;
    const int tier = selected_slot();
    const TierCard& card = tab.cards[tier];

    for (int t = 1; t <= state::kTiers; ++t) {
        canvas.sprite(tab.icon + std::to_string(t), 0, kSlots[t].icon_x, kSlots[t].icon_y);
    }
    canvas.sprite("s_topmenu", 0, 260, 510);
    canvas.sprite("s_rubyicon", 0, 230, 510);
    canvas.text("뽑기", 270, 510, Align::Centre);
    // The mark's check (frame 0) reads as "in use": the equipped tool, or an owned animal.
    const bool in_use = counts[tier] >= 1 && (!tab.equips || s.axeon[tier] == 1);
    canvas.sprite("s_check", in_use ? 0 : 1, kSlots[tier].icon_x, kSlots[tier].icon_y);
    canvas.text(card.description, 260, 370, Align::Centre);
    // Left of the draw button on the same row.
    canvas.fitted_text("보유 : " + state::amount_text(counts[tier], notation()), 100, 500, 2 * 86,
                       Align::Centre);

    // The action button shows what a touch would do.
    if (counts[tier] < 1 && card.cost > 0) {
        canvas.sprite("s_topmenu", 0, 260, 455);
        canvas.sprite("s_potato1icon", 0, 230, 455);
        canvas.text(card.cost_label, tier >= 6 ? 275 : 280, 455, Align::Centre);
    } else if (counts[tier] < 1) {  // not for sale
        canvas.sprite("s_topmenu2", 0, 260, 455);
        canvas.text("구매불가", 260, 455, Align::Centre);
    } else if (!tab.equips) {
        canvas.sprite("s_topmenu2", 0, 260, 455);
        canvas.text(tab.owned_label, 260, 455, Align::Centre);
    } else if (s.axeon[tier] != 1) {
        canvas.sprite("s_topmenu", 0, 260, 455);
        canvas.text("착용", 260, 455, Align::Centre);
    } else {
        canvas.sprite("s_topmenu2", 0, 260, 455);
        canvas.text("착용중", 260, 455, Align::Centre);
    }

    if (tier < state::kTiers) {
        if (composing == 1) {
            draw_progress_bar(canvas, 50, 522, 150, 538, composingtime / kSynthesisFrames * 100);
        } else {
            canvas.sprite(counts[tier] >= kSynthesisNeeds ? "s_topmenu" : "s_topmenu2", 0, 100, 530);
            canvas.text("합성", 100, 530, Align::Centre);
        }
    }
}

}  // namespace farm
