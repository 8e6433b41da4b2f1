// make_cues: synthesises the game's sound cues and music as WAV files.
//
//   make_cues OUT_DIR            writes every cue into OUT_DIR as NAME.wav
//   make_cues OUT_DIR NAME...    writes just the named cues
//
// Everything is made from a handful of oscillators, envelopes and one filter, with a seeded
// noise source, so the same program always writes the same bytes. Output is 16-bit mono PCM
// at 22050 Hz. Short cues get a tiny fade at both ends; music loops are mixed circularly (a
// note that rings past the end continues at the start), so the last sample runs straight
// into the first and the loop has no seam.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

std::size_t samples_for(double seconds) {
    return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kRate));
}

double time_of(std::size_t i) { return static_cast<double>(i) / kRate; }

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Exponential glide from a to b as t goes 0..1 (pitch sweeps sound even this way).
double glide(double a, double b, double t) { return a * std::pow(b / a, std::clamp(t, 0.0, 1.0)); }

double midi_to_hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// ---- sources -----------------------------------------------------------------------------

enum class Wave { Sine, Triangle, Saw, Square };

// PolyBLEP correction for a step at phase 0 (keeps saw and square from aliasing badly).
double poly_blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// A phase-accumulating oscillator; call next() once a sample with the frequency of the moment.
class Osc {
public:
    explicit Osc(Wave wave, double pulse_width = 0.5, double phase = 0.0)
        : wave_(wave), width_(pulse_width), phase_(phase) {}

    double next(double hz) {
        const double dt = std::min(hz / kRate, 0.5);
        const double p = phase_;
        phase_ += dt;
        phase_ -= std::floor(phase_);
        switch (wave_) {
        case Wave::Sine:
            return std::sin(2.0 * kPi * p);
        case Wave::Triangle:
            return 1.0 - 4.0 * std::abs(p - 0.5);
        case Wave::Saw:
            return 2.0 * p - 1.0 - poly_blep(p, dt);
        case Wave::Square: {
            double v = p < width_ ? 1.0 : -1.0;
            v += poly_blep(p, dt);
            double q = p - width_;
            q -= std::floor(q);
            v -= poly_blep(q, dt);
            return v;
        }
        }
        return 0.0;
    }

private:
    Wave wave_;
    double width_;
    double phase_;
};

// White noise in [-1, 1] from a xorshift generator, so every run gives the same hiss.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state_;
};

// State-variable filter (trapezoidal form): stable while the cutoff moves every sample.
class Filter {
public:
    struct Out {
        double low, band, high;
    };
    Out run(double x, double cutoff_hz, double q = 0.707) {
        const double g = std::tan(kPi * std::clamp(cutoff_hz, 20.0, kRate * 0.45) / kRate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double v3 = x - ic2_;
        const double v1 = a1 * ic1_ + g * a1 * v3;
        const double v2 = ic2_ + g * v1;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {v2, v1, x - k * v1 - v2};
    }
    double low(double x, double hz, double q = 0.707) { return run(x, hz, q).low; }
    double band(double x, double hz, double q = 0.707) { return run(x, hz, q).band; }
    double high(double x, double hz, double q = 0.707) { return run(x, hz, q).high; }

private:
    double ic1_ = 0.0, ic2_ = 0.0;
};

// ---- envelopes ---------------------------------------------------------------------------

// Linear attack, then exponential decay with the given time constant.
double strike(double t, double attack, double decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Piecewise linear through (time, level) points; holds the last level after the end.
class Envelope {
public:
    Envelope(std::initializer_list<std::pair<double, double>> points) : points_(points) {}
    double at(double t) const {
        if (points_.empty()) return 0.0;
        if (t <= points_.front().first) return points_.front().second;
        for (std::size_t i = 1; i < points_.size(); ++i) {
            const auto& [t1, v1] = points_[i];
            if (t <= t1) {
                const auto& [t0, v0] = points_[i - 1];
                return t1 > t0 ? lerp(v0, v1, (t - t0) / (t1 - t0)) : v1;
            }
        }
        return points_.back().second;
    }

private:
    std::vector<std::pair<double, double>> points_;
};

// ---- mixing ------------------------------------------------------------------------------

// Adds `voice` into `out` starting at `start`, growing `out` if the voice runs past its end.
void mix(Samples& out, const Samples& voice, double start_seconds, double gain = 1.0) {
    const std::size_t start = samples_for(start_seconds);
    if (out.size() < start + voice.size()) out.resize(start + voice.size(), 0.0);
    for (std::size_t i = 0; i < voice.size(); ++i) out[start + i] += gain * voice[i];
}

// Adds `voice` into a loop of fixed length; whatever rings past the end wraps to the start.
void mix_looped(Samples& loop, const Samples& voice, std::size_t start, double gain) {
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < voice.size(); ++i) loop[(start + i) % n] += gain * voice[i];
}

// ---- instruments: each renders one note of `hold` seconds plus its own ring-out ------------

using Instrument = Samples (*)(double hz, double hold);

// Wooden mallet: a sine with a short bright overtone. The farm tune's lead.
Samples marimba(double hz, double hold) {
    Samples s(samples_for(std::max(hold, 0.1) + 0.35));
    Osc fundamental(Wave::Sine), overtone(Wave::Sine), knock(Wave::Sine);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        s[i] = fundamental.next(hz) * strike(t, 0.002, 0.28) +
               0.35 * overtone.next(hz * 4.0) * strike(t, 0.001, 0.04) +
               0.12 * knock.next(hz * 9.8) * strike(t, 0.0005, 0.008);
    }
    return s;
}

