/*
 * Packs the value of each saved key into a short text of letters a player can copy, and turns such
 * a text back into a save. On the way out, the values become a format byte, a count and tagged
 * entries; a checksum follows, and the bytes are spelled as letters of five bits in groups. On the
 * way in, the same steps run backwards, and the checksum must match before the format or a value
 * is looked at. No key names are in the code: a value belongs to a key purely by its position, so
 * both directions depend on the order of the key table.
 */
#include "state/save_code.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "state/ini.h"
#include "state/number_text.h"
#include "state/save_check.h"
#include "state/save_file.h"

namespace state {

namespace {

// A letter's place here is its five-bit value, so changing the order changes the meaning of codes
// already handed out. I, L, O and U are left out; letter_value reads the first three as the digits
// they resemble.
constexpr std::string_view kLetters = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kGroup = 5;                           // letters between two dashes
// Up to here a whole value can move two bits left for its tag and still fit in 64 bits.
constexpr double kWholeLimit = 9007199254740992.0;  // 2^53

// The double's bits and back (the web build's standard library has no std::bit_cast).
std::uint64_t bits_of(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
double double_of_bits(std::uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// The position in this list is what ties a value to its key. A key put in before others would
// shift the values of older codes onto the wrong keys; new ones belong at the end.
std::vector<const Key*> saved_keys() {
    std::vector<const Key*> out;
    for (const Key& k : keys()) {
        if (k.saved()) out.push_back(&k);
    }
    return out;
}

// Holds the result of eight single-bit steps for each byte value, worked out at compile time, so
// crc32 takes a byte per step.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}();

// Covers the first `size` bytes only, which lets save_from_code check the body while the stored
// checksum still sits behind it.
std::uint32_t crc32(const std::vector<std::uint8_t>& bytes, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Keeps small negative numbers small, as a varint needs: 0, -1, 1, -2 become 0, 1, 2, 3. The shift
// by 63 gives all ones for a negative v and zero otherwise.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t unzigzag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
void put_varint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

// Reads forward from `at` and stops at `end`, which is set before the checksum so that its bytes
// are not taken for values. It refers to the caller's bytes and must not outlive them.
struct Reader {
    const std::vector<std::uint8_t>& bytes;
    std::size_t at, end;
    std::optional<std::uint64_t> varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= end) return std::nullopt;
            const std::uint8_t b = bytes[at++];
            // The tenth byte has room for bit 63 alone; anything more would not fit in 64 bits.
            if (shift == 63 && b > 1) return std::nullopt;
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return std::nullopt;
    }
};

// A decimal as the save writes it, as digits and a power of ten: "-12.5" is 125, -1, negative.
struct Decimal {
    std::uint64_t digits = 0;
    std::int64_t exponent = 0;
    bool negative = false;
};

// Takes the text of shortest_text apart, so 0.001 is digits 1 and exponent -3. Gives nullopt when
// the digits outgrow 64 bits or the text is "inf" or "nan"; put_value then writes the raw bits.
std::optional<Decimal> decimal_of(double v) {
    const std::string text = shortest_text(v);
    Decimal d;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    int significant = 0;
    bool point = false;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            point = true;
            continue;
        }
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        // Tested before the multiplication, so that ten times the digits plus a 9 cannot wrap
        // around.
        if (d.digits > (UINT64_MAX - 9) / 10) return std::nullopt;
        d.digits = d.digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (d.digits) ++significant;
        if (point) --d.exponent;
    }
    if (i < text.size()) {
        std::size_t j = i + 1;
        const bool down = j < text.size() && text[j] == '-';
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
        std::int64_t e = 0;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9' && e < 100000; ++j)
            e = e * 10 + (text[j] - '0');
        if (j != text.size()) return std::nullopt;
        d.exponent += down ? -e : e;
    }
    // Trailing zeros move into the exponent, so -1200 is 12 and 2. The test for zero digits keeps
    // "-0" from looping forever.
    while (d.digits && d.digits % 10 == 0) {
        d.digits /= 10;
        ++d.exponent;
    }
    return d;
}

// Goes through read_decimal for both writing and reading, so put_value tests the same conversion
// that save_from_code will use: 125 and -1 are read as "125e-1", 12.5.
std::optional<double> double_of(const Decimal& d) {
    std::string text;
    if (d.negative) text += '-';
    text += std::to_string(d.digits);
    text += 'e';
    text += std::to_string(d.exponent);
    return read_decimal(text);
}

// The low two bits of the first varint name the form: 0 a whole number, 1 a decimal, 3 the raw
// bits; 2 is the run written by code_of. So 5 is the single byte 20, and 12.5 is 5 followed by the
// varint of 250.
void put_value(std::vector<std::uint8_t>& out, double v) {
    // Negative zero equals zero, so the sign is tested apart; it goes on to the decimal form,
    // which has a sign bit.
    if (v == std::trunc(v) && v >= 0 && v <= kWholeLimit && !std::signbit(v)) {
        put_varint(out, static_cast<std::uint64_t>(v) << 2);
        return;
    }
    if (auto d = decimal_of(v)) {
        const auto back = double_of(*d);
        if (back && bits_of(*back) == bits_of(v) && d->exponent > -2000 && d->exponent < 2000) {
            put_varint(out, zigzag(d->exponent) << 2 | 1);
            put_varint(out, d->digits << 1 | (d->negative ? 1 : 0));
            return;
        }
    }
    put_varint(out, 3);
    const std::uint64_t bits = bits_of(v);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// Expects at most one value per saved key, in the order of saved_keys. Neighbouring values at
// their defaults shrink to one entry: three of them are 3 << 2 | 2, the byte 14.
std::string code_of(const std::vector<double>& values) {
    const std::vector<const Key*> saved = saved_keys();
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(kSaveCodeFormat)};
    put_varint(bytes, values.size());
    for (std::size_t i = 0; i < values.size();) {
        std::size_t run = 0;
        while (i + run < values.size() && values[i + run] == saved[i + run]->load_default &&
               std::signbit(values[i + run]) == std::signbit(saved[i + run]->load_default)) {
            ++run;
        }
        if (run > 0) {
            put_varint(bytes, run << 2 | 2);
            i += run;
        } else {
            put_value(bytes, values[i++]);
        }
    }
    return code_of_body(bytes);
}

int letter_value(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    const std::size_t at = kLetters.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

// Appends the checksum, high byte first, and spells the whole five bits at a time. Old bits may
// fall off the top of `buffer`, since only the lowest `bits` of them are still to be written.
std::string code_of_body(const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> bytes = body;
    const std::uint32_t crc = crc32(bytes, bytes.size());
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(crc >> shift));

    std::string letters;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::uint8_t b : bytes) {
        buffer = (buffer << 8) | b;
        bits += 8;
        while (bits >= 5) {
            letters += kLetters[(buffer >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    // The last bits are filled up with zeros on the right: six bytes are 48 bits, nine letters and
    // three bits over, so ten letters. The reader drops the filling because it never completes a
    // byte.
    if (bits > 0) letters += kLetters[(buffer << (5 - bits)) & 31];
    std::string code;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (i > 0 && i % kGroup == 0) code += '-';
        code += letters[i];
    }
    return code;
}

// A key that is absent or does not parse still takes its place, with its default; skipping it
// would shift the values after it.
std::string save_code(std::string_view save_text) {
    const IniDocument doc = IniDocument::parse(save_text);
    std::vector<double> values;
    for (const Key* k : saved_keys()) {
        auto text = doc.get(kSaveSection, k->name);
        auto v = text ? parse_number(*text) : std::nullopt;
        values.push_back(v.value_or(k->load_default));
    }
    return code_of(values);
}

std::string save_code(const GameState& s) {
    auto& record = const_cast<GameState&>(s);  // the table's accessors are shared with loading
    std::vector<double> values;
    for (const Key* k : saved_keys()) values.push_back(savable(k->field(record)).value_or(k->load_default));
    return code_of(values);
}

// On failure `why` gets a message for the player; on success it is left as it was.
std::optional<std::string> save_from_code(std::string_view code, std::string& why) {
    // Drops everything up to and including "import=", so text pasted in front of the code does no
    // harm.
    if (auto at = code.find("import="); at != std::string_view::npos) code.remove_prefix(at + 7);
    std::vector<std::uint8_t> bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : code) {
        if (c == '-' || c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        const int v = letter_value(c);
        if (v < 0) {
            // A byte outside plain ASCII may be just a part of a longer character, so it is not
            // quoted in the message.
            const bool plain = c > ' ' && c < 0x7f;
            why = plain ? std::string("코드에 쓸 수 없는 글자가 있습니다: '") + c + "'"
                        : std::string("코드에 쓸 수 없는 글자가 있습니다");
            return std::nullopt;
        }
        buffer = (buffer << 5) | static_cast<std::uint32_t>(v);
        bits += 5;
        if (bits >= 8) {
            bytes.push_back(static_cast<std::uint8_t>(buffer >> (bits - 8)));
            bits -= 8;
        }
    }
    const std::string damaged = "코드가 맞지 않습니다: 잘못 옮긴 글자가 있는지 확인해 주세요";
    // The least a code can hold: the format byte, one byte of count and four of checksum.
    if (bytes.size() < 6) {
        why = bytes.empty() ? "코드가 비어 있습니다" : damaged;
        return std::nullopt;
    }
    // The whole code is checked before any of it is read: a typo anywhere, the format letters
    // among them, is a code that does not match, and only a code that arrived whole can say it
    // comes from a newer game.
    const std::size_t body = bytes.size() - 4;
    std::uint32_t crc = 0;
    for (std::size_t i = body; i < bytes.size(); ++i) crc = (crc << 8) | bytes[i];
    if (crc != crc32(bytes, body) || bytes[0] < kSaveCodeFormat) {
        why = damaged;
        return std::nullopt;
    }
    const std::string newer = "더 새로운 버전의 게임에서 만든 코드입니다: 게임을 새로 받은 뒤 가져와 주세요";
    if (bytes[0] > kSaveCodeFormat) {
        why = newer;
        return std::nullopt;
    }

    const std::string not_a_save = "코드에 담긴 저장이 올바르지 않아 가져올 수 없습니다";
    const std::vector<const Key*> saved = saved_keys();
    Reader in{bytes, 1, body};
    auto count = in.varint();
    if (!count) {
        why = not_a_save;
        return std::nullopt;
    }
    // Keys a newer game added come after every key this game knows: more values than keys
    // is a whole code of a newer game, which this one cannot name the last values of.
    if (*count > saved.size()) {
        why = newer;
        return std::nullopt;
    }
    std::vector<double> values;
    // Each pass adds at least one value or leaves, so the loop ends and values.back() below always
    // exists.
    while (values.size() < *count) {
        auto head = in.varint();
        if (!head) break;
        const std::uint64_t rest = *head >> 2;
        switch (*head & 3) {
            case 0: values.push_back(static_cast<double>(rest)); break;
            case 1: {
                auto digits = in.varint();
                if (!digits) return why = not_a_save, std::nullopt;
                auto v = double_of({*digits >> 1, unzigzag(rest), (*digits & 1) != 0});
                if (!v) return why = not_a_save, std::nullopt;
                values.push_back(*v);
                break;
            }
            case 2:
                // An empty run would add nothing, and one past the count could index beyond
                // `saved`: with 8 of 10 values read, a run of 2 passes and 3 is refused.
                if (rest == 0 || rest > *count - values.size()) return why = not_a_save, std::nullopt;
                for (std::uint64_t n = 0; n < rest; ++n) values.push_back(saved[values.size()]->load_default);
                break;
            default: {
                if (in.end - in.at < 8) return why = not_a_save, std::nullopt;
                std::uint64_t b = 0;
                for (int i = 0; i < 8; ++i) b |= static_cast<std::uint64_t>(bytes[in.at++]) << (8 * i);
                values.push_back(double_of_bits(b));
                break;
            }
        }
        // Raw bits can spell an infinity or a NaN, which a save must not hold.
        if (!std::isfinite(values.back())) return why = not_a_save, std::nullopt;
    }
    // Catches entries that ran out early as well as bytes left over after the last value.
    if (values.size() != *count || in.at != in.end) {
        why = not_a_save;
        return std::nullopt;
    }

    // A code with fewer values than there are keys leaves the later keys unset here; check_save
    // then decides whether the finished text counts as whole.
    IniDocument doc;
    for (std::size_t i = 0; i < values.size(); ++i)
        doc.set(kSaveSection, saved[i]->name, format_number(values[i]));
    std::string text = save_text(doc);
    if (!check_save(text).whole()) {
        why = not_a_save;
        return std::nullopt;
    }
    return text;
}

}  // namespace state
