/*
 * Measures text for layout by decoding UTF-8 and adding up character advances. Widths are summed
 * as whole thousandths of an em and become pixels only at the end, so no rounding builds up along
 * a line. The fitting scale is derived from the measured width, while height depends on newlines
 * alone.
 */
#include "engine/text_metrics.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Advances of the printable ASCII characters in thousandths of an em, from ' ' to '~', as the
// game's font (NanumGothic Bold) has them.
constexpr std::uint16_t kAscii[95] = {
    280, 424, 430, 606, 606, 1090, 727, 303,  363, 363, 606, 654, 303, 363, 303, 375,  //  !"#$%&'()*+,-./
    606, 606, 606, 606, 606, 606,  606, 606,  606, 606, 303, 303, 547, 654, 547, 545,  // 0123456789:;<=>?
    872, 727, 606, 672, 727, 576,  503, 797,  727, 242, 363, 641, 484, 969, 727, 787,  // @ABCDEFGHIJKLMNO
    577, 787, 622, 545, 545, 727,  666, 1029, 666, 666, 545, 363, 966, 363, 654, 545,  // PQRSTUVWXYZ[\]^_
    242, 545, 606, 484, 606, 545,  363, 606,  606, 242, 269, 520, 242, 908, 606, 606,  // `abcdefghijklmno
    606, 606, 363, 424, 363, 606,  484, 848,  510, 464, 484, 303, 242, 303, 654,       // pqrstuvwxyz{|}~
};
constexpr std::uint16_t kHangul = 940, kOther = 1000;

}  // namespace

double text_width(std::string_view utf8) {
    long widest = 0, line = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++i;
            continue;
        }
        // One character: its length from the lead byte; a broken sequence counts as one.
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // Keeps a sequence cut off by the end of the text from reading past it.
        length = std::min(length, utf8.size() - i);
        // The mask keeps the lead byte's payload bits. For the bytes EA B0 80, length 3 gives mask
        // 0x0F and c = 0xA, then 0x2B0, then 0xAC00, the first Hangul syllable.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        if (c >= 0x20 && c <= 0x7E) {
            line += kAscii[c - 0x20];
        } else if (c >= 0xAC00 && c <= 0xD7A3) {
            line += kHangul;
        } else if (c >= 0x20) {
            line += kOther;
        }
        i += length;
    }
    widest = std::max(widest, line);
    return static_cast<double>(widest) * kTextSize / 1000;
}

// Newlines are counted, not lines, so empty text is still one line high: 1.2 * 15 = 18. One
// newline gives (1.25 + 1.2) * 15 = 36.75.
double text_height(std::string_view utf8) {
    const auto lines = static_cast<double>(std::count(utf8.begin(), utf8.end(), '\n'));
    return (lines * kTextLineSpacing + kTextLineHeight) * kTextSize;
}

// Only shrinks, never enlarges. A negative width gives 0, and empty text gives 1 without dividing
// by zero.
double fitting_scale(std::string_view utf8, double width) {
    const double w = text_width(utf8);
    return w > width && w > 0 ? std::max(0.0, width) / w : 1.0;
}

}  // namespace engine
