// make_cues: synthesises the game's sound cues and music as WAV files.
//
//   make_cues OUT_DIR            writes every cue into OUT_DIR as NAME.wav
//   make_cues OUT_DIR NAME...    writes just the named cues
//
// The synthesiser is src/cues/: the building blocks are in synth.h, the instruments in
// voices.h, the short cues in effects.h, the music in music.h (written with sequencer.h), the
// list of cues in cue_table.h and the WAV writer in writer.h.
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cues/cue_table.h"
#include "cues/writer.h"

using cues::CueDef;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: make_cues OUT_DIR [CUE...]\ncues:";
        for (const CueDef& c : cues::all_cues()) std::cerr << ' ' << c.name;
        std::cerr << '\n';
        return 2;
    }
    const std::filesystem::path dir = argv[1];

    std::vector<const CueDef*> wanted;
    if (argc == 2) {
        for (const CueDef& c : cues::all_cues()) wanted.push_back(&c);
    } else {
        for (int i = 2; i < argc; ++i) {
            const CueDef* c = cues::find_cue(argv[i]);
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
            cues::Samples s = c->make();
            try {
                cues::finish(s, c->kind);
            } catch (const std::exception& e) {
                throw std::runtime_error(std::string(c->name) + " " + e.what());
            }
            cues::write_wav(dir / (std::string(c->name) + ".wav"), s);
        }
    } catch (const std::exception& e) {
        std::cerr << "make_cues: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
