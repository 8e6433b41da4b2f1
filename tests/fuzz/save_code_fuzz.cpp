// Any bytes as the body of a save code (its checksum made right, so the value reader is
// reached): the reader never fails but with its message, and a save it takes is one the game
// writes, whose own code reads back to a save of the same values.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "state/save_check.h"
#include "state/save_code.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> body(data, data + size);
    if (!body.empty()) body[0] = static_cast<std::uint8_t>(state::kSaveCodeFormat);  // mostly
    const std::string code = state::code_of_body(body);
    std::string why;
    const auto text = state::save_from_code(code, why);
    if (!text) {
        if (why.empty()) {
            std::fprintf(stderr, "save_code: refused without a message: %s\n", code.c_str());
            std::abort();
        }
        return 0;
    }
    if (!state::check_save(*text).whole()) {
        std::fprintf(stderr, "save_code: took a save that is not whole: %s\n", code.c_str());
        std::abort();
    }
    // A code of fewer values than the game has leaves the rest to their defaults: the save's own
    // code holds them all, and reads back to a save of the same values.
    const std::string own = state::save_code(*text);
    std::string why_again;
    const auto again = state::save_from_code(own, why_again);
    if (!again || state::save_code(*again) != own) {
        std::fprintf(stderr, "save_code: the save's own code reads back otherwise: %s\n", code.c_str());
        std::abort();
    }
    return 0;
}
