/*
 * Turns pattern text into timed steps and adds the rendered notes to a fixed-length loop buffer.
 * Steps carry their start and length in sixteenths; pattern playback renders every pitch of a step
 * through the instrument, while a drum line reuses one rendered hit. Both mix into the same
 * buffer, so successive calls layer on top of each other until the buffer is moved out.
 */
#include "cues/sequencer.h"

#include <stdexcept>
#include <string>

namespace cues {

std::vector<Step> parse_pattern(std::string_view text) {
    std::vector<Step> steps;
    int at = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '|') {
            ++pos;
            continue;
        }
        // With no separator left the search gives npos, and the min turns that into the end of the
        // text, so the last token needs no trailing blank.
        const std::size_t end = std::min(text.find_first_of(" \n|", pos), text.size());
        const std::string_view token = text.substr(pos, end - pos);
        pos = end;

        Step step;
        step.at = at;
        std::string_view notes = token;
        if (const std::size_t colon = token.find(':'); colon != std::string_view::npos) {
            notes = token.substr(0, colon);
            step.length = std::stoi(std::string(token.substr(colon + 1)));
        }
        if (notes != "-") {
            std::size_t from = 0;
            // After the last note `from` is one past the size, which ends the loop. The `<=` lets
            // "C4+" reach an empty last name, which note_hz rejects by throwing.
            while (from <= notes.size()) {
                const std::size_t plus = std::min(notes.find('+', from), notes.size());
                step.pitches.push_back(note_hz(notes.substr(from, plus - from)));
                from = plus + 1;
            }
        }
        at += step.length;
        steps.push_back(std::move(step));
    }
    return steps;
}

void Loop::play(std::string_view pattern, Instrument instrument, double gain, double gate) {
    const std::vector<Step> steps = parse_pattern(pattern);
    if (steps.empty()) return;
    // Steps follow each other without gaps, so the last one's end is the pattern's length. A
    // 12-sixteenth pattern fits a 3-bar loop (48) but not one bar (16).
    const int length = steps.back().at + steps.back().length;
    if (steps_ % length != 0) throw std::invalid_argument("pattern does not fill whole bars of the loop");
    for (int base = 0; base < steps_; base += length) {
        for (const Step& s : steps) {
            if (base + s.at >= steps_) break;
            const double hold = static_cast<double>(step_) * s.length * gate / kRate;
            // Dividing by the root of the note count keeps chords near a single note's loudness:
            // four notes each play at half gain.
            const double voice_gain = gain / std::sqrt(static_cast<double>(s.pitches.size()));
            for (double hz : s.pitches) {
                mix_looped(samples_, instrument(hz, hold), step_ * static_cast<std::size_t>(base + s.at),
                           voice_gain);
            }
        }
    }
}

void Loop::beat(std::string_view grid, Instrument drum, double gain) {
    if (grid.empty() || steps_ % static_cast<int>(grid.size()) != 0) {
        throw std::invalid_argument("drum grid does not fill whole bars of the loop");
    }
    const Samples hit = drum(0.0, 0.0);
    for (int i = 0; i < steps_; ++i) {
        const char c = grid[static_cast<std::size_t>(i) % grid.size()];
        if (c == 'x' || c == 'o') {
            mix_looped(samples_, hit, step_ * static_cast<std::size_t>(i), c == 'x' ? gain : gain * 0.5);
        }
    }
}

}  // namespace cues
