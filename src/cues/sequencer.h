#pragma once
// Music written as text: note names, patterns of notes and rests in sixteenths, and a loop of
// whole bars that patterns and drum lines are played into.
#include <string_view>
#include <vector>

#include "cues/synth.h"
#include "cues/voices.h"

namespace cues {

struct Step {
    int at = 0;                   // in sixteenth notes from the start of the pattern
    int length = 1;               // in sixteenth notes
    std::vector<double> pitches;  // empty for a rest
};

// Parses "E5:2 G5:2 C4+E4+G4:4 -:4": a note or '+'-joined chord (or '-' for a rest), then
// ':' and a length in sixteenths (one if left out).
std::vector<Step> parse_pattern(std::string_view text);

// A piece of music of a whole number of bars, each sixteenth a whole number of samples.
class Loop {
public:
    Loop(double bpm, int bars)
        : step_(static_cast<std::size_t>(std::lround(kRate * 60.0 / (bpm * 4.0)))),
          steps_(bars * 16),
          samples_(step_ * static_cast<std::size_t>(steps_), 0.0) {}

    // Plays a pattern over and over until the loop is full; `gate` shortens notes (0..1].
    void play(std::string_view pattern, Instrument instrument, double gain, double gate = 0.9);

    // A drum line: one character a sixteenth, 'x' hits, 'o' hits softly, anything else rests.
    void beat(std::string_view grid, Instrument drum, double gain);

    Samples take() { return std::move(samples_); }

private:
    std::size_t step_;
    int steps_;
    Samples samples_;
};

}  // namespace cues
