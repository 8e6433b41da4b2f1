/*
 * Builds each short cue from oscillators, filtered noise and envelopes and returns it as a buffer
 * of fixed length. A recipe either fills a buffer sized beforehand, in a loop over time in
 * seconds, or mixes ready-made voices in at offsets and then sets the length; several do both.
 * Oscillators, noise and filters carry state from one sample to the next, so they must be read in
 * sample order, and each filtered layer has a filter of its own. That state is local to the call,
 * so recipes can run in any order.
 */
#include "cues/effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "cues/voices.h"

namespace cues {

Samples cue_punch() {
    Samples s(samples_for(0.12));
    Osc body(Wave::Sine);
    Noise n(11);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        // The thump drops from 190 to 55 Hz within 90 ms. The noise decays in 12 ms against the
        // thump's 40, so the crunch is heard only at the moment of contact.
        s[i] = body.next(glide(190.0, 55.0, t / 0.09)) * strike(t, 0.001, 0.04) +
               0.6 * f.low(n.next(), glide(2500.0, 400.0, t / 0.03)) * strike(t, 0.0005, 0.012);
    }
    return s;
}

Samples cue_peck() {
    Samples s(samples_for(0.1));
    Osc chirp(Wave::Sine);
    Noise n(12);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        // The second chirp restarts the clock at 50 ms: at t = 0.06, local is 0.01. Between 45 and
        // 50 ms local is negative, and the gate below mutes that stretch.
        const double local = t < 0.045 ? t : t - 0.05;
        const double gate = (t < 0.045 || t > 0.05) ? strike(local, 0.002, 0.015) : 0.0;
        s[i] = chirp.next(glide(2300.0, 3600.0, local / 0.03)) * gate * (t < 0.045 ? 1.0 : 0.7) +
               0.5 * f.band(n.next(), 4000.0, 2.0) * strike(t, 0.0003, 0.004);
    }
    return s;
}

Samples cue_potatoget() {
    Samples s(samples_for(0.1));
    Osc o(Wave::Sine), o2(Wave::Triangle);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        // The quick run from 520 to 880 Hz in the first 15 ms makes the pop; the triangle follows
        // an octave higher.
        const double hz = glide(520.0, 880.0, t / 0.015);
        s[i] = (o.next(hz) + 0.3 * o2.next(hz * 2.0)) * strike(t, 0.002, 0.025);
    }
    return s;
}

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
    // The chimes start at 20 and 60 ms and may ring on after the swish, so the buffer is set back
    // to 0.15 s.
    s.resize(samples_for(0.15));
    return s;
}

Samples cue_rubyget() {
    Samples s;
    mix(s, bell(note_hz("E6"), 0.05), 0.0, 0.8);
    mix(s, bell(note_hz("B6"), 0.05), 0.03, 0.6);
    // The buffer started empty, so this call alone decides its length: longer tails are cut, and a
    // shorter mix is padded with silence.
    s.resize(samples_for(0.2));
    return s;
}

Samples cue_rubyin() {
    Samples s;
    const char* notes[] = {"C6", "E6", "G6", "C7", "E7", "G7"};
    double at = 0.0;
    for (const char* n : notes) {
        mix(s, bell(note_hz(n), 0.05), at, 0.7);
        at += 0.05;
    }
    // The sixth note starts at 5 x 0.05 = 0.25 s, which leaves it a quarter of a second to ring.
    s.resize(samples_for(0.5));
    return s;
}

Samples cue_newstage() {
    Samples s;
    mix(s, brass(note_hz("G4"), 0.08), 0.0, 0.6);
    mix(s, brass(note_hz("C5"), 0.08), 0.1, 0.6);
    mix(s, brass(note_hz("E5"), 0.08), 0.2, 0.6);
    // The three short notes start 0.1 s apart, so the chord at 0.3 keeps their pulse. Its four
    // voices add up, and each gets 0.45 instead of 0.6.
    for (const char* n : {"C5", "E5", "G5", "C4"}) mix(s, brass(note_hz(n), 0.32), 0.3, 0.45);
    mix(s, snare(0, 0), 0.3, 0.5);
    s.resize(samples_for(0.7));
    return s;
}

