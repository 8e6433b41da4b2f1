/*
 * Writes the two loops as text scores. A Loop is made with a tempo and a bar count, parts are
 * added with a voice and a gain, and take() hands over the mix, so it comes last. In a score, a
 * note carries its length in sixteenths, "-" is a rest, "+" stacks a chord and "|" only marks
 * bars. Each part adds up to 8 x 16 = 128 steps, which an edit must keep.
 */
#include "cues/music.h"

#include "cues/sequencer.h"
#include "cues/voices.h"

namespace cues {

Samples music_farm() {
    Loop loop(115.0, 8);
    loop.play(
        "E5:2 G5:2 C6:2 G5:2 A5:2 G5:2 E5:4 | F5:2 A5:2 C6:2 A5:2 G5:4 F5:2 E5:2 |"
        "D5:2 G5:2 B5:2 G5:2 A5:2 G5:2 F5:2 D5:2 | E5:3 D5:1 C5:4 -:4 G4:2 A4:2 |"
        "A5:2 C6:2 E6:2 C6:2 B5:2 A5:2 E5:4 | F5:2 A5:2 C6:2 A5:2 F5:2 G5:2 A5:4 |"
        "G5:2 B5:2 D6:2 B5:2 A5:2 G5:2 F5:2 D5:2 | E5:4 G5:2 E5:2 C5:4 -:2 G4:2",
        marimba, 0.55, 0.8);
    loop.play(
        "C3:4 G2:4 C3:4 G2:4 | F2:4 C3:4 F2:4 C3:4 | G2:4 D3:4 G2:4 D3:4 | C3:4 G2:4 C3:4 E3:4 |"
        "A2:4 E3:4 A2:4 E3:4 | F2:4 C3:4 F2:4 A2:4 | G2:4 D3:4 G2:4 B2:4 | C3:4 G2:4 C3:8",
        pluck_bass, 0.5, 0.8);
    // Four steps of rest, a chord of two, then six of rest: the chords land on steps 4 and 12, the
    // second and fourth beats.
    loop.play(
        "-:4 E4+G4+C5:2 -:6 E4+G4+C5:2 -:2 | -:4 F4+A4+C5:2 -:6 F4+A4+C5:2 -:2 |"
        "-:4 D4+G4+B4:2 -:6 D4+G4+B4:2 -:2 | -:4 E4+G4+C5:2 -:6 E4+G4+C5:2 -:2 |"
        "-:4 E4+A4+C5:2 -:6 E4+A4+C5:2 -:2 | -:4 F4+A4+C5:2 -:6 F4+A4+C5:2 -:2 |"
        "-:4 D4+G4+B4:2 -:6 D4+F4+B4:2 -:2 | -:4 E4+G4+C5:2 -:6 E4+G4+C5:2 -:2",
        soft_stab, 0.22, 0.7);
    loop.beat("x.......x.......x.......x.....o.", kick, 0.7);
    loop.beat("..o...o...o...o.", hat, 0.25);
    // Written out at full length because the clap sounds just once, in the last bar.
    loop.beat(
        "................................................................"
        "............................................................x...",
        clap, 0.3);
    return loop.take();
}

Samples music_tower() {
    Loop loop(160.0, 8);
    loop.play(
        "A4:2 -:1 A4:1 C5:2 E5:2 D5:2 C5:2 B4:2 C5:2 | E5:4 D5:2 C5:2 B4:4 G#4:4 |"
        "F5:2 -:1 F5:1 E5:2 D5:2 C5:2 D5:2 E5:2 F5:2 | G5:4 F5:2 E5:2 D5:4 B4:4 |"
        "A5:2 -:1 A5:1 G5:2 E5:2 C5:2 E5:2 A5:2 C6:2 | B5:4 A5:2 G5:2 E5:4 C5:4 |"
        "F5:2 A5:2 C6:2 A5:2 F5:2 E5:2 D5:2 C5:2 | B4:4 G#4:4 E4:4 G#4:2 B4:2",
        pulse_lead, 0.4, 0.85);
    loop.play(
        "A2:2 A2:2 A3:2 A2:2 A2:2 A2:2 G2:2 A2:2 | A2:2 A2:2 A3:2 A2:2 A2:2 A2:2 G2:2 G#2:2 |"
        "F2:2 F2:2 F3:2 F2:2 F2:2 F2:2 E2:2 F2:2 | G2:2 G2:2 G3:2 G2:2 G2:2 G2:2 F2:2 G2:2 |"
        "A2:2 A2:2 A3:2 A2:2 A2:2 A2:2 G2:2 A2:2 | A2:2 A2:2 A3:2 A2:2 A2:2 A2:2 G2:2 G#2:2 |"
        "F2:2 F2:2 F3:2 F2:2 F2:2 F2:2 E2:2 F2:2 | E2:2 E2:2 E3:2 E2:2 E2:2 E2:2 D2:2 E2:2",
        saw_bass, 0.45, 0.7);
    // A length of 32 holds a chord across two bars, so six chords fill the eight.
    loop.play("A3+C4+E4:32 | F3+A3+C4:16 | G3+B3+D4:16 | A3+C4+E4:32 | F3+A3+C4:16 | E3+G#3+B3:16", dark_pad,
              0.18, 0.97);
    loop.beat("x...x...x...x...", kick, 0.8);
    loop.beat("....x.......x...", snare, 0.5);
    loop.beat("o.x.o.x.o.x.o.x.", hat, 0.22);
    return loop.take();
}

}  // namespace cues
