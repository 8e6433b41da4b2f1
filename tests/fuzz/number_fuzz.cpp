// The save file's numbers against the standard library's own conversions: any text that
// the reader takes must read as the double std::from_chars gives, and any double must be
// written with the digits std::to_chars picks (the fewest, nearest) and read back exactly. A
// reader that is consistently off passes a save round trip; this catches it.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "state/number_text.h"

namespace {

std::string exact(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

[[noreturn]] void fail(const char* what, std::string_view text, const std::string& detail) {
    std::fprintf(stderr, "number: %s: \"%.*s\" %s\n", what, static_cast<int>(text.size()), text.data(),
                 detail.c_str());
    std::abort();
}

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The significant digits of a number written in decimal, with or without an exponent.
std::string significant_digits(std::string_view text) {
    text = text.substr(0, text.find_first_of("eE"));
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits += c;
    }
    auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) return "0";
    return digits.substr(first, digits.find_last_not_of('0') - first + 1);
}

void check_reading(std::string_view text) {
    auto ours = state::read_decimal(text);
    if (!ours) return;
    double theirs = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), theirs);
    // The reader's grammar is a part of from_chars's, so it reads the whole text as well; a
    // subnormal may come back as out of range, with the value left alone.
    if (p != text.data() + text.size()) fail("read where from_chars stops", text, exact(*ours));
    if (ec == std::errc::result_out_of_range) return;
    if (!same_bits(*ours, theirs)) fail("read differently", text, exact(*ours) + " vs " + exact(theirs));
}

void check_writing(double v) {
    if (!std::isfinite(v)) return;
    const std::string ours = state::shortest_text(v);
    double back = 0;
    auto [p, ec] = std::from_chars(ours.data(), ours.data() + ours.size(), back);
    if (ec != std::errc{} || p != ours.data() + ours.size() || !same_bits(back, v)) {
        fail("written text does not read back", ours, exact(v));
    }
    if (auto again = state::read_decimal(ours); !again || !same_bits(*again, v)) {
        fail("written text does not read back by our reader", ours, exact(v));
    }
    // Whole numbers past 2^53 written out plainly give every digit of the value on purpose.
    if (ours.find_first_of(".e") == std::string::npos && std::fabs(v) >= 0x1p53) return;
    char buf[64];
    auto [q, ec2] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string_view shortest(buf, q - buf);
    if (significant_digits(ours) != significant_digits(shortest)) {
        fail("not the shortest, nearest digits", ours, "to_chars: " + std::string(shortest));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_reading(text);
    if (auto v = state::read_decimal(text)) check_writing(*v);
    // The same bytes as a double's own bits reach every exponent and every last place.
    if (size >= sizeof(double)) {
        double v;
        std::memcpy(&v, data, sizeof v);
        check_writing(v);
    }
    return 0;
}