// Round plucked bass.
Samples pluck_bass(double hz, double hold) {
    Samples s(samples_for(hold + 0.08));
    Osc body(Wave::Triangle), sub(Wave::Sine);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double release = t > hold ? std::exp(-(t - hold) / 0.02) : 1.0;
        s[i] = (0.7 * body.next(hz) + 0.5 * sub.next(hz)) * strike(t, 0.004, 0.35) * release;
    }
    return s;
}

// Soft off-beat chord tick: a muted square.
Samples soft_stab(double hz, double hold) {
    Samples s(samples_for(hold + 0.05));
    Osc o(Wave::Square, 0.5, 0.3);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        s[i] = f.low(o.next(hz), 1400.0) * strike(t, 0.003, 0.07);
    }
    return s;
}

// Reedy pulse lead for the battle tune, with a little delayed vibrato.
Samples pulse_lead(double hz, double hold) {
    Samples s(samples_for(hold + 0.06));
    Osc o(Wave::Square, 0.25), lfo(Wave::Sine);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double vib = 1.0 + 0.006 * std::min(1.0, t / 0.15) * lfo.next(5.5);
        const double env = (t < 0.005 ? t / 0.005 : 1.0 - 0.3 * std::min(1.0, t / 0.2)) *
                           (t > hold ? std::exp(-(t - hold) / 0.02) : 1.0);
        s[i] = f.low(o.next(hz * vib), 2600.0) * env;
    }
    return s;
}

// Growling saw bass with a closing filter.
Samples saw_bass(double hz, double hold) {
    Samples s(samples_for(hold + 0.03));
    Osc o(Wave::Saw), sub(Wave::Square);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double cutoff = 250.0 + 1500.0 * std::exp(-t / 0.05);
        const double env = std::min(1.0, t / 0.003) * (t > hold ? std::exp(-(t - hold) / 0.01) : 1.0);
        s[i] = f.low(0.8 * o.next(hz) + 0.4 * sub.next(hz * 0.5), cutoff, 1.2) * env;
    }
    return s;
}

// Dark sustained pad: detuned saws, heavily filtered.
Samples dark_pad(double hz, double hold) {
    Samples s(samples_for(hold + 0.1));
    Osc a(Wave::Saw, 0.5, 0.0), b(Wave::Saw, 0.5, 0.37);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double env = std::min(1.0, t / 0.08) * (t > hold ? std::exp(-(t - hold) / 0.03) : 1.0);
        s[i] = f.low(a.next(hz * 0.997) + b.next(hz * 1.003), 700.0) * env;
    }
    return s;
}

// Bell: inharmonic partials that die away at different speeds.
Samples bell(double hz, double hold) {
    Samples s(samples_for(hold + 0.25));
    Osc p1(Wave::Sine), p2(Wave::Sine), p3(Wave::Sine), p4(Wave::Sine);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        s[i] = p1.next(hz) * strike(t, 0.001, 0.18) + 0.5 * p2.next(hz * 2.76) * strike(t, 0.001, 0.07) +
               0.3 * p3.next(hz * 5.40) * strike(t, 0.0005, 0.035) +
               0.2 * p4.next(hz * 2.0) * strike(t, 0.001, 0.12);
    }
    return s;
}

// Little brass section for the fanfare: a saw that opens up as it is blown.
Samples brass(double hz, double hold) {
    Samples s(samples_for(hold + 0.08));
    Osc a(Wave::Saw), b(Wave::Saw, 0.5, 0.5), lfo(Wave::Sine);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double vib = 1.0 + 0.004 * lfo.next(6.0) * std::min(1.0, t / 0.2);
        const double cutoff = 600.0 + 2800.0 * std::min(1.0, t / 0.04) * (1.0 - 0.4 * std::min(1.0, t / 0.4));
        const double env = std::min(1.0, t / 0.02) * (t > hold ? std::exp(-(t - hold) / 0.03) : 1.0);
        s[i] = f.low(a.next(hz * vib) + 0.6 * b.next(hz * 2.0 * vib), cutoff) * env;
    }
    return s;
}

// ---- drums -------------------------------------------------------------------------------

Samples kick(double, double) {
    Samples s(samples_for(0.16));
    Osc o(Wave::Sine);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        s[i] = o.next(glide(150.0, 48.0, t / 0.08)) * strike(t, 0.001, 0.05);
    }
    return s;
}

Samples hat(double, double) {
    Samples s(samples_for(0.05));
    Noise n(0x5eed1234u);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = f.high(n.next(), 7000.0) * strike(time_of(i), 0.0005, 0.012);
    }
    return s;
}

Samples snare(double, double) {
    Samples s(samples_for(0.14));
    Noise n(0x0badcafeu);
    Osc tone(Wave::Triangle);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        s[i] = 0.8 * f.band(n.next(), 2500.0, 0.8) * strike(t, 0.001, 0.045) +
               0.5 * tone.next(glide(240.0, 170.0, t / 0.05)) * strike(t, 0.001, 0.03);
    }
    return s;
}

// A tight hand clap made of three quick noise bursts.
Samples clap(double, double) {
    Samples s(samples_for(0.12));
    Noise n(0xc1a9u);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double burst = std::max({strike(t, 0.0005, 0.006), t > 0.01 ? strike(t - 0.01, 0.0005, 0.006) : 0.0,
                                       t > 0.02 ? strike(t - 0.02, 0.0005, 0.03) : 0.0});
        s[i] = f.band(n.next(), 1400.0, 1.2) * burst;
    }
    return s;
}

// ---- sequencing --------------------------------------------------------------------------

// Pitch of a note name such as "C5", "F#4" or "Bb3".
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
    return midi_to_hz(12.0 * (octave + 1) + semitone);
}

struct Step {
    int at = 0;      // in sixteenth notes from the start of the pattern
    int length = 1;  // in sixteenth notes
    std::vector<double> pitches;  // empty for a rest
};

