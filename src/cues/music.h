#pragma once
// The two music loops, the farm's and the tower's. Each is mixed circularly (a note that rings
// past the end continues at the start), so the last sample runs straight into the first and the
// loop has no seam.
#include "cues/synth.h"

namespace cues {

// The farm: C major at 115 bpm, eight bars of mallet tune, plucked bass, off-beat chords and
// light drums. The melody's last two notes lead back into its first.
Samples music_farm();

// The tower: A minor at 160 bpm, driving eighth-note bass, a pulse lead over a dark pad,
// four-on-the-floor kick and backbeat snare.
Samples music_tower();

}  // namespace cues
