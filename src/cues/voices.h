#pragma once
// The instrument voices: each renders one note of `hold` seconds plus its own ring-out. The
// drums take no pitch and no length.
#include "cues/synth.h"

namespace cues {

using Instrument = Samples (*)(double hz, double hold);

// Wooden mallet: a sine with a short bright overtone. The farm tune's lead.
Samples marimba(double hz, double hold);
// Round plucked bass.
Samples pluck_bass(double hz, double hold);
// Soft off-beat chord tick: a muted square.
Samples soft_stab(double hz, double hold);
// Reedy pulse lead for the battle tune, with a little delayed vibrato.
Samples pulse_lead(double hz, double hold);
// Growling saw bass with a closing filter.
Samples saw_bass(double hz, double hold);
// Dark sustained pad: detuned saws, heavily filtered.
Samples dark_pad(double hz, double hold);
// Bell: inharmonic partials that die away at different speeds.
Samples bell(double hz, double hold);
// Little brass section for the fanfare: a saw that opens up as it is blown.
Samples brass(double hz, double hold);

// The drums, played by a loop's beat(): pitch and length are ignored.
Samples kick(double, double);
Samples hat(double, double);
Samples snare(double, double);
// A tight hand clap made of three quick noise bursts.
Samples clap(double, double);

}  // namespace cues
