// The page's sounds, made in the browser by the same synthesiser that writes the WAV files
// (src/cues/), so that no sound is downloaded. It runs in a worker (js/cue_worker.js):
//
//   cm_count()        how many cues there are
//   cm_name(i)        the name of cue i
//   cm_make(i)        makes cue i, finished as its file is, and gives its 16-bit samples
//   cm_length()       how many samples the last cm_make gave (0 when it failed)
//   cm_rate()         samples a second
#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "cues/cue_table.h"
#include "cues/writer.h"

namespace {

std::vector<std::int16_t> made;
std::string name_text;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int cm_count() {
    return static_cast<int>(cues::all_cues().size());
}

EMSCRIPTEN_KEEPALIVE const char* cm_name(int i) {
    name_text = i >= 0 && i < cm_count() ? std::string(cues::all_cues()[i].name) : std::string();
    return name_text.c_str();
}

EMSCRIPTEN_KEEPALIVE const std::int16_t* cm_make(int i) {
    made.clear();
    if (i < 0 || i >= cm_count()) return nullptr;
    const cues::CueDef& c = cues::all_cues()[i];
    try {
        cues::Samples s = c.make();
        cues::finish(s, c.kind);
        made = cues::to_pcm16(s);
    } catch (const std::exception&) {
        made.clear();  // a cue that cannot be made is silence
    }
    return made.data();
}

EMSCRIPTEN_KEEPALIVE int cm_length() {
    return static_cast<int>(made.size());
}

EMSCRIPTEN_KEEPALIVE int cm_rate() {
    return cues::kRate;
}

}  // extern "C"
