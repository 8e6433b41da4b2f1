// The equipment tab "장비" and the animal tab "동물": twins, one piece of code driven by the
// item rows and a table of their differences. A grid of the tiers, the selected tier's card,
// equip or buy, and synthesis of ten into one of the next tier (alarm 4).
#include <span>
#include <string>

#include "content/animal_rows.h"
#include "content/tool_rows.h"
#include "draws/roulette.h"
#include "engine/touch_box.h"
#include "farm/controller.h"
#include "farm/item_card.h"
#include "farm/touch_targets.h"
#include "state/number_text.h"
#include "widgets/drawing.h"

namespace farm {

namespace {

using state::GameState;
using widgets::draw_progress_bar;

struct CollectionTab {
    content::Items items;
    std::span<double> (*counts)(GameState&);
    bool equips;  // tools are equipped; animals count once owned
    const char* buy_cue;
    const char* synthesis_cue;
    const char* owned_label;  // the greyed plate of an owned tier that cannot be equipped

    int tiers() const { return static_cast<int>(items.size()); }
    const content::Item& item(int tier) const { return content::tier_of(items, tier); }
};

const CollectionTab kEquipment{content::kTools,
                               [](GameState& s) { return std::span<double>(s.axeget); },
                               true,
                               "sd_up",
                               "sd_comaxe",
                               ""};

const CollectionTab kAnimals{content::kAnimals,
                             [](GameState& s) { return std::span<double>(s.aniget); },
                             false,
                             "sd_aniget",
                             "sd_comani",
                             "보유중"};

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
    return slot_of(tier).box;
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
    return tab_of(tab).item(tier).cost;
}

double synthesis_needs() {
    return kSynthesisNeeds;
}

void Controller::release_on_collection_tab(double x, double y) {
    const CollectionTab& tab = tab_of(selected_tab());
    auto& s = st();
    for (int tier = 1; tier <= tab.tiers(); ++tier) {
        if (slot_of(tier).box.holds(x, y)) {
            world().play("sd_pick");
            select_slot(tier);
        }
    }
    const int tier = selected_slot();
    const std::span<double> counts = tab.counts(s);
    const content::Item& item = tab.item(tier);
    if (kActionButton.holds(x, y)) {
        if (counts[tier] >= 1) {
            if (tab.equips && s.axeon[tier] != 1) {
                world().play("sd_axe");
                for (int t = 1; t <= state::kToolTiers; ++t) s.axeon[t] = t == tier ? 1 : 0;
            }
        } else if (item.cost > 0 && s.potato >= item.cost) {
            s.potato -= item.cost;
            counts[tier] = 1;  // a bought tool waits for the next touch to be equipped
            world().play(tab.buy_cue);
        }
    }
    if (kSynthesisButton.holds(x, y) && tier < tab.tiers() && counts[tier] >= kSynthesisNeeds) {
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
        const std::span<double> counts = tab.counts(st());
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
    auto& s = st();
    const std::span<const double> counts = tab.counts(s);
    const int tier = selected_slot();
    const content::Item& item = tab.item(tier);
    const Slot slot = slot_of(tier);

    for (int t = 1; t <= tab.tiers(); ++t) {
        const Slot at = slot_of(t);
        canvas.sprite(tab.item(t).icon, 0, at.icon_x, at.icon_y);
    }
    canvas.sprite("s_topmenu", 0, 260, 510);
    canvas.sprite("s_rubyicon", 0, 230, 510);
    canvas.text("뽑기", 270, 510, Align::Centre);
    // The mark's check (frame 0) reads as "in use": the equipped tool, or an owned animal.
    const bool in_use = counts[tier] >= 1 && (!tab.equips || s.axeon[tier] == 1);
    canvas.sprite("s_check", in_use ? 0 : 1, slot.icon_x, slot.icon_y);
    draw_card_text(canvas, item, tab.equips);
    // Left of the draw button on the same row.
    canvas.fitted_text("보유 : " + state::amount_text(counts[tier], notation()), 100, 500, 2 * 86,
                       Align::Centre);

    const bool equipped = tab.equips && s.axeon[tier] == 1;
    draw_action_button(canvas, item, tier, {counts[tier], tab.equips, equipped, tab.owned_label});

    if (tier < tab.tiers()) {
        if (composing == 1) {
            draw_progress_bar(canvas, 50, 522, 150, 538, composingtime / kSynthesisFrames * 100);
        } else {
            canvas.sprite(counts[tier] >= kSynthesisNeeds ? "s_topmenu" : "s_topmenu2", 0, 100, 530);
            canvas.text("합성", 100, 530, Align::Centre);
        }
    }
}

}  // namespace farm