Samples cue_info() {
    Samples s(samples_for(0.08));
    Osc o(Wave::Square, 0.5);
    Filter f;
    const Envelope env{{0, 0}, {0.003, 1}, {0.06, 0.6}, {0.08, 0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        // One oscillator plays both tones, so the step at 35 ms, a fifth up, changes the frequency
        // without restarting the wave.
        const double hz = t < 0.035 ? 880.0 : 1320.0;
        s[i] = f.low(o.next(hz), 3000.0) * env.at(t);
    }
    return s;
}

Samples cue_aniget() {
    Samples s;
    const std::pair<const char*, double> notes[] = {{"C5", 0.0},  {"E5", 0.08}, {"G5", 0.16},
                                                    {"E5", 0.24}, {"G5", 0.32}, {"C6", 0.40}};
    for (const auto& [n, at] : notes) mix(s, marimba(note_hz(n), 0.08), at, 0.7);
    // G5 and E5 join the run's last note, C6 at 0.40, at half its gain, closing the jingle on a C
    // major chord.
    mix(s, marimba(note_hz("G5"), 0.1), 0.40, 0.35);
    mix(s, marimba(note_hz("E5"), 0.1), 0.40, 0.35);
    s.resize(samples_for(0.6));
    return s;
}

Samples cue_ppop1() {
    Samples s(samples_for(0.2));
    Osc o(Wave::Sine);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        s[i] = o.next(glide(280.0, 1100.0, t / 0.06)) * strike(t, 0.003, 0.05);
    }
    // The bell enters at 50 ms, just before the bubble's rise ends at 60 ms. Its tail may outlast
    // the cue, hence the resize after it.
    mix(s, bell(note_hz("A6"), 0.02), 0.05, 0.2);
    s.resize(samples_for(0.2));
    return s;
}

Samples cue_pong() {
    Samples s(samples_for(0.06));
    Osc o(Wave::Triangle), top(Wave::Sine);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        // G6 and the octave above it. The 18 ms decay is under a third of the 60 ms buffer, so the
        // blip has mostly faded when the buffer ends.
        s[i] = (o.next(1568.0) + 0.35 * top.next(3136.0)) * strike(t, 0.001, 0.018);
    }
    return s;
}

Samples cue_ppop2() {
    Samples s;
    mix(s, brass(note_hz("C5"), 0.07), 0.0, 0.5);
    mix(s, brass(note_hz("E5"), 0.07), 0.09, 0.5);
    mix(s, brass(note_hz("G5"), 0.07), 0.18, 0.5);
    for (const char* n : {"C5", "E5", "G5", "C6"}) mix(s, brass(note_hz(n), 0.4), 0.27, 0.4);
    const char* sparkle[] = {"E6", "G6", "C7", "G6", "D7", "E6", "C7"};
    // The bells run 60 ms apart over the held chord; the seventh starts at 0.27 + 0.36 = 0.63 s.
    // The loop bound must match the number of notes in sparkle.
    for (int k = 0; k < 7; ++k) mix(s, bell(note_hz(sparkle[k]), 0.02), 0.27 + 0.06 * k, 0.22);
    s.resize(samples_for(1.0));
    return s;
}

Samples cue_pick() {
    Samples s(samples_for(0.04));
    Osc o(Wave::Sine);
    Noise n(14);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        // The noise decays in 3 ms and the tone in 8, which keeps the tick dry.
        s[i] = 0.7 * o.next(1900.0) * strike(t, 0.0005, 0.008) +
               0.5 * f.band(n.next(), 3500.0, 1.0) * strike(t, 0.0002, 0.003);
    }
    return s;
}

