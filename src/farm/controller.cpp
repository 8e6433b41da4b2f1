#include "farm/controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bonus/bonus_box.h"
#include "content/animal_rows.h"
#include "content/tool_rows.h"
#include "farm/standing.h"
#include "field/thrown_tools.h"
#include "state/kind_names.h"
#include "state/number_text.h"

namespace farm {

namespace {

constexpr double kBaseAttackPeriod = 120;  // frames between throws at 100 percent speed
constexpr int kJackpotMin = 1800, kJackpotMax = 7200;
constexpr int kBoxMin = 3600, kBoxMax = 7200;            // the first box
constexpr int kBoxLaterMin = 1800, kBoxLaterMax = 3600;  // and the ones after
constexpr int kBoxAfterTowerMin = 1800, kBoxAfterTowerMax = 3600;

}  // namespace

Controller* controller(const state::Game& game) {
    return game.first_of<Controller>(state::kinds::kController);
}

void Controller::on_create() {
    // Double taps are plain taps and the generator is seeded once, by the front end.
    state::set_start_values_except_daily(st());
    game().gameload();
    // The own fields already hold their start values (see the header).
    create_standing_entities(game());
    set_alarm(kAttackTimer, 60);
    arm_jackpot_timer();
    set_alarm(kBoxTimer, static_cast<double>(world().random().integer(kBoxMin, kBoxMax)));
    set_alarm(kOnceASecond, 1);
    world().stop("sd_bgm2");
    world().loop("sd_bgm1");
}

double Controller::attack_period() const {
    double speed = st().tattackspeed + fiverspeed;
    // A save can hold any number. A total below 1 percent (zero, negative, not a number) would
    // give an endless, negative or undefined period; such a speed counts as the base 100.
    if (!(speed >= 1) || !std::isfinite(speed)) speed = 100;
    return kBaseAttackPeriod * (100 / speed);
}

void Controller::arm_jackpot_timer() {
    set_alarm(kJackpotTimer, static_cast<double>(world().random().integer(kJackpotMin, kJackpotMax)));
}

void Controller::on_alarm(int n) {
    switch (n) {
        case kAttackTimer:
            if (map != kFarmScreen) return;  // the return from the tower re-arms it
            throw_equipped_tool();
            set_alarm(kAttackTimer, attack_period());
            break;
        case kFiberDrain:
            if (map != kFarmScreen || st().fiver != 1) return;
            maxsic2 = std::max(maxsic2, st().sic2);
            if (st().sic2 > 0) {
                st().sic2 -= 1;
                set_alarm(kFiberDrain, 1);
            } else {
                st().fiver = 0;
                fiverspeed = 0;
            }
            break;
        case kJackpotTimer:
            st().jackpot = 0;  // the potato re-arms it when it pays
            break;
        case kSynthesis: synthesis_tick(); break;
        case kBoxTimer:
            bonus::box_timer(game(), map == kFarmScreen);
            set_alarm(kBoxTimer, static_cast<double>(world().random().integer(kBoxLaterMin, kBoxLaterMax)));
            break;
        case kTowerThrow:
        case kTowerCountdown: tower_->alarm(*this, n); break;
        case kOnceASecond:
            game().gamesave();
            if (map == kFarmScreen) {
                st().sic2 += st().secsic2;
                set_alarm(kOnceASecond, 60);
            }
            break;
        default: break;
    }
}

void Controller::throw_equipped_tool() {
    // One tool for every equip flag that is set: in play exactly one.
    for (int tier = 1; tier <= state::kToolTiers; ++tier) {
        if (st().axeon[tier] == 1) {
            game().create<field::ThrownTool>(field::kThrowX, field::kThrowY, field::kThrowDepth, tier);
        }
    }
}

void Controller::on_step() {
    derive_stats();
    keep_synthesis_running();
}

void Controller::derive_stats() {
    auto& s = st();
    // Stage is re-derived before collisions, so a clear sees the floor just cleared.
    s.stage = std::floor((s.f + 9) / 10);
    for (int tier = 1; tier <= state::kAnimalTiers; ++tier) {
        if (s.anion[tier] == 0 && s.aniget[tier] >= 1) {
            const content::Stats& adds = content::tier_of(content::kAnimals, tier).stats;
            s.potatoget += adds.yield;
            s.potatoattack += adds.attack;
            s.attackspeed += adds.speed;
            s.anion[tier] = 1;
        }
    }
    for (int tier = 1; tier <= state::kToolTiers; ++tier) {
        if (s.axeon[tier] != 1) continue;
        const content::Item& tool = content::tier_of(content::kTools, tier);
        s.tpotatoget = s.potatoget + tool.stats.yield;
        s.tpotatoattack = tool.attack_factor * (s.potatoattack + tool.stats.attack);
        s.tattackspeed = s.attackspeed + tool.stats.speed;
        break;  // the first equipped tool decides
    }
}

void Controller::on_release(double x, double y) {
    const engine::Instance* info = potatoinfo == 1 ? world().first(state::kinds::kPotatoInfo) : nullptr;
    release_under_info_popup_ = info && world().picture_holds(*info, x, y);
    game().gamesave();  // every release saves, whatever else it does
    if (st().popup == 1 || release_under_info_popup_) return;
    if (map == kFarmScreen) {
        release_on_farm(x, y);
    } else {
        tower_->release(*this, x, y);
    }
}

void Controller::on_key(int code) {
    if (code != engine::kBackKey) return;
    game().save_all();
    game().end_game();
}

void Controller::on_draw(engine::Canvas& canvas) {
    if (map == kFarmScreen) {
        draw_farm(canvas);
    } else {
        tower_->draw(*this, canvas);
    }
}

void Controller::enter_tower() {
    map = kTowerScreen;
    world().stop("sd_bgm1");
    st().fiver = 0;  // high-speed gathering ends, without its sound
    fiverspeed = 0;
    destroy_standing_entities(game());
    for (const content::Item& tool : content::kTools) game().destroy_all(tool.kind);
    game().destroy_all(state::kinds::kBonusBox1);
    game().destroy_all(state::kinds::kBonusBox2);
    tower_->enter(*this);
}

void Controller::return_to_farm() {
    tower_->leave(*this);  // the tower's music stops before the farm's starts
    world().loop("sd_bgm1");
    map = kFarmScreen;
    world().play("sd_info");
    create_standing_entities(game());
    for (int tab = 1; tab <= 4; ++tab) menu[tab] = tab == 1 ? 1 : 0;  // the harvest tab, silently
    set_alarm(kAttackTimer, attack_period());
    set_alarm(kOnceASecond, 60);
    st().ading = 0;
    set_alarm(kBoxTimer, static_cast<double>(world().random().integer(kBoxAfterTowerMin, kBoxAfterTowerMax)));
}

int Controller::selected_tab() const {
    for (int tab = 1; tab <= 4; ++tab) {
        if (menu[tab] == 1) return tab;
    }
    return 1;
}

int Controller::selected_slot() const {
    for (int tier = 1; tier <= state::kMostTiers; ++tier) {
        if (axepick[tier] == 1) return tier;
    }
    return 1;
}

void Controller::select_slot(int tier) {
    for (int t = 1; t <= state::kMostTiers; ++t) axepick[t] = t == tier ? 1 : 0;
}

void Controller::visit_fields(const engine::FieldVisitor& visit) const {
    visit("map", map);
    for (int i = 1; i <= 4; ++i) visit("menu" + std::to_string(i), menu[i]);
    for (int i = 1; i <= state::kMostTiers; ++i) visit("axepick" + std::to_string(i), axepick[i]);
    visit("fiverspeed", fiverspeed);
    visit("maxsic2", maxsic2);
    visit("composing", composing);
    visit("composingtime", composingtime);
    visit("potatoinfo", potatoinfo);
    visit("towerstart", towerstart);
    visit("towertimelow", towertimelow);
}

}  // namespace farm
