#pragma once
// The short cues, one recipe each: hits, pickups, the interface, the animals, the tools and the
// tower.
#include "cues/synth.h"

namespace cues {

// A tool landing on a potato: a dull low thump with a short earthy crunch on top.
Samples cue_punch();

// The sparrow's beak: two quick rising chirps over a tiny tap.
Samples cue_peck();

// A potato dropping into the pile: a soft wooden pop.
Samples cue_potatoget();

// Fiber: a leafy swish under a two-note chime.
Samples cue_sic2();

// Picking up a ruby: a bright two-partial ding.
Samples cue_rubyget();

// Rubies landing in the purse: a sparkling arpeggio up two octaves.
Samples cue_rubyin();

// A new stage: a short brass call ending on a held major chord.
Samples cue_newstage();

// Interface blip.
Samples cue_info();

// A new animal joins the farm: a bouncy mallet jingle.
Samples cue_aniget();

// Something pops out: an upward bubble.
Samples cue_ppop1();

// A roulette tick: a short bright blip, quick enough to repeat every frame at the start.
Samples cue_pong();

// A rare draw: a rising brass fanfare under a shower of bells.
Samples cue_ppop2();

// Tab click: a dry tick.
Samples cue_pick();

// Upgrade bought: three quick rising square blips.
Samples cue_up();

// A power starting: air rushing upwards with a rising tone inside it.
Samples cue_fiver();

// Rabbit: two tiny high squeaks.
Samples cue_ani1();

// Crow: two hoarse caws, each falling in pitch.
Samples cue_ani3();

// Bear: a low rumbling growl that swells and fades.
Samples cue_ani5();

// Elephant: a brassy trumpet blast that bends upward.
Samples cue_ani6();

// Giraffe: a soft low hum with a slow wavering, like humming with the mouth shut.
Samples cue_ani7();

// A tool being equipped: a bright metallic clink, then a softer second one as it settles.
Samples cue_axe();

// Tools being forged together: a hammer striking an anvil, a thud under a ringing top.
Samples cue_comaxe();

// Animals being fused together: a wobbling rising swirl with glassy sparkles on top.
Samples cue_comani();

// Walking into the tower: a deep gong struck once, with a rumble rising up the walls under it.
Samples cue_towerenter();

// A run begins: a quick roll on a low drum, then a short battle horn on an open fifth.
Samples cue_towerstart();

// An axe biting into the dragon: a fat low slap with a leathery smack, rounder than a tool on
// a potato.
Samples cue_punch2();

// A critical hit: a heavier blow with a gritty crunch, a bright crack on top and a ring of steel.
Samples cue_punch3();

}  // namespace cues
