#pragma once
// From a rendered cue to its file: finishing (no DC, fades on short cues, a fixed peak) and the
// WAV writer (16-bit mono PCM).
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "cues/cue_table.h"
#include "cues/synth.h"

namespace cues {

// Removes any DC offset, fades short cues in and out, and scales the peak to the kind's level.
void finish(Samples& s, Kind kind);

// The samples as the WAV file holds them: 16-bit, clipped to full scale.
std::vector<std::int16_t> to_pcm16(std::span<const double> samples);

// 16-bit mono PCM WAV, written beside the target and renamed into place.
void write_wav(const std::filesystem::path& path, std::span<const double> samples);

}  // namespace cues
