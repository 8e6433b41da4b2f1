#pragma once
// Numbers as text. On screen, every amount is written in the player's notation: in full below
// 100000, else as two to five digits and a unit of ten thousand to the k-th ("만", "억", ... "극"),
// or, when the player asked for scientific notation, the same below 10^9 and three digits and
// the power of ten from there on ("1.23e20"). In files, numbers are written and read back by
// the rules below, which give the same text on every build and in every locale.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace state {

// How amounts are shown: the Korean units (the default) or scientific from 10^9 on.
enum class Notation { Korean, Scientific };

// 5000 -> "5000", 99999 -> "99999", 100000 -> "10만", 12000000 -> "1200만", and on with one
// unit per four places: an amount in [10^(4k+1), 10^(4k+5)) is the amount / 10^(4k), cut
// toward zero, and the k-th of 만 억 조 경 해 자 양 구 간 정 재 극 (999999999 -> "99999만",
// 1e9 -> "10억", 1e13 -> "10조"). From 10^53 on: the first two digits and the power of ten,
// cut, at most seven characters ("1.2e57", "1.7e308"). A negative amount down to -999999999
// is written in full, beyond that as "-" and the form of its size. Fractions are cut off; a
// value that is not a finite number shows as "0".
// Scientific: the same below 10^9 in size; from there on the first three digits, cut, and the
// power of ten (1e9 -> "1.00e9", 123456789012 -> "1.23e11", at most eight characters:
// "1.79e308"), with "-" before a negative amount.
std::string number_text(double amount, Notation notation);

// A whole number in full, however large ("%.0f" of the value cut toward zero).
std::string whole_text(double amount);

// A stat, a count or a floor: in full below 10^9 in size (999999999 -> "999999999"), by the
// rule of number_text from there on (1e9 -> "10억", or "1.00e9"), so that no amount outgrows
// its box.
std::string amount_text(double amount, Notation notation);

// The shortest decimal that reads back as exactly v (of those, the one nearest to v), written
// plainly ("0.001", "123456.5", "9007199254740994") or with an exponent of at least two digits
// ("1e-05", "1e+21", "1.7976931348623157e+308"), whichever is shorter, plainly on a tie.
// Plainly written values above 2^53 give every digit of the value, as "%.0f" does. Zero is
// "0" or "-0"; what is not a finite number is "inf", "-inf", "nan" or "-nan".
std::string shortest_text(double v);

// Reads a whole decimal: an optional '-', digits with an optional '.' (at least one digit on
// either side of it), an optional exponent ('e' or 'E', optional sign, digits). The nearest
// double, or nullopt for anything else: other characters anywhere, "inf", "nan", hexadecimal,
// or a value that overflows or underflows to zero (a written zero such as "0.0e5" is zero).
[[nodiscard]] std::optional<double> read_decimal(std::string_view text);

// Reads a whole number of the integer type T, all of `text` (an optional '-' and digits, in
// range): true and `out` set, or false for anything else, an empty text among it.
template <class T>
[[nodiscard]] bool read_whole(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace state
