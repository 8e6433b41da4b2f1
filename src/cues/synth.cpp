/*
 * Converts note names to frequencies, shapes struck sounds and adds rendered voices into buffers,
 * either by time into a growing one or by sample index into a fixed loop.
 */
#include "cues/synth.h"

#include <stdexcept>

namespace cues {

double note_hz(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("bad note");
    int semitone = kSemitone[name[0] - 'A'];
    std::size_t at = 1;
    if (at < name.size() && (name[at] == '#' || name[at] == 'b')) semitone += name[at++] == '#' ? 1 : -1;
    if (at >= name.size()) throw std::invalid_argument("note without octave");
    int octave = 0;
    for (; at < name.size(); ++at) {
        if (name[at] < '0' || name[at] > '9') throw std::invalid_argument("bad octave");
        octave = octave * 10 + (name[at] - '0');
    }
    // The table counts semitones from C, where octaves begin. "A4" gives 12 * 5 + 9 = 69, so 440
    // Hz; "Cb4" gives 60 - 1 = 59, the same as "B3".
    return midi_to_hz(12.0 * (octave + 1) + semitone);
}

double strike(double t, double attack, double decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

void mix(Samples& out, const Samples& voice, double start_seconds, double gain) {
    const std::size_t start = samples_for(start_seconds);
    if (out.size() < start + voice.size()) out.resize(start + voice.size(), 0.0);
    for (std::size_t i = 0; i < voice.size(); ++i) out[start + i] += gain * voice[i];
}

void mix_looped(Samples& loop, const Samples& voice, std::size_t start, double gain) {
    const std::size_t n = loop.size();
    // The loop must not be empty, as its size is the divisor. A voice longer than the loop wraps
    // more than once and adds onto itself.
    for (std::size_t i = 0; i < voice.size(); ++i) loop[(start + i) % n] += gain * voice[i];
}

}  // namespace cues
