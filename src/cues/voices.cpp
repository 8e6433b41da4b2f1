/*
 * Renders each voice sample by sample into a buffer of its own, from oscillators or noise, often a
 * filter, and a level envelope. The pitched voices size the buffer from `hold` plus a tail in
 * which the note dies away, while the drums have fixed lengths. Oscillator phase, filter memory
 * and noise state are locals, so calls do not affect each other and equal arguments give equal
 * samples. Oscillators and filters carry state from sample to sample, so each must be stepped once
 * per sample, in order.
 */
#include "cues/voices.h"

namespace cues {

Samples marimba(double hz, double hold) {
    // Here `hold` sets only the buffer length, not the decay. A 0.05 s note is treated as 0.1 s
    // and rings for 0.45 s in all.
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

Samples pluck_bass(double hz, double hold) {
    Samples s(samples_for(hold + 0.08));
    Osc body(Wave::Triangle), sub(Wave::Sine);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        // The release starts at `hold` and multiplies the running decay. Over the 0.08 s tail it
        // falls to exp(-4), about 2%, so the buffer's end makes no audible step.
        const double release = t > hold ? std::exp(-(t - hold) / 0.02) : 1.0;
        s[i] = (0.7 * body.next(hz) + 0.5 * sub.next(hz)) * strike(t, 0.004, 0.35) * release;
    }
    return s;
}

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

Samples pulse_lead(double hz, double hold) {
    Samples s(samples_for(hold + 0.06));
    Osc o(Wave::Square, 0.25), lfo(Wave::Sine);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        // Vibrato depth grows from nothing to 0.6% of the pitch over the first 0.15 s, so short
        // notes stay almost steady.
        const double vib = 1.0 + 0.006 * std::min(1.0, t / 0.15) * lfo.next(5.5);
        // The level rises in 5 ms, then sags in a straight line to 0.7 at 0.2 s and stays there
        // until the release after `hold`.
        const double env = (t < 0.005 ? t / 0.005 : 1.0 - 0.3 * std::min(1.0, t / 0.2)) *
                           (t > hold ? std::exp(-(t - hold) / 0.02) : 1.0);
        s[i] = f.low(o.next(hz * vib), 2600.0) * env;
    }
    return s;
}

Samples saw_bass(double hz, double hold) {
    Samples s(samples_for(hold + 0.03));
    Osc o(Wave::Saw), sub(Wave::Square);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        // The cutoff starts at 1750 Hz and sinks towards 250 Hz; after 0.05 s it is near 802 Hz.
        // The filter is given the new value every sample.
        const double cutoff = 250.0 + 1500.0 * std::exp(-t / 0.05);
        const double env = std::min(1.0, t / 0.003) * (t > hold ? std::exp(-(t - hold) / 0.01) : 1.0);
        s[i] = f.low(0.8 * o.next(hz) + 0.4 * sub.next(hz * 0.5), cutoff, 1.2) * env;
    }
    return s;
}

Samples dark_pad(double hz, double hold) {
    Samples s(samples_for(hold + 0.1));
    // The second saw starts at another phase so the two do not begin in step. Tuned 0.3% down and
    // up, they beat slowly: at 220 Hz, about 1.3 times a second.
    Osc a(Wave::Saw, 0.5, 0.0), b(Wave::Saw, 0.5, 0.37);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double env = std::min(1.0, t / 0.08) * (t > hold ? std::exp(-(t - hold) / 0.03) : 1.0);
        s[i] = f.low(a.next(hz * 0.997) + b.next(hz * 1.003), 700.0) * env;
    }
    return s;
}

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

Samples brass(double hz, double hold) {
    Samples s(samples_for(hold + 0.08));
    Osc a(Wave::Saw), b(Wave::Saw, 0.5, 0.5), lfo(Wave::Sine);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double vib = 1.0 + 0.004 * lfo.next(6.0) * std::min(1.0, t / 0.2);
        // The cutoff climbs from 600 Hz to about 3290 Hz in 0.04 s, then eases back to 2280 Hz by
        // 0.4 s and stays there.
        const double cutoff = 600.0 + 2800.0 * std::min(1.0, t / 0.04) * (1.0 - 0.4 * std::min(1.0, t / 0.4));
        const double env = std::min(1.0, t / 0.02) * (t > hold ? std::exp(-(t - hold) / 0.03) : 1.0);
        s[i] = f.low(a.next(hz * vib) + 0.6 * b.next(hz * 2.0 * vib), cutoff) * env;
    }
    return s;
}

Samples kick(double, double) {
    Samples s(samples_for(0.16));
    Osc o(Wave::Sine);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        // The pitch falls from 150 to 48 Hz in 0.08 s, passing about 85 Hz halfway, and then stays
        // at 48 because glide clamps its position.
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

Samples clap(double, double) {
    Samples s(samples_for(0.12));
    Noise n(0xc1a9u);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        // Three strikes start at 0, 10 and 20 ms, the last with a longer decay as the tail. Taking
        // the largest instead of the sum keeps the envelope from exceeding 1 where they overlap.
        const double burst =
            std::max({strike(t, 0.0005, 0.006), t > 0.01 ? strike(t - 0.01, 0.0005, 0.006) : 0.0,
                      t > 0.02 ? strike(t - 0.02, 0.0005, 0.03) : 0.0});
        s[i] = f.band(n.next(), 1400.0, 1.2) * burst;
    }
    return s;
}

}  // namespace cues