// Parses "E5:2 G5:2 C4+E4+G4:4 -:4": a note or '+'-joined chord (or '-' for a rest), then
// ':' and a length in sixteenths (one if left out).
std::vector<Step> parse_pattern(std::string_view text) {
    std::vector<Step> steps;
    int at = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '|') {
            ++pos;
            continue;
        }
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

// A piece of music of a whole number of bars, each sixteenth a whole number of samples.
class Loop {
public:
    Loop(double bpm, int bars)
        : step_(static_cast<std::size_t>(std::lround(kRate * 60.0 / (bpm * 4.0)))),
          steps_(bars * 16),
          samples_(step_ * static_cast<std::size_t>(steps_), 0.0) {}

    // Plays a pattern over and over until the loop is full; `gate` shortens notes (0..1].
    void play(std::string_view pattern, Instrument instrument, double gain, double gate = 0.9) {
        const std::vector<Step> steps = parse_pattern(pattern);
        if (steps.empty()) return;
        const int length = steps.back().at + steps.back().length;
        if (steps_ % length != 0) throw std::invalid_argument("pattern does not fill whole bars of the loop");
        for (int base = 0; base < steps_; base += length) {
            for (const Step& s : steps) {
                if (base + s.at >= steps_) break;
                const double hold = static_cast<double>(step_) * s.length * gate / kRate;
                const double voice_gain = gain / std::sqrt(static_cast<double>(s.pitches.size()));
                for (double hz : s.pitches) {
                    mix_looped(samples_, instrument(hz, hold), step_ * static_cast<std::size_t>(base + s.at),
                               voice_gain);
                }
            }
        }
    }

    // A drum line: one character a sixteenth, 'x' hits, 'o' hits softly, anything else rests.
    void beat(std::string_view grid, Instrument drum, double gain) {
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

    Samples take() { return std::move(samples_); }

private:
    std::size_t step_;
    int steps_;
    Samples samples_;
};

// ---- the cues ----------------------------------------------------------------------------

// A tool landing on a potato: a dull low thump with a short earthy crunch on top.
Samples cue_punch() {
    Samples s(samples_for(0.12));
    Osc body(Wave::Sine);
    Noise n(11);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        s[i] = body.next(glide(190.0, 55.0, t / 0.09)) * strike(t, 0.001, 0.04) +
               0.6 * f.low(n.next(), glide(2500.0, 400.0, t / 0.03)) * strike(t, 0.0005, 0.012);
    }
    return s;
}

// The sparrow's beak: two quick rising chirps over a tiny tap.
Samples cue_peck() {
    Samples s(samples_for(0.1));
    Osc chirp(Wave::Sine);
    Noise n(12);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double local = t < 0.045 ? t : t - 0.05;
        const double gate = (t < 0.045 || t > 0.05) ? strike(local, 0.002, 0.015) : 0.0;
        s[i] = chirp.next(glide(2300.0, 3600.0, local / 0.03)) * gate * (t < 0.045 ? 1.0 : 0.7) +
               0.5 * f.band(n.next(), 4000.0, 2.0) * strike(t, 0.0003, 0.004);
    }
    return s;
}

// A potato dropping into the pile: a soft wooden pop.
Samples cue_potatoget() {
    Samples s(samples_for(0.1));
    Osc o(Wave::Sine), o2(Wave::Triangle);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double hz = glide(520.0, 880.0, t / 0.015);
        s[i] = (o.next(hz) + 0.3 * o2.next(hz * 2.0)) * strike(t, 0.002, 0.025);
    }
    return s;
}

// Fiber: a leafy swish under a two-note chime.
Samples cue_sic2() {
    Samples s(samples_for(0.15));
    Noise n(13);
    Filter f;
    const Envelope swish{{0, 0}, {0.03, 1}, {0.15, 0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        s[i] = 0.8 * f.band(n.next(), glide(1500.0, 6000.0, t / 0.1), 1.5) * swish.at(t);
    }
    mix(s, bell(note_hz("G6"), 0.02), 0.02, 0.35);
    mix(s, bell(note_hz("D7"), 0.02), 0.06, 0.3);
    s.resize(samples_for(0.15));
    return s;
}

// Picking up a ruby: a bright two-partial ding.
Samples cue_rubyget() {
    Samples s;
    mix(s, bell(note_hz("E6"), 0.05), 0.0, 0.8);
    mix(s, bell(note_hz("B6"), 0.05), 0.03, 0.6);
    s.resize(samples_for(0.2));
    return s;
}

// Rubies landing in the purse: a sparkling arpeggio up two octaves.
Samples cue_rubyin() {
    Samples s;
    const char* notes[] = {"C6", "E6", "G6", "C7", "E7", "G7"};
    double at = 0.0;
    for (const char* n : notes) {
        mix(s, bell(note_hz(n), 0.05), at, 0.7);
        at += 0.05;
    }
    s.resize(samples_for(0.5));
    return s;
}

// A new stage: a short brass call ending on a held major chord.
Samples cue_newstage() {
    Samples s;
    mix(s, brass(note_hz("G4"), 0.08), 0.0, 0.6);
    mix(s, brass(note_hz("C5"), 0.08), 0.1, 0.6);
    mix(s, brass(note_hz("E5"), 0.08), 0.2, 0.6);
    for (const char* n : {"C5", "E5", "G5", "C4"}) mix(s, brass(note_hz(n), 0.32), 0.3, 0.45);
    mix(s, snare(0, 0), 0.3, 0.5);
    s.resize(samples_for(0.7));
    return s;
}

// Interface blip.
Samples cue_info() {
    Samples s(samples_for(0.08));
    Osc o(Wave::Square, 0.5);
    Filter f;
    const Envelope env{{0, 0}, {0.003, 1}, {0.06, 0.6}, {0.08, 0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double hz = t < 0.035 ? 880.0 : 1320.0;
        s[i] = f.low(o.next(hz), 3000.0) * env.at(t);
    }
    return s;
}

// A new animal joins the farm: a bouncy mallet jingle.
Samples cue_aniget() {
    Samples s;
    const std::pair<const char*, double> notes[] = {{"C5", 0.0},  {"E5", 0.08}, {"G5", 0.16},
                                                    {"E5", 0.24}, {"G5", 0.32}, {"C6", 0.40}};
    for (const auto& [n, at] : notes) mix(s, marimba(note_hz(n), 0.08), at, 0.7);
    mix(s, marimba(note_hz("G5"), 0.1), 0.40, 0.35);
    mix(s, marimba(note_hz("E5"), 0.1), 0.40, 0.35);
    s.resize(samples_for(0.6));
    return s;
}

// Something pops out: an upward bubble.
Samples cue_ppop1() {
    Samples s(samples_for(0.2));
    Osc o(Wave::Sine);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        s[i] = o.next(glide(280.0, 1100.0, t / 0.06)) * strike(t, 0.003, 0.05);
    }
    mix(s, bell(note_hz("A6"), 0.02), 0.05, 0.2);
    s.resize(samples_for(0.2));
    return s;
}

// A roulette tick: a short bright blip, quick enough to repeat every frame at the start.
Samples cue_pong() {
    Samples s(samples_for(0.06));
    Osc o(Wave::Triangle), top(Wave::Sine);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        s[i] = (o.next(1568.0) + 0.35 * top.next(3136.0)) * strike(t, 0.001, 0.018);
    }
    return s;
}

