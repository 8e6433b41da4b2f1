// Any text as a recording: the reader refuses it with a line number or takes it, and what it
// takes is written back in a form that reads back to the same recording.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/recording_file.h"

namespace {
constexpr std::string_view kProgram = "potatofarm 0.1 (git 000000000000)";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    app::Recording r;
    try {
        r = app::read_recording(text, kProgram);
    } catch (const app::RecordingError& e) {
        if (e.line < 0 || std::string_view(e.what()).empty()) std::abort();
        return 0;
    }
    const std::string written = app::write_recording(r);
    try {
        if (app::write_recording(app::read_recording(written, kProgram)) != written) {
            std::fprintf(stderr, "recording_reader: written back, it reads otherwise\n");
            std::abort();
        }
    } catch (const app::RecordingError& e) {
        std::fprintf(stderr, "recording_reader: written back, it is refused: %s\n", e.what());
        std::abort();
    }
    return 0;
}
