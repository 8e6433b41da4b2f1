#pragma once
// The synthesiser's building blocks: oscillators, noise, a filter, envelopes and mixing. Every
// voice is made from these, at one sample rate, so the same program always writes the same
// bytes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace cues {

inline constexpr int kRate = 22050;  // samples a second, mono
inline constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

inline std::size_t samples_for(double seconds) {
    return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kRate));
}

inline double time_of(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

inline double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// Exponential glide from a to b as t goes 0..1 (pitch sweeps sound even this way).
inline double glide(double a, double b, double t) {
    return a * std::pow(b / a, std::clamp(t, 0.0, 1.0));
}

inline double midi_to_hz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Pitch of a note name such as "C5", "F#4" or "Bb3".
double note_hz(std::string_view name);

// ---- sources -----------------------------------------------------------------------------

enum class Wave { Sine, Triangle, Saw, Square };

// PolyBLEP correction for a step at phase 0 (keeps saw and square from aliasing badly).
inline double poly_blep(double t, double dt) {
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
            case Wave::Sine: return std::sin(2.0 * kPi * p);
            case Wave::Triangle: return 1.0 - 4.0 * std::abs(p - 0.5);
            case Wave::Saw: return 2.0 * p - 1.0 - poly_blep(p, dt);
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
double strike(double t, double attack, double decay);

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
void mix(Samples& out, const Samples& voice, double start_seconds, double gain = 1.0);

// Adds `voice` into a loop of fixed length; whatever rings past the end wraps to the start.
void mix_looped(Samples& loop, const Samples& voice, std::size_t start, double gain);

}  // namespace cues
