/*
 * Brings rendered samples to their final level and stores them as a WAV file. Finishing changes
 * the samples in place and belongs before writing, because the writer does no scaling and only
 * clips what lies outside -1 to 1. The whole file is built in memory first, so its sizes are known
 * when the header is laid down.
 */
#include "cues/writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cues {

namespace {

// Decibels relative to full scale: -3 dB becomes a peak of about 0.708, and -9 dB about 0.355.
constexpr double kCuePeakDb = -3.0;
constexpr double kMusicPeakDb = -9.0;

// Low byte first, as WAV requires, whatever the byte order of the machine.
void put_u16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put_u32(std::vector<char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void put_tag(std::vector<char>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

}  // namespace

void finish(Samples& s, Kind kind) {
    double mean = 0.0;
    for (double v : s) mean += v;
    mean /= static_cast<double>(s.size());
    // The mean goes before the fades. Subtracting it afterwards would lift the faded ends off zero
    // again.
    for (double& v : s) v -= mean;

    if (kind == Kind::Cue) {
        // The fades are 66 and 441 samples, but at most a quarter and a fifth of the cue, so they
        // cannot overlap: 100 samples get 25 and 20.
        const std::size_t fade_in = std::min(samples_for(0.003), s.size() / 4);
        const std::size_t fade_out = std::min(samples_for(0.02), s.size() / 5);
        for (std::size_t i = 0; i < fade_in; ++i) s[i] *= static_cast<double>(i) / fade_in;
        for (std::size_t i = 0; i < fade_out; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / fade_out;
    }

    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    // An empty buffer also ends here, as does a constant one whose mean removal leaves exact
    // zeros; going on would divide by zero.
    if (peak <= 0.0) throw std::runtime_error("came out silent");
    const double target = std::pow(10.0, (kind == Kind::Cue ? kCuePeakDb : kMusicPeakDb) / 20.0);
    for (double& v : s) v *= target / peak;
}

std::vector<std::int16_t> to_pcm16(std::span<const double> samples) {
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (double v : samples)
        pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)));
    return pcm;
}

void write_wav(const std::filesystem::path& path, std::span<const double> samples) {
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> bytes;
    bytes.reserve(44 + data_bytes);
    put_tag(bytes, "RIFF");
    // The RIFF size leaves out its own tag and size field: the 44 header bytes less 8, plus the
    // data.
    put_u32(bytes, 36 + data_bytes);
    put_tag(bytes, "WAVE");
    put_tag(bytes, "fmt ");
    put_u32(bytes, 16);         // chunk size
    put_u16(bytes, 1);          // PCM
    put_u16(bytes, 1);          // mono
    put_u32(bytes, kRate);      // sample rate
    put_u32(bytes, kRate * 2);  // bytes a second
    put_u16(bytes, 2);          // bytes a frame
    put_u16(bytes, 16);         // bits a sample
    put_tag(bytes, "data");
    put_u32(bytes, data_bytes);
    for (std::int16_t q : to_pcm16(samples)) put_u16(bytes, static_cast<std::uint16_t>(q));

    // Written beside the target and renamed, so a failed run never leaves half a file.
    std::filesystem::path temp = path;
    temp += ".part";
    {
        // The enclosing block closes the stream, and so flushes it, before the rename below.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) throw std::runtime_error("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, path);
}

}  // namespace cues
