/*
 * Ties each sound's name to the function that synthesizes it and to its kind, in one constant
 * table. Callers either walk the whole table or look up one entry; both point into the same static
 * array, so the results stay valid for the life of the program. Nothing is synthesized here: the
 * caller gets the recipe and runs it through make.
 */
#include "cues/cue_table.h"

#include "cues/effects.h"
#include "cues/music.h"

namespace cues {

namespace {

constexpr CueDef kCues[] = {
    {"sd_punch", cue_punch, Kind::Cue},
    {"sd_peck", cue_peck, Kind::Cue},
    {"sd_potatoget", cue_potatoget, Kind::Cue},
    {"sd_sic2", cue_sic2, Kind::Cue},
    {"sd_rubyget", cue_rubyget, Kind::Cue},
    {"sd_rubyin", cue_rubyin, Kind::Cue},
    {"sd_newstage", cue_newstage, Kind::Cue},
    {"sd_info", cue_info, Kind::Cue},
    {"sd_aniget", cue_aniget, Kind::Cue},
    {"sd_ppop1", cue_ppop1, Kind::Cue},
    {"sd_pick", cue_pick, Kind::Cue},
    {"sd_up", cue_up, Kind::Cue},
    {"sd_fiver", cue_fiver, Kind::Cue},
    {"sd_ani1", cue_ani1, Kind::Cue},
    {"sd_ani3", cue_ani3, Kind::Cue},
    {"sd_ani5", cue_ani5, Kind::Cue},
    {"sd_ani6", cue_ani6, Kind::Cue},
    {"sd_ani7", cue_ani7, Kind::Cue},
    {"sd_axe", cue_axe, Kind::Cue},
    {"sd_comaxe", cue_comaxe, Kind::Cue},
    {"sd_comani", cue_comani, Kind::Cue},
    {"sd_pong", cue_pong, Kind::Cue},
    {"sd_ppop2", cue_ppop2, Kind::Cue},
    {"sd_towerenter", cue_towerenter, Kind::Cue},
    {"sd_towerstart", cue_towerstart, Kind::Cue},
    {"sd_punch2", cue_punch2, Kind::Cue},
    {"sd_punch3", cue_punch3, Kind::Cue},
    {"sd_bgm1", music_farm, Kind::Music},
    {"sd_bgm2", music_tower, Kind::Music},
};

}  // namespace

std::span<const CueDef> all_cues() {
    return kCues;
}

const CueDef* find_cue(std::string_view name) {
    // A linear scan with an exact, case-sensitive match; if two rows shared a name, the first
    // would win.
    for (const CueDef& c : kCues) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

}  // namespace cues
