#pragma once
// Every cue the game plays, by its name, with the recipe that makes it.
#include <span>
#include <string_view>

#include "cues/synth.h"

namespace cues {

enum class Kind { Cue, Music };

struct CueDef {
    std::string_view name;
    Samples (*make)();
    Kind kind;
};

std::span<const CueDef> all_cues();

// The cue of that name, or nullptr.
const CueDef* find_cue(std::string_view name);

}  // namespace cues