// A rare draw: a rising brass fanfare under a shower of bells.
Samples cue_ppop2() {
    Samples s;
    mix(s, brass(note_hz("C5"), 0.07), 0.0, 0.5);
    mix(s, brass(note_hz("E5"), 0.07), 0.09, 0.5);
    mix(s, brass(note_hz("G5"), 0.07), 0.18, 0.5);
    for (const char* n : {"C5", "E5", "G5", "C6"}) mix(s, brass(note_hz(n), 0.4), 0.27, 0.4);
    const char* sparkle[] = {"E6", "G6", "C7", "G6", "D7", "E6", "C7"};
    for (int k = 0; k < 7; ++k) mix(s, bell(note_hz(sparkle[k]), 0.02), 0.27 + 0.06 * k, 0.22);
    s.resize(samples_for(1.0));
    return s;
}

// Tab click: a dry tick.
Samples cue_pick() {
    Samples s(samples_for(0.04));
    Osc o(Wave::Sine);
    Noise n(14);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        s[i] = 0.7 * o.next(1900.0) * strike(t, 0.0005, 0.008) +
               0.5 * f.band(n.next(), 3500.0, 1.0) * strike(t, 0.0002, 0.003);
    }
    return s;
}

// Upgrade bought: three quick rising square blips.
Samples cue_up() {
    Samples s(samples_for(0.24));
    Osc o(Wave::Square, 0.35);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        static constexpr double kNotes[] = {72.0, 76.0, 83.0};  // C5, E5, B5
        const int which = std::min(2, static_cast<int>(t / 0.06));
        const double local = t - which * 0.06;
        const double hz = midi_to_hz(kNotes[which]) * (1.0 + 0.3 * std::min(1.0, local / 0.05));
        const double env = which < 2 ? strike(local, 0.002, 0.03) : strike(local, 0.002, 0.06);
        s[i] = f.low(o.next(hz), 3500.0) * env;
    }
    return s;
}

// A power starting: air rushing upwards with a rising tone inside it.
Samples cue_fiver() {
    Samples s(samples_for(0.5));
    Noise n(15);
    Filter f;
    Osc tone(Wave::Saw), shimmer(Wave::Sine);
    Filter tf;
    const Envelope swell{{0, 0}, {0.35, 1}, {0.5, 0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double u = t / 0.5;
        const double env = swell.at(t);
        const double hz = glide(180.0, 1200.0, u);
        s[i] = (0.9 * f.band(n.next(), glide(400.0, 5000.0, u), 2.0) +
                0.35 * tf.low(tone.next(hz), hz * 3.0) + 0.2 * shimmer.next(hz * 2.0)) *
               env;
    }
    return s;
}

// Rabbit: two tiny high squeaks.
Samples cue_ani1() {
    Samples s(samples_for(0.4));
    Osc o(Wave::Triangle), lfo(Wave::Sine);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const bool second = t >= 0.2;
        const double local = second ? t - 0.2 : t;
        const double shape = local < 0.13 ? std::sin(kPi * local / 0.13) : 0.0;
        const double hz = (second ? 1900.0 : 1700.0) * (1.0 + 0.25 * std::sin(kPi * local / 0.13)) *
                          (1.0 + 0.03 * lfo.next(38.0));
        s[i] = o.next(hz) * shape * shape;
    }
    return s;
}

