#include "app/shown_text.h"

#include <cstdint>

namespace app {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s` (0 when it is not one):
// no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t utf8_length(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t n = 0;
    std::uint32_t lo = 0;  // the least code point of that length
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2, lo = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3, lo = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4, lo = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    std::uint32_t cp = lead & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (byte(i) & 0x3F);
    }
    if (cp < lo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    // The C1 controls (U+0080 to U+009F) act on terminals as escapes do.
    if (cp >= 0x80 && cp <= 0x9F) return 0;
    return n;
}

void escape(std::string& out, unsigned char c) {
    constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

}  // namespace

std::string shown(std::string_view bytes, std::size_t characters) {
    std::string out;
    std::size_t count = 0;
    while (!bytes.empty()) {
        if (count == characters) {
            out += "...";
            break;
        }
        const std::size_t n = utf8_length(bytes);
        const auto c = static_cast<unsigned char>(bytes[0]);
        if (n == 0 || c < 0x20 || c == 0x7F) {
            escape(out, c);
            bytes.remove_prefix(1);
        } else {
            out.append(bytes.substr(0, n));
            bytes.remove_prefix(n);
        }
        ++count;
    }
    return out;
}

}  // namespace app