Samples cue_up() {
    Samples s(samples_for(0.24));
    Osc o(Wave::Square, 0.35);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        static constexpr double kNotes[] = {72.0, 76.0, 83.0};  // C5, E5, B5
        // Notes start every 60 ms, but the clamp lets the third run from 0.12 s to the end. At t =
        // 0.2 the quotient is 3, which would read past kNotes without it. The third note lasts
        // twice as long as the others and so gets the longer decay below.
        const int which = std::min(2, static_cast<int>(t / 0.06));
        const double local = t - which * 0.06;
        // Each blip bends up by 30 percent over its first 50 ms: C5, about 523 Hz, reaches about
        // 680.
        const double hz = midi_to_hz(kNotes[which]) * (1.0 + 0.3 * std::min(1.0, local / 0.05));
        const double env = which < 2 ? strike(local, 0.002, 0.03) : strike(local, 0.002, 0.06);
        s[i] = f.low(o.next(hz), 3500.0) * env;
    }
    return s;
}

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
        // The tone's low-pass stays at three times its pitch, from 540 Hz at the start to 3600 at
        // the end, so the tone keeps its color while it climbs.
        s[i] = (0.9 * f.band(n.next(), glide(400.0, 5000.0, u), 2.0) +
                0.35 * tf.low(tone.next(hz), hz * 3.0) + 0.2 * shimmer.next(hz * 2.0)) *
               env;
    }
    return s;
}

Samples cue_ani1() {
    Samples s(samples_for(0.4));
    Osc o(Wave::Triangle), lfo(Wave::Sine);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const bool second = t >= 0.2;
        const double local = second ? t - 0.2 : t;
        // Each squeak fills 130 ms of its 200 ms slot and the rest is silent. The half sine is
        // squared where it is used, so a squeak starts and ends smoothly, without a click.
        const double shape = local < 0.13 ? std::sin(kPi * local / 0.13) : 0.0;
        // The pitch arches up by a quarter and back within a squeak: 1700 Hz peaks at 2125, before
        // the 38 Hz flutter is applied.
        const double hz = (second ? 1900.0 : 1700.0) * (1.0 + 0.25 * std::sin(kPi * local / 0.13)) *
                          (1.0 + 0.03 * lfo.next(38.0));
        s[i] = o.next(hz) * shape * shape;
    }
    return s;
}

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
        // The caw reaches zero at 0.24 s and the second starts at 0.3, which leaves a 60 ms gap.
        // The second is a little quieter.
        const double env = caw.at(local) * (second ? 0.85 : 1.0);
        const double hz =
            glide(second ? 560.0 : 600.0, 380.0, local / 0.24) * (1.0 + 0.08 * rough.next(70.0));
        const double src = o.next(hz) + 0.4 * n.next();
        // Both formants filter the same hoarse source, saw plus noise, and their bands at 1100 and
        // 1800 Hz give it a throat. The high-passed part adds breath.
        s[i] = (formant1.band(src, 1100.0, 3.0) + 0.7 * formant2.band(src, 1800.0, 4.0) +
                0.15 * breath.high(src, 3000.0)) *
               env;
    }
    return s;
}

Samples cue_ani5() {
    Samples s(samples_for(0.7));
    Osc o(Wave::Saw), sub(Wave::Sine);
    Noise n(17);
    Filter mouth, grit;
    const Envelope swell{{0, 0}, {0.12, 1}, {0.5, 0.8}, {0.7, 0}};
    // Carried across samples: each step keeps 99.5 percent of the old value, so one noise sample's
    // effect fades over about 200 samples and the pitch drifts instead of hissing.
    double wobble = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        wobble = 0.995 * wobble + 0.005 * n.next() * 12.0;  // slow random flutter of the throat
        const double hz = (95.0 + 15.0 * std::sin(kPi * t / 0.7)) * (1.0 + 0.08 * wobble);
        const double env = swell.at(t);
        const double src = o.next(hz) + 0.6 * sub.next(hz * 0.5) + 0.3 * grit.band(n.next(), 400.0, 1.0);
        // The cutoff goes from 500 to 800 Hz and back, in step with the pitch, like a mouth
        // opening. The last factor pulses the growl 28 times a second between half and full level.
        s[i] = mouth.low(src, 500.0 + 300.0 * std::sin(kPi * t / 0.7), 1.5) * env *
               (0.75 + 0.25 * std::sin(2.0 * kPi * 28.0 * t));
    }
    return s;
}