// Crow: two hoarse caws, each falling in pitch.
Samples cue_ani3() {
    Samples s(samples_for(0.6));
    Osc o(Wave::Saw), rough(Wave::Sine);
    Noise n(16);
    Filter formant1, formant2, breath;
    const Envelope caw{{0, 0}, {0.02, 1}, {0.16, 0.8}, {0.24, 0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const bool second = t >= 0.3;
        const double local = second ? t - 0.3 : t;
        const double env = caw.at(local) * (second ? 0.85 : 1.0);
        const double hz = glide(second ? 560.0 : 600.0, 380.0, local / 0.24) * (1.0 + 0.08 * rough.next(70.0));
        const double src = o.next(hz) + 0.4 * n.next();
        s[i] = (formant1.band(src, 1100.0, 3.0) + 0.7 * formant2.band(src, 1800.0, 4.0) +
                0.15 * breath.high(src, 3000.0)) *
               env;
    }
    return s;
}

// Bear: a low rumbling growl that swells and fades.
Samples cue_ani5() {
    Samples s(samples_for(0.7));
    Osc o(Wave::Saw), sub(Wave::Sine);
    Noise n(17);
    Filter mouth, grit;
    const Envelope swell{{0, 0}, {0.12, 1}, {0.5, 0.8}, {0.7, 0}};
    double wobble = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        wobble = 0.995 * wobble + 0.005 * n.next() * 12.0;  // slow random flutter of the throat
        const double hz = (95.0 + 15.0 * std::sin(kPi * t / 0.7)) * (1.0 + 0.08 * wobble);
        const double env = swell.at(t);
        const double src = o.next(hz) + 0.6 * sub.next(hz * 0.5) + 0.3 * grit.band(n.next(), 400.0, 1.0);
        s[i] = mouth.low(src, 500.0 + 300.0 * std::sin(kPi * t / 0.7), 1.5) * env *
               (0.75 + 0.25 * std::sin(2.0 * kPi * 28.0 * t));
    }
    return s;
}

