// Any text as save.ini, taken as start-up takes it: the damage check first, then the record.
// Nothing crashes or hangs; what the game writes back passes the damage check, reads back as
// the same record and is written again unchanged.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/services.h"
#include "state/game_state.h"
#include "state/save_check.h"
#include "state/save_file.h"

namespace {

// Start-up reads both groups from one file; the back key and the time keeper write them.
state::GameState load(const std::string& text) {
    engine::MemorySaveStore store;
    store.set_text(text);
    state::SaveFile file(store);
    state::GameState s;
    file.gameload(s);
    file.timeload(s);
    return s;
}

std::string save(const std::string& text, const state::GameState& s) {
    engine::MemorySaveStore store;
    store.set_text(text);
    state::SaveFile file(store);
    file.gamesave(s);
    file.timesave(s);
    return store.text();
}

std::string exact(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

bool same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "save round trip: %s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Start-up refuses what is not text at all; a damaged save with no backup to take its
    // place is loaded as far as it reads.
    if (state::check_save(text).verdict == state::SaveCheck::Verdict::NotText) return 0;
    state::GameState first = load(text);
    const std::string written = save(text, first);
    if (state::SaveCheck check = state::check_save(written); !check.whole()) {
        fail("the game's own save is taken for damaged", check.reason + "\nwritten:\n" + written);
    }
    state::GameState again = load(written);

    for (const state::Key& k : state::keys()) {
        double a = k.field(first), b = k.field(again);
        if (!same(a, b)) {
            fail("a field reads back different",
                 std::string(k.name) + ": " + exact(a) + " then " + exact(b) + "\nwritten:\n" + written);
        }
    }
    // Saving what was read from the written file changes nothing: no key or value drifts.
    if (std::string rewritten = save(written, again); rewritten != written) {
        fail("saving again changes the file", "first:\n" + written + "\nthen:\n" + rewritten);
    }
    return 0;
}