Samples cue_ani6() {
    Samples s(samples_for(0.8));
    Osc o(Wave::Saw), o2(Wave::Square, 0.3), lfo(Wave::Sine);
    Noise n(18);
    Filter f, air;
    // These points hold hertz, not level: the call climbs from 330 to 520 in 0.12 s, creeps up to
    // 560 and sags to 470 at the end.
    const Envelope bend{{0, 330}, {0.12, 520}, {0.55, 560}, {0.8, 470}};
    const Envelope blast{{0, 0}, {0.05, 1}, {0.6, 0.85}, {0.8, 0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double hz = bend.at(t) * (1.0 + 0.015 * lfo.next(9.0));
        const double env = blast.at(t);
        // The square runs half a percent sharp, so the two waves beat slowly: at 520 Hz they are
        // 2.6 Hz apart.
        const double src = o.next(hz) + 0.5 * o2.next(hz * 1.005);
        s[i] = (f.low(src, 2800.0, 2.0) + 0.2 * air.band(n.next(), 2000.0, 1.0)) * env;
    }
    return s;
}

Samples cue_ani7() {
    Samples s(samples_for(0.6));
    Osc o(Wave::Triangle), h2(Wave::Sine), lfo(Wave::Sine);
    Filter f;
    // Pitch in hertz, while hum below is the level. The slow lfo then moves the pitch by 2 percent
    // either way.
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

Samples cue_axe() {
    Samples s(samples_for(0.2));
    Noise n(19);
    Filter tick;
    // Inharmonic partials of a small steel bar, each dying away at its own speed.
    static constexpr double kPartials[][3] = {
        {1870.0, 1.0, 0.055}, {4130.0, 0.6, 0.03}, {6420.0, 0.35, 0.018}, {8150.0, 0.2, 0.01}};
    // The clink is struck twice, the second time quieter and about a semitone higher (1.06). Its
    // oscillators are made anew, so it starts like the first; the noise runs on, so its click
    // differs.
    for (const double at : {0.0, 0.075}) {
        const double level = at == 0.0 ? 1.0 : 0.45;
        const double tune = at == 0.0 ? 1.0 : 1.06;
        // Sized to what is left of the cue: the second hit gets 0.2 - 0.075 = 0.125 s.
        Samples hit(samples_for(0.2 - at));
        Osc o[4] = {Osc(Wave::Sine), Osc(Wave::Sine, 0.5, 0.25), Osc(Wave::Sine, 0.5, 0.5),
                    Osc(Wave::Sine, 0.5, 0.1)};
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

Samples cue_comaxe() {
    Samples s(samples_for(0.25));
    Noise n(20);
    Filter crack, body;
    Osc thud(Wave::Sine);
    // Pairs of slightly detuned partials, so the ring beats like real steel.
    static constexpr double kRing[][3] = {{1046.0, 1.0, 0.09},
                                          {1052.0, 0.7, 0.08},
                                          {2590.0, 0.55, 0.05},
                                          {2603.0, 0.4, 0.045},
                                          {4470.0, 0.3, 0.025}};
    // One oscillator for each row of kRing, so the counts must match. The pair at 1046 and 1052 Hz
    // beats 6 times a second, the one at 2590 and 2603 13 times; the top partial has no partner.
    Osc ring[5] = {Osc(Wave::Sine), Osc(Wave::Sine, 0.5, 0.3), Osc(Wave::Sine, 0.5, 0.6),
                   Osc(Wave::Sine, 0.5, 0.15), Osc(Wave::Sine, 0.5, 0.45)};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        double r = 0.0;
        for (int k = 0; k < 5; ++k)
            r += kRing[k][1] * ring[k].next(kRing[k][0]) * strike(t, 0.0008, kRing[k][2]);
        // The blow is a noise burst whose band falls from 6000 to 1800 Hz in 10 ms. The same noise
        // source is read again for the body below, so the two layers get different samples.
        const double hit =
            crack.band(n.next(), glide(6000.0, 1800.0, t / 0.01), 0.9) * strike(t, 0.0002, 0.006);
        const double low = thud.next(glide(210.0, 85.0, t / 0.05)) * strike(t, 0.001, 0.035);
        s[i] = 0.55 * r + 0.9 * hit + 0.6 * low + 0.15 * body.low(n.next(), 900.0) * strike(t, 0.001, 0.02);
    }
    return s;
}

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
        // The wobble w swings between -1 and 1, so the air's level moves between 0.2 and 1.0 in
        // step with the pitch. Its band stays at three times the pitch, and the triangle a fifth
        // above the sine.
        s[i] = (0.6 * swirl.next(hz) + 0.25 * swirl2.next(hz * 1.5) +
                0.25 * air.band(n.next(), hz * 3.0, 3.0) * (0.6 + 0.4 * w)) *
               swell.at(t);
    }
    // A major arpeggio of soft glass tones climbing through the swirl.
    const std::pair<const char*, double> sparkles[] = {
        {"E6", 0.06}, {"A6", 0.1}, {"C#7", 0.14}, {"E7", 0.18}, {"A7", 0.22}};
    for (const auto& [note, at] : sparkles) {
        const double hz = note_hz(note);
        // Each tone is as long as the rest of the cue: A7, starting at 0.22, gets 0.08 s.
        Samples g(samples_for(0.3 - at));
        Osc a(Wave::Sine), b(Wave::Sine);
        for (std::size_t i = 0; i < g.size(); ++i) {
            const double t = time_of(i);
            // An overtone at 3.01 times the pitch sits just off the third harmonic, which makes
            // the tone glassy.
            g[i] = (a.next(hz) + 0.3 * b.next(hz * 3.01)) * strike(t, 0.002, 0.05);
        }
        mix(s, g, at, 0.32);
    }
    s.resize(samples_for(0.3));
    return s;
}

Samples cue_towerenter() {
    Samples s(samples_for(0.8));
    Osc boom(Wave::Sine), growl(Wave::Saw);
    Noise n(22);
    Filter rumble, growl_f;
    // A gong's partials sit off the harmonic series; pairs close together make it shimmer.
    static constexpr double kGong[][3] = {{98.0, 1.0, 0.45},  {101.5, 0.6, 0.4},   {163.0, 0.55, 0.3},
                                          {237.0, 0.4, 0.22}, {341.0, 0.28, 0.15}, {467.0, 0.18, 0.1}};
    Osc gong[6] = {Osc(Wave::Sine),           Osc(Wave::Sine, 0.5, 0.2), Osc(Wave::Sine, 0.5, 0.4),
                   Osc(Wave::Sine, 0.5, 0.6), Osc(Wave::Sine, 0.5, 0.8), Osc(Wave::Sine, 0.5, 0.1)};
    // Shapes the rumble and growl alone, since the thump and the gong have strikes of their own.
    // It peaks at 0.6 s, when the gong is already fading, so the weight passes from one to the
    // other.
    const Envelope rise{{0, 0}, {0.1, 0.25}, {0.6, 1}, {0.8, 0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double u = t / 0.8;
        // The lower partials ring longer, from 0.45 s at 98 Hz down to 0.1 at 467, so the gong
        // darkens as it fades. The lowest two beat 3.5 times a second.
        double g = 0.0;
        for (int k = 0; k < 6; ++k)
            g += kGong[k][1] * gong[k].next(kGong[k][0]) * strike(t, 0.004, kGong[k][2]);
        const double thump = boom.next(glide(120.0, 42.0, t / 0.12)) * strike(t, 0.002, 0.12);
        // Over the whole cue the noise's cutoff opens from 90 to 700 Hz while the saw climbs one
        // octave, from 38 to 76.
        const double low = rumble.low(n.next(), glide(90.0, 700.0, u), 1.4) * 2.2 +
                           growl_f.low(growl.next(glide(38.0, 76.0, u)), 300.0) * 0.6;
        s[i] = 0.9 * thump + 0.5 * g + 0.55 * low * rise.at(t);
    }
    return s;
}

Samples cue_towerstart() {
    Samples s(samples_for(0.6));
    // The roll speeds up and swells into the horn.
    double at = 0.0, gap = 0.06;
    int hit = 0;
    // Each gap is 0.8 of the last, but at least 28 ms. The hits fall at 0, 0.06, 0.108, 0.146,
    // 0.177, 0.205, 0.233 and 0.261 s; the next would land at 0.289, past the limit.
    while (at < 0.27) {
        Samples tom(samples_for(0.12));
        Osc o(Wave::Sine);
        // Each hit passes a different number, so the noise on the skin is not the same from one
        // hit to the next.
        Noise n(30u + static_cast<std::uint32_t>(hit));
        Filter skin;
        for (std::size_t i = 0; i < tom.size(); ++i) {
            const double t = time_of(i);
            tom[i] = o.next(glide(170.0, 95.0, t / 0.06)) * strike(t, 0.001, 0.05) +
                     0.35 * skin.band(n.next(), 1800.0, 0.9) * strike(t, 0.0005, 0.01);
        }
        // The gain grows with the hit's start time, from 0.35 for the first to about 0.83 for the
        // last.
        mix(s, tom, at, 0.35 + 0.5 * at / 0.27);
        at += gap;
        gap = std::max(0.028, gap * 0.8);
        ++hit;
    }
    // Kick and horn enter together, about 19 ms after the last drum hit.
    mix(s, kick(0, 0), 0.28, 0.9);
    mix(s, brass(note_hz("D4"), 0.22), 0.28, 0.5);
    mix(s, brass(note_hz("A4"), 0.22), 0.28, 0.4);
    mix(s, brass(note_hz("D3"), 0.22), 0.28, 0.35);
    // The length must be set before the fade, which runs to the end of the buffer. The fade leaves
    // about 61 percent at 0.5 s and 5 percent at 0.6.
    s.resize(samples_for(0.6));
    // Let the horn die away inside the cue rather than stop where its note was cut.
    for (std::size_t i = samples_for(0.48); i < s.size(); ++i) s[i] *= std::exp(-(time_of(i) - 0.48) / 0.04);
    return s;
}

Samples cue_punch2() {
    Samples s(samples_for(0.15));
    Osc body(Wave::Sine), knock(Wave::Triangle);
    Noise n(23);
    Filter smack, thud;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        // The layers decay at different speeds: knock and smack, at 14 and 18 ms, mark the
        // contact, while thud and body, at 40 and 55 ms, carry the weight.
        s[i] = body.next(glide(135.0, 48.0, t / 0.07)) * strike(t, 0.001, 0.055) +
               0.45 * knock.next(glide(380.0, 240.0, t / 0.02)) * strike(t, 0.0005, 0.014) +
               0.8 * smack.band(n.next(), glide(1300.0, 600.0, t / 0.03), 0.9) * strike(t, 0.0005, 0.018) +
               0.4 * thud.low(n.next(), 350.0) * strike(t, 0.001, 0.04);
    }
    return s;
}

Samples cue_punch3() {
    Samples s(samples_for(0.25));
    Osc body(Wave::Sine), sub(Wave::Sine), ting1(Wave::Sine), ting2(Wave::Sine, 0.5, 0.3);
    Noise n(24), grit(25);
    Filter crunch, crack, tail;
    // Keeps the last grit value between samples. The first pass, i = 0, already draws one, so the
    // starting zero is not heard.
    double held = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        // Noise held for a few samples at a time sounds grainy, like something giving way.
        if (i % 6 == 0) held = grit.next();
        // Two cracks 14 ms apart, the second at 0.6. Taking the larger instead of the sum keeps
        // the second from piling onto the tail of the first.
        const double snap =
            std::max(strike(t, 0.0002, 0.005), t > 0.014 ? 0.6 * strike(t - 0.014, 0.0002, 0.004) : 0.0);
        // The body decays in 80 ms, twice as long as in cue_punch, with a sub layer starting an
        // octave below. The two steel tones, 2380 and 3710 Hz, stand in no simple ratio, so they
        // ring like metal instead of a chord.
        s[i] = body.next(glide(150.0, 38.0, t / 0.1)) * strike(t, 0.001, 0.08) +
               0.4 * sub.next(glide(75.0, 32.0, t / 0.12)) * strike(t, 0.002, 0.1) +
               0.7 * crunch.band(held, glide(2200.0, 700.0, t / 0.08), 0.8) * strike(t, 0.001, 0.05) +
               0.9 * crack.high(n.next(), 4500.0) * snap +
               0.22 * (ting1.next(2380.0) + 0.6 * ting2.next(3710.0)) * strike(t, 0.001, 0.045) +
               0.2 * tail.low(n.next(), 500.0) * strike(t, 0.002, 0.07);
    }
    return s;
}

}  // namespace cues