// Elephant: a brassy trumpet blast that bends upward.
Samples cue_ani6() {
    Samples s(samples_for(0.8));
    Osc o(Wave::Saw), o2(Wave::Square, 0.3), lfo(Wave::Sine);
    Noise n(18);
    Filter f, air;
    const Envelope bend{{0, 330}, {0.12, 520}, {0.55, 560}, {0.8, 470}};
    const Envelope blast{{0, 0}, {0.05, 1}, {0.6, 0.85}, {0.8, 0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double hz = bend.at(t) * (1.0 + 0.015 * lfo.next(9.0));
        const double env = blast.at(t);
        const double src = o.next(hz) + 0.5 * o2.next(hz * 1.005);
        s[i] = (f.low(src, 2800.0, 2.0) + 0.2 * air.band(n.next(), 2000.0, 1.0)) * env;
    }
    return s;
}

// Giraffe: a soft low hum with a slow wavering, like humming with the mouth shut.
Samples cue_ani7() {
    Samples s(samples_for(0.6));
    Osc o(Wave::Triangle), h2(Wave::Sine), lfo(Wave::Sine);
    Filter f;
    const Envelope pitch{{0, 150}, {0.25, 165}, {0.6, 140}};
    const Envelope hum{{0, 0}, {0.08, 1}, {0.45, 0.9}, {0.6, 0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double hz = pitch.at(t) * (1.0 + 0.02 * lfo.next(4.5));
        const double env = hum.at(t);
        s[i] = f.low(o.next(hz) + 0.4 * h2.next(hz * 2.0), 600.0) * env;
    }
    return s;
}

// A tool being equipped: a bright metallic clink, then a softer second one as it settles.
Samples cue_axe() {
    Samples s(samples_for(0.2));
    Noise n(19);
    Filter tick;
    // Inharmonic partials of a small steel bar, each dying away at its own speed.
    static constexpr double kPartials[][3] = {
        {1870.0, 1.0, 0.055}, {4130.0, 0.6, 0.03}, {6420.0, 0.35, 0.018}, {8150.0, 0.2, 0.01}};
    for (const double at : {0.0, 0.075}) {
        const double level = at == 0.0 ? 1.0 : 0.45;
        const double tune = at == 0.0 ? 1.0 : 1.06;
        Samples hit(samples_for(0.2 - at));
        Osc o[4] = {Osc(Wave::Sine), Osc(Wave::Sine, 0.5, 0.25), Osc(Wave::Sine, 0.5, 0.5), Osc(Wave::Sine, 0.5, 0.1)};
        for (std::size_t i = 0; i < hit.size(); ++i) {
            const double t = time_of(i);
            double v = 0.0;
            for (int k = 0; k < 4; ++k) {
                v += kPartials[k][1] * o[k].next(kPartials[k][0] * tune) * strike(t, 0.0005, kPartials[k][2]);
            }
            hit[i] = v + 0.5 * tick.band(n.next(), 5200.0, 1.5) * strike(t, 0.0002, 0.003);
        }
        mix(s, hit, at, level);
    }
    s.resize(samples_for(0.2));
    return s;
}

// Tools being forged together: a hammer striking an anvil, a thud under a ringing top.
Samples cue_comaxe() {
    Samples s(samples_for(0.25));
    Noise n(20);
    Filter crack, body;
    Osc thud(Wave::Sine);
    // Pairs of slightly detuned partials, so the ring beats like real steel.
    static constexpr double kRing[][3] = {{1046.0, 1.0, 0.09}, {1052.0, 0.7, 0.08}, {2590.0, 0.55, 0.05},
                                          {2603.0, 0.4, 0.045}, {4470.0, 0.3, 0.025}};
    Osc ring[5] = {Osc(Wave::Sine), Osc(Wave::Sine, 0.5, 0.3), Osc(Wave::Sine, 0.5, 0.6), Osc(Wave::Sine, 0.5, 0.15),
                   Osc(Wave::Sine, 0.5, 0.45)};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        double r = 0.0;
        for (int k = 0; k < 5; ++k) r += kRing[k][1] * ring[k].next(kRing[k][0]) * strike(t, 0.0008, kRing[k][2]);
        const double hit = crack.band(n.next(), glide(6000.0, 1800.0, t / 0.01), 0.9) * strike(t, 0.0002, 0.006);
        const double low = thud.next(glide(210.0, 85.0, t / 0.05)) * strike(t, 0.001, 0.035);
        s[i] = 0.55 * r + 0.9 * hit + 0.6 * low + 0.15 * body.low(n.next(), 900.0) * strike(t, 0.001, 0.02);
    }
    return s;
}

// Animals being fused together: a wobbling rising swirl with glassy sparkles on top.
Samples cue_comani() {
    Samples s(samples_for(0.3));
    Osc swirl(Wave::Sine), swirl2(Wave::Triangle), wobble(Wave::Sine);
    Noise n(21);
    Filter air;
    const Envelope swell{{0, 0}, {0.05, 0.8}, {0.2, 1}, {0.3, 0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double u = t / 0.3;
        const double w = wobble.next(glide(9.0, 22.0, u));  // the spin speeds up as it rises
        const double hz = glide(420.0, 1350.0, u) * (1.0 + 0.07 * w);
        s[i] = (0.6 * swirl.next(hz) + 0.25 * swirl2.next(hz * 1.5) +
                0.25 * air.band(n.next(), hz * 3.0, 3.0) * (0.6 + 0.4 * w)) *
               swell.at(t);
    }
    // A major arpeggio of soft glass tones climbing through the swirl.
    const std::pair<const char*, double> sparkles[] = {{"E6", 0.06}, {"A6", 0.1}, {"C#7", 0.14}, {"E7", 0.18}, {"A7", 0.22}};
    for (const auto& [note, at] : sparkles) {
        const double hz = note_hz(note);
        Samples g(samples_for(0.3 - at));
        Osc a(Wave::Sine), b(Wave::Sine);
        for (std::size_t i = 0; i < g.size(); ++i) {
            const double t = time_of(i);
            g[i] = (a.next(hz) + 0.3 * b.next(hz * 3.01)) * strike(t, 0.002, 0.05);
        }
        mix(s, g, at, 0.32);
    }
    s.resize(samples_for(0.3));
    return s;
}

// Walking into the tower: a deep gong struck once, with a rumble rising up the walls under it.
Samples cue_towerenter() {
    Samples s(samples_for(0.8));
    Osc boom(Wave::Sine), growl(Wave::Saw);
    Noise n(22);
    Filter rumble, growl_f;
    // A gong's partials sit off the harmonic series; pairs close together make it shimmer.
    static constexpr double kGong[][3] = {{98.0, 1.0, 0.45}, {101.5, 0.6, 0.4}, {163.0, 0.55, 0.3},
                                          {237.0, 0.4, 0.22}, {341.0, 0.28, 0.15}, {467.0, 0.18, 0.1}};
    Osc gong[6] = {Osc(Wave::Sine), Osc(Wave::Sine, 0.5, 0.2), Osc(Wave::Sine, 0.5, 0.4),
                   Osc(Wave::Sine, 0.5, 0.6), Osc(Wave::Sine, 0.5, 0.8), Osc(Wave::Sine, 0.5, 0.1)};
    const Envelope rise{{0, 0}, {0.1, 0.25}, {0.6, 1}, {0.8, 0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double u = t / 0.8;
        double g = 0.0;
        for (int k = 0; k < 6; ++k) g += kGong[k][1] * gong[k].next(kGong[k][0]) * strike(t, 0.004, kGong[k][2]);
        const double thump = boom.next(glide(120.0, 42.0, t / 0.12)) * strike(t, 0.002, 0.12);
        const double low = rumble.low(n.next(), glide(90.0, 700.0, u), 1.4) * 2.2 +
                           growl_f.low(growl.next(glide(38.0, 76.0, u)), 300.0) * 0.6;
        s[i] = 0.9 * thump + 0.5 * g + 0.55 * low * rise.at(t);
    }
    return s;
}

// A run begins: a quick roll on a low drum, then a short battle horn on an open fifth.
Samples cue_towerstart() {
    Samples s(samples_for(0.6));
    // The roll speeds up and swells into the horn.
    double at = 0.0, gap = 0.06;
    int hit = 0;
    while (at < 0.27) {
        Samples tom(samples_for(0.12));
        Osc o(Wave::Sine);
        Noise n(30u + static_cast<std::uint32_t>(hit));
        Filter skin;
        for (std::size_t i = 0; i < tom.size(); ++i) {
            const double t = time_of(i);
            tom[i] = o.next(glide(170.0, 95.0, t / 0.06)) * strike(t, 0.001, 0.05) +
                     0.35 * skin.band(n.next(), 1800.0, 0.9) * strike(t, 0.0005, 0.01);
        }
        mix(s, tom, at, 0.35 + 0.5 * at / 0.27);
        at += gap;
        gap = std::max(0.028, gap * 0.8);
        ++hit;
    }
    mix(s, kick(0, 0), 0.28, 0.9);
    mix(s, brass(note_hz("D4"), 0.22), 0.28, 0.5);
    mix(s, brass(note_hz("A4"), 0.22), 0.28, 0.4);
    mix(s, brass(note_hz("D3"), 0.22), 0.28, 0.35);
    s.resize(samples_for(0.6));
    // Let the horn die away inside the cue rather than stop where its note was cut.
    for (std::size_t i = samples_for(0.48); i < s.size(); ++i) s[i] *= std::exp(-(time_of(i) - 0.48) / 0.04);
    return s;
}

// An axe biting into the dragon: a fat low slap with a leathery smack, rounder than a tool on
// a potato.
Samples cue_punch2() {
    Samples s(samples_for(0.15));
    Osc body(Wave::Sine), knock(Wave::Triangle);
    Noise n(23);
    Filter smack, thud;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        s[i] = body.next(glide(135.0, 48.0, t / 0.07)) * strike(t, 0.001, 0.055) +
               0.45 * knock.next(glide(380.0, 240.0, t / 0.02)) * strike(t, 0.0005, 0.014) +
               0.8 * smack.band(n.next(), glide(1300.0, 600.0, t / 0.03), 0.9) * strike(t, 0.0005, 0.018) +
               0.4 * thud.low(n.next(), 350.0) * strike(t, 0.001, 0.04);
    }
    return s;
}

// A critical hit: a heavier blow with a gritty crunch, a bright crack on top and a ring of steel.
Samples cue_punch3() {
    Samples s(samples_for(0.25));
    Osc body(Wave::Sine), sub(Wave::Sine), ting1(Wave::Sine), ting2(Wave::Sine, 0.5, 0.3);
    Noise n(24), grit(25);
    Filter crunch, crack, tail;
    double held = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        // Noise held for a few samples at a time sounds grainy, like something giving way.
        if (i % 6 == 0) held = grit.next();
        const double snap = std::max(strike(t, 0.0002, 0.005), t > 0.014 ? 0.6 * strike(t - 0.014, 0.0002, 0.004) : 0.0);
        s[i] = body.next(glide(150.0, 38.0, t / 0.1)) * strike(t, 0.001, 0.08) +
               0.4 * sub.next(glide(75.0, 32.0, t / 0.12)) * strike(t, 0.002, 0.1) +
               0.7 * crunch.band(held, glide(2200.0, 700.0, t / 0.08), 0.8) * strike(t, 0.001, 0.05) +
               0.9 * crack.high(n.next(), 4500.0) * snap +
               0.22 * (ting1.next(2380.0) + 0.6 * ting2.next(3710.0)) * strike(t, 0.001, 0.045) +
               0.2 * tail.low(n.next(), 500.0) * strike(t, 0.002, 0.07);
    }
    return s;
}

// The farm: C major at 115 bpm, eight bars of mallet tune, plucked bass, off-beat chords and
// light drums. The melody's last two notes lead back into its first.
Samples music_farm() {
    Loop loop(115.0, 8);
    loop.play("E5:2 G5:2 C6:2 G5:2 A5:2 G5:2 E5:4 | F5:2 A5:2 C6:2 A5:2 G5:4 F5:2 E5:2 |"
              "D5:2 G5:2 B5:2 G5:2 A5:2 G5:2 F5:2 D5:2 | E5:3 D5:1 C5:4 -:4 G4:2 A4:2 |"
              "A5:2 C6:2 E6:2 C6:2 B5:2 A5:2 E5:4 | F5:2 A5:2 C6:2 A5:2 F5:2 G5:2 A5:4 |"
              "G5:2 B5:2 D6:2 B5:2 A5:2 G5:2 F5:2 D5:2 | E5:4 G5:2 E5:2 C5:4 -:2 G4:2",
              marimba, 0.55, 0.8);
    loop.play("C3:4 G2:4 C3:4 G2:4 | F2:4 C3:4 F2:4 C3:4 | G2:4 D3:4 G2:4 D3:4 | C3:4 G2:4 C3:4 E3:4 |"
              "A2:4 E3:4 A2:4 E3:4 | F2:4 C3:4 F2:4 A2:4 | G2:4 D3:4 G2:4 B2:4 | C3:4 G2:4 C3:8",
              pluck_bass, 0.5, 0.8);
    loop.play("-:4 E4+G4+C5:2 -:6 E4+G4+C5:2 -:2 | -:4 F4+A4+C5:2 -:6 F4+A4+C5:2 -:2 |"
              "-:4 D4+G4+B4:2 -:6 D4+G4+B4:2 -:2 | -:4 E4+G4+C5:2 -:6 E4+G4+C5:2 -:2 |"
              "-:4 E4+A4+C5:2 -:6 E4+A4+C5:2 -:2 | -:4 F4+A4+C5:2 -:6 F4+A4+C5:2 -:2 |"
              "-:4 D4+G4+B4:2 -:6 D4+F4+B4:2 -:2 | -:4 E4+G4+C5:2 -:6 E4+G4+C5:2 -:2",
              soft_stab, 0.22, 0.7);
    loop.beat("x.......x.......x.......x.....o.", kick, 0.7);
    loop.beat("..o...o...o...o.", hat, 0.25);
    loop.beat("................................................................"
              "............................................................x...",
              clap, 0.3);
    return loop.take();
}

// The tower: A minor at 160 bpm, driving eighth-note bass, a pulse lead over a dark pad,
// four-on-the-floor kick and backbeat snare.
Samples music_tower() {
    Loop loop(160.0, 8);
    loop.play("A4:2 -:1 A4:1 C5:2 E5:2 D5:2 C5:2 B4:2 C5:2 | E5:4 D5:2 C5:2 B4:4 G#4:4 |"
              "F5:2 -:1 F5:1 E5:2 D5:2 C5:2 D5:2 E5:2 F5:2 | G5:4 F5:2 E5:2 D5:4 B4:4 |"
              "A5:2 -:1 A5:1 G5:2 E5:2 C5:2 E5:2 A5:2 C6:2 | B5:4 A5:2 G5:2 E5:4 C5:4 |"
              "F5:2 A5:2 C6:2 A5:2 F5:2 E5:2 D5:2 C5:2 | B4:4 G#4:4 E4:4 G#4:2 B4:2",
              pulse_lead, 0.4, 0.85);
    loop.play("A2:2 A2:2 A3:2 A2:2 A2:2 A2:2 G2:2 A2:2 | A2:2 A2:2 A3:2 A2:2 A2:2 A2:2 G2:2 G#2:2 |"
              "F2:2 F2:2 F3:2 F2:2 F2:2 F2:2 E2:2 F2:2 | G2:2 G2:2 G3:2 G2:2 G2:2 G2:2 F2:2 G2:2 |"
              "A2:2 A2:2 A3:2 A2:2 A2:2 A2:2 G2:2 A2:2 | A2:2 A2:2 A3:2 A2:2 A2:2 A2:2 G2:2 G#2:2 |"
              "F2:2 F2:2 F3:2 F2:2 F2:2 F2:2 E2:2 F2:2 | E2:2 E2:2 E3:2 E2:2 E2:2 E2:2 D2:2 E2:2",
              saw_bass, 0.45, 0.7);
    loop.play("A3+C4+E4:32 | F3+A3+C4:16 | G3+B3+D4:16 | A3+C4+E4:32 | F3+A3+C4:16 | E3+G#3+B3:16",
              dark_pad, 0.18, 0.97);
    loop.beat("x...x...x...x...", kick, 0.8);
    loop.beat("....x.......x...", snare, 0.5);
    loop.beat("o.x.o.x.o.x.o.x.", hat, 0.22);
    return loop.take();
}

// ---- finishing and writing ---------------------------------------------------------------

enum class Kind { Cue, Music };

struct CueDef {
    std::string_view name;
    Samples (*make)();
    Kind kind;
};

constexpr CueDef kCues[] = {
    {"sd_punch", cue_punch, Kind::Cue},         {"sd_peck", cue_peck, Kind::Cue},
    {"sd_potatoget", cue_potatoget, Kind::Cue}, {"sd_sic2", cue_sic2, Kind::Cue},
    {"sd_rubyget", cue_rubyget, Kind::Cue},     {"sd_rubyin", cue_rubyin, Kind::Cue},
    {"sd_newstage", cue_newstage, Kind::Cue},   {"sd_info", cue_info, Kind::Cue},
    {"sd_aniget", cue_aniget, Kind::Cue},       {"sd_ppop1", cue_ppop1, Kind::Cue},
    {"sd_pick", cue_pick, Kind::Cue},           {"sd_up", cue_up, Kind::Cue},
    {"sd_fiver", cue_fiver, Kind::Cue},         {"sd_ani1", cue_ani1, Kind::Cue},
    {"sd_ani3", cue_ani3, Kind::Cue},           {"sd_ani5", cue_ani5, Kind::Cue},
    {"sd_ani6", cue_ani6, Kind::Cue},           {"sd_ani7", cue_ani7, Kind::Cue},
    {"sd_axe", cue_axe, Kind::Cue},             {"sd_comaxe", cue_comaxe, Kind::Cue},
    {"sd_comani", cue_comani, Kind::Cue},
    {"sd_pong", cue_pong, Kind::Cue},           {"sd_ppop2", cue_ppop2, Kind::Cue},
    {"sd_towerenter", cue_towerenter, Kind::Cue}, {"sd_towerstart", cue_towerstart, Kind::Cue},
    {"sd_punch2", cue_punch2, Kind::Cue},         {"sd_punch3", cue_punch3, Kind::Cue},
    {"sd_bgm1", music_farm, Kind::Music},       {"sd_bgm2", music_tower, Kind::Music},
};

constexpr double kCuePeakDb = -3.0;
constexpr double kMusicPeakDb = -9.0;

// Removes any DC offset, fades short cues in and out, and scales the peak to `peak_db`.
void finish(Samples& s, Kind kind) {
    double mean = 0.0;
    for (double v : s) mean += v;
    mean /= static_cast<double>(s.size());
    for (double& v : s) v -= mean;

    if (kind == Kind::Cue) {
        const std::size_t fade_in = std::min(samples_for(0.003), s.size() / 4);
        const std::size_t fade_out = std::min(samples_for(0.02), s.size() / 5);
        for (std::size_t i = 0; i < fade_in; ++i) s[i] *= static_cast<double>(i) / fade_in;
        for (std::size_t i = 0; i < fade_out; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / fade_out;
    }

    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    if (peak <= 0.0) throw std::runtime_error("came out silent");
    const double target = std::pow(10.0, (kind == Kind::Cue ? kCuePeakDb : kMusicPeakDb) / 20.0);
    for (double& v : s) v *= target / peak;
}

void put_u16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put_u32(std::vector<char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void put_tag(std::vector<char>& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }

// 16-bit mono PCM WAV.
void write_wav(const std::filesystem::path& path, std::span<const double> samples) {
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> bytes;
    bytes.reserve(44 + data_bytes);
    put_tag(bytes, "RIFF");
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
    for (double v : samples) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put_u16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }

    // Written beside the target and renamed, so a failed run never leaves half a file.
    std::filesystem::path temp = path;
    temp += ".part";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) throw std::runtime_error("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, path);
}

const CueDef* find_cue(std::string_view name) {
    for (const CueDef& c : kCues) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: make_cues OUT_DIR [CUE...]\ncues:";
        for (const CueDef& c : kCues) std::cerr << ' ' << c.name;
        std::cerr << '\n';
        return 2;
    }
    const std::filesystem::path dir = argv[1];

    std::vector<const CueDef*> wanted;
    if (argc == 2) {
        for (const CueDef& c : kCues) wanted.push_back(&c);
    } else {
        for (int i = 2; i < argc; ++i) {
            const CueDef* c = find_cue(argv[i]);
            if (!c) {
                std::cerr << "make_cues: no cue called '" << argv[i] << "'\n";
                return 2;
            }
            wanted.push_back(c);
        }
    }

    try {
        std::filesystem::create_directories(dir);
        for (const CueDef* c : wanted) {
            Samples s = c->make();
            try {
                finish(s, c->kind);
            } catch (const std::exception& e) {
                throw std::runtime_error(std::string(c->name) + " " + e.what());
            }
            write_wav(dir / (std::string(c->name) + ".wav"), s);
        }
    } catch (const std::exception& e) {
        std::cerr << "make_cues: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
