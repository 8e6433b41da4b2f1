#pragma once
// Numbers as text. On screen, every amount is written in full below 100000, else in units of
// 10000 ("만"). In files, numbers are written and read back by the rules below, which give the
// same text on every build and in every locale.
#include <optional>
#include <string>
#include <string_view>

namespace state {

// 5000 -> "5000", 99999 -> "99999", 100000 -> "10만", 12000000 -> "1200만".
// Fractions are cut off; a value that is not a finite number shows as "0".
std::string number_text(double amount);

// A whole number in full, however large ("%.0f" of the value cut toward zero).
std::string whole_text(double amount);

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

}  // namespace state
