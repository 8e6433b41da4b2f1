/*
 * Plays the game by turning its current state into at most one tap per call. next_tap spaces the
 * taps out, and decide walks a fixed list of priorities and returns at the first match: whatever
 * is open in front, then the tower, the old man's offer, and last the farm's own buttons. The game
 * is only read here, so a choice takes effect when the host feeds the tap to a frame. An action of
 * several taps is not stored as a plan: each decision looks at the screen afresh and go_to names
 * the next step still needed. Only the last tap's frame, the side of the next draw and the floor
 * of the last offer are carried between calls.
 */
#include "app/autoplay.h"

#include <span>

#include "bonus/bonus_box.h"
#include "daily/day_reward.h"
#include "draws/roulette.h"
#include "farm/controller.h"
#include "farm/touch_targets.h"
#include "field/old_man.h"
#include "state/kind_names.h"
#include "tower/dragon_reward.h"
#include "tower/tower_screen.h"

namespace app {

namespace {

using engine::InputEvent;
using engine::TouchBox;
using state::GameState;

// The old man's offer is taken when it is worth more than this many of the cheapest harvest
// upgrade.
constexpr double kOfferWorthUpgrades = 10;
// He is asked again after this many more floors.
constexpr double kFloorsBetweenOffers = 10;

InputEvent tap_in(const TouchBox& box) {
    return InputEvent::release((box.left + box.right) / 2, (box.top + box.bottom) / 2);
}

InputEvent tap_on(const engine::Instance& inst) {
    return InputEvent::release(inst.x, inst.y);
}

// Gives the first upgrade priced in rubies, even if it is capped or too dear, so callers check
// both for nullptr and with affordable.
const widgets::Upgrade* ruby_upgrade() {
    for (const widgets::Upgrade* u : farm::harvest_upgrades()) {
        if (u->currency == &GameState::ruby) return u;
    }
    return nullptr;
}

// The cheapest harvest upgrade paid in potatoes, affordable or not; nullptr when all are capped.
const widgets::Upgrade* cheapest_potato_upgrade(const GameState& s) {
    const widgets::Upgrade* best = nullptr;
    for (const widgets::Upgrade* u : farm::harvest_upgrades()) {
        if (u->currency != &GameState::potato || widgets::capped(s, *u)) continue;
        // The price is read from the game state through a member pointer, so it is the current
        // one. On a tie the earlier upgrade stays.
        if (!best || s.*u->cost < s.*best->cost) best = u;
    }
    return best;
}

// Searches from the top tier down. A result of 0 means no tool is owned, which makes the shop
// search start at tier 1 and skips the equip step in decide.
int best_tool_owned(const GameState& s) {
    for (int tier = state::kToolTiers; tier >= 1; --tier) {
        if (s.axeget[tier] >= 1) return tier;
    }
    return 0;
}

// What to buy with potatoes: the cheapest affordable of the harvest upgrades, the next better
// tool in the shop and the animals not yet owned.
struct PotatoBuy {
    double cost = 0;
    const widgets::Upgrade* upgrade = nullptr;  // else a shop tier
    int tab = 0, tier = 0;
};

std::optional<PotatoBuy> cheapest_potato_buy(const GameState& s) {
    std::optional<PotatoBuy> best;
    auto offer = [&](PotatoBuy b) {
        // Keeps only what can be paid now. On equal cost the earlier offer wins: upgrades first,
        // then the tool, then animals.
        if (s.potato >= b.cost && (!best || b.cost < best->cost)) best = b;
    };
    for (const widgets::Upgrade* u : farm::harvest_upgrades()) {
        if (u->currency == &GameState::potato && widgets::affordable(s, *u)) offer({s.*u->cost, u, 0, 0});
    }
    // Tiers without a positive price are passed over. With tool 3 as the best, the search starts
    // at 4, and the first priced tier ends it even when it is too dear, so no later tool is
    // considered.
    for (int tier = best_tool_owned(s) + 1; tier <= state::kToolTiers; ++tier) {
        if (double price = farm::shop_price(farm::kEquipmentTab, tier); price > 0) {
            offer({price, nullptr, farm::kEquipmentTab, tier});
            break;  // only the next better one: a tool is worth having only while it is the best
        }
    }
    for (int tier = 1; tier <= state::kAnimalTiers; ++tier) {
        double price = farm::shop_price(farm::kAnimalTab, tier);
        if (price > 0 && s.aniget[tier] < 1) offer({price, nullptr, farm::kAnimalTab, tier});
    }
    return best;
}

// The taps that bring the farm screen to a tab, then to a slot of a collection tab.
std::optional<InputEvent> go_to(const farm::Controller& c, int tab, int tier = 0) {
    // One step per call, and nullopt once the screen is there. From the harvest tab, buying slot 3
    // of the equipment tab takes three decisions: the tab, the slot, then the caller's button.
    if (c.selected_tab() != tab) return tap_in(farm::tab_box(tab));
    if (tier != 0 && c.selected_slot() != tier) return tap_in(farm::slot_box(tier));
    return std::nullopt;
}

}  // namespace

// The match is exact and case-sensitive; any other word gives nullopt for the caller to handle.
std::optional<Policy> parse_policy(std::string_view word) {
    if (word == "idle") return Policy::Idle;
    if (word == "frugal") return Policy::Frugal;
    if (word == "eager") return Policy::Eager;
    return std::nullopt;
}

std::optional<InputEvent> Autoplayer::next_tap(const state::Game& game) {
    if (policy_ == Policy::Idle) return std::nullopt;
    // The tap is meant for the frame about to run, hence the one added.
    const std::int64_t frame = game.frame_number() + 1;
    if (frame - last_tap_frame_ < kTapGap) return std::nullopt;
    auto tap = decide(game);
    // Only a real tap restarts the gap. After a decision to wait, the next frame decides again at
    // once.
    if (tap) last_tap_frame_ = frame;
    return tap;
}

std::optional<InputEvent> Autoplayer::decide(const state::Game& game) {
    const farm::Controller* c = farm::controller(game);
    if (!c) return std::nullopt;
    const GameState& s = game.st;
    const bool eager = policy_ == Policy::Eager;

    // Whatever is up in front takes the release first: close it, or finish with it.
    if (const auto* box = game.first(state::kinds::kMessageBox)) return tap_on(*box);
    if (const auto* info = game.first(state::kinds::kPotatoInfo)) return tap_on(*info);
    if (const auto* shop = game.first(state::kinds::kFiberShop))
        return tap_on(*shop);  // off its offers: closes
    if (c->composing == 1) return std::nullopt;
    for (const char* kind : {state::kinds::kEquipmentDraw, state::kinds::kAnimalDraw}) {
        const auto* draw = game.first_of<draws::RoulettePopup>(kind);
        if (!draw) continue;
        if (draw->ing == 1) return std::nullopt;
        if (draw->chart == 1) return tap_on(*draw);
        const widgets::Upgrade* speed = ruby_upgrade();
        const bool rubies_for_speed = speed && widgets::affordable(s, *speed);
        // Spins again only if the ruby upgrade cannot be bought. Otherwise the draw is closed, so
        // that the farm steps further down can spend the rubies on it.
        if (eager && !rubies_for_speed && s.ruby >= draws::RoulettePopup::price(draws::Odds::Single)) {
            auto odds = s.ruby >= draws::RoulettePopup::price(draws::Odds::TenFold) ? draws::Odds::TenFold
                                                                                    : draws::Odds::Single;
            return tap_in(draw->paying_box(odds));
        }
        return tap_in(draws::RoulettePopup::close_box());
    }
    if (game.first(state::kinds::kDayReward)) {
        // A claimed row's button closes the pop-up.
        if (s.dayreward1 != 1 && s.dayreward2 == 1) return tap_in(daily::claim_box(true, true));
        // Also reached when neither reward is at 1; the tap then serves to close the pop-up.
        return tap_in(daily::claim_box(false, true));
    }
    if (const auto* reward = game.first_of<tower::DragonReward>(state::kinds::kDragonReward)) {
        // Takes two decisions: the doubling first, then leaving once doubled is no longer 0.
        return tap_in(reward->doubled == 0 ? reward->x2_box() : reward->leave_box());
    }
    for (const char* kind : {state::kinds::kBonusBox1, state::kinds::kBonusBox2}) {
        const auto* box = game.first_of<bonus::BonusBox>(kind);
        if (box && box->open == 1) return tap_in(bonus::claim_box());
    }
    if (c->map == farm::kTowerScreen) {
        // A run in progress gets no taps; the player waits for it to end.
        if (c->towerstart == 1) return std::nullopt;
        if (eager && s.dragonon == 1) return tap_in(tower::start_box());
        return tap_in(tower::leave_box());
    }
    if (s.popup == 1) return std::nullopt;  // a pop-up this player does not know: let it be

    const auto* old_man = game.first_of<field::OldMan>(state::kinds::kOldMan);
    if (old_man && old_man->qs == 1) {
        const widgets::Upgrade* cheapest = cheapest_potato_upgrade(s);
        // If the cheapest upgrade costs 200, a reward of 2001 is accepted and 2000 declined. With
        // every potato upgrade capped, any reward is accepted.
        const bool worth_it = !cheapest || old_man->reward > kOfferWorthUpgrades * (s.*cheapest->cost);
        return tap_in(worth_it ? field::accept_box() : field::decline_box());
    }

    if (eager) {
        for (const char* kind : {state::kinds::kBonusBox1, state::kinds::kBonusBox2}) {
            if (const auto* box = game.first(kind)) return tap_on(*box);
        }
        if (s.correcttime == 1 && (s.dayreward1 == 1 || s.dayreward2 == 1)) {
            return tap_in(farm::daily_reward_button_box());
        }
        if (s.dragonon == 1 && s.towerenter >= 1) {
            if (auto step = go_to(*c, farm::kTowerTab)) return step;
            return tap_in(tower::enter_box());
        }
    }

    // Comes before any spending. The slot has to be selected first, because the same action button
    // also buys from the shop, as the last go_to below relies on.
    if (int best = best_tool_owned(s); best != 0 && s.axeon[best] != 1) {
        if (auto step = go_to(*c, farm::kEquipmentTab, best)) return step;
        return tap_in(farm::action_button_box());
    }

    if (eager) {
        for (int tab : {farm::kEquipmentTab, farm::kAnimalTab}) {
            const std::span<const double> counts = tab == farm::kAnimalTab
                                                       ? std::span<const double>(s.aniget)
                                                       : std::span<const double>(s.axeget);
            // Index 0 is not a tier, so an array of 9 has top tier 8 and the loop tries 1 to 7;
            // the top tier is never put into synthesis.
            const int top_tier = static_cast<int>(counts.size()) - 1;
            for (int tier = 1; tier < top_tier; ++tier) {
                if (counts[tier] < farm::synthesis_needs()) continue;
                if (auto step = go_to(*c, tab, tier)) return step;
                return tap_in(farm::synthesis_button_box());
            }
        }
    }

    // Stands ahead of the draws so that they cannot use up rubies that already cover this upgrade.
    if (const widgets::Upgrade* speed = ruby_upgrade(); speed && widgets::affordable(s, *speed)) {
        if (auto step = go_to(*c, farm::kHarvestTab)) return step;
        return tap_in(speed->box);
    }
    if (eager && s.ruby >= draws::RoulettePopup::price(draws::Odds::Single)) {
        const int tab = next_draw_animals_ ? farm::kAnimalTab : farm::kEquipmentTab;
        if (auto step = go_to(*c, tab)) return step;
        // Flipped only together with the tap on the draw button. Flipping it during the tab step
        // would send the next decision to the other tab, and no draw would open.
        next_draw_animals_ = !next_draw_animals_;
        return tap_in(farm::draw_button_box());
    }

    // Chosen anew on each tap, so if a cheaper buy turns up between the tab and slot steps, the
    // player changes course to it.
    if (auto buy = cheapest_potato_buy(s)) {
        if (buy->upgrade) {
            if (auto step = go_to(*c, farm::kHarvestTab)) return step;
            return tap_in(buy->upgrade->box);
        }
        if (auto step = go_to(*c, buy->tab, buy->tier)) return step;
        return tap_in(farm::action_button_box());
    }

    // Last in line, so he is approached only when nothing else is worth a tap. After an approach
    // at floor 50 the next comes at floor 60 at the earliest.
    if (eager && old_man && s.f >= field::kOldManFromFloor &&
        s.f >= last_offer_floor_ + kFloorsBetweenOffers) {
        last_offer_floor_ = s.f;
        return tap_on(*old_man);
    }
    return std::nullopt;
}

}  // namespace app
