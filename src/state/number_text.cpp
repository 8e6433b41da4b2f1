#include "state/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace state {

std::string whole_text(double amount) {
    if (!std::isfinite(amount)) return "0";
    double whole = std::trunc(amount);
    if (whole == 0) whole = 0;  // no "-0"
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.0f", whole);
    return buf;
}

std::string amount_text(double amount, Notation notation) {
    return std::fabs(amount) < 1e9 ? whole_text(amount) : number_text(amount, notation);
}

namespace {

// The units of four more places each: 10^4, 10^8, ... 10^48.
constexpr const char* kUnits[] = {"만", "억", "조", "경", "해", "자", "양", "구", "간", "정", "재", "극"};
constexpr int kUnitCount = sizeof kUnits / sizeof kUnits[0];

// Every digit of a magnitude of at least 1, cut toward zero. "%.0f" of a whole double prints
// its exact digits on every C library we build with; the digits are then only cut, never
// divided, so no rounding can carry a 99999 into the next unit.
std::string whole_digits(double magnitude) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.0f", std::trunc(magnitude));
    return buf;
}

// The first `shown` digits, the first of them before a point, and the power of ten: "1.23e20".
std::string digits_and_power(const std::string& digits, int shown) {
    return digits.substr(0, 1) + "." + digits.substr(1, shown - 1) + "e" + std::to_string(digits.size() - 1);
}

}  // namespace

std::string number_text(double amount, Notation notation) {
    if (!std::isfinite(amount)) return "0";
    const double magnitude = std::fabs(amount);
    if (amount < 100000 && magnitude < 1e9) return whole_text(amount);
    const std::string sign = amount < 0 ? "-" : "";
    const std::string digits = whole_digits(magnitude);
    if (notation == Notation::Scientific && magnitude >= 1e9) return sign + digits_and_power(digits, 3);
    const int places = static_cast<int>(digits.size());
    // n digits with 4k + 2 <= n <= 4k + 5 show their first n - 4k and the k-th unit.
    const int k = (places - 2) / 4;
    if (k <= kUnitCount) return sign + digits.substr(0, places - 4 * k) + kUnits[k - 1];
    // Beyond the last unit: two digits and the power of ten, "1.2e57".
    return sign + digits_and_power(digits, 2);
}

namespace {

// The C library's decimal conversions are exact (correctly rounded) on every build we make;
// what a locale may change about them is only the decimal point. So they are only ever given
// digits and an exponent, never a point: "12.5" is read as "125e-1".
double digits_times_ten_to(std::string_view digits, long long exponent) {
    std::string text(digits);
    text += 'e';
    text += std::to_string(exponent);
    return std::strtod(text.c_str(), nullptr);
}

// Adds one (+1) or takes one (-1) from the last place of a string of digits; false when the
// result would need a different number of digits (999 + 1, 100 - 1).
bool step_last_digit(std::string& digits, int by) {
    for (auto i = digits.size(); i-- > 0;) {
        char& c = digits[i];
        if (by > 0 && c != '9') {
            ++c;
            return true;
        }
        if (by < 0 && c != '0') {
            --c;
            return i != 0 || c != '0';
        }
        c = by > 0 ? '0' : '9';
    }
    return false;
}

}  // namespace

std::string shortest_text(double v) {
    const std::string sign = std::signbit(v) ? "-" : "";
    if (std::isnan(v)) return sign + "nan";
    if (std::isinf(v)) return sign + "inf";
    if (v == 0) return sign + "0";
    const double a = std::fabs(v);

    // Find the fewest significant digits d1 d2 ... dn, and the exponent e of d1, such that
    // d1.d2...dn x 10^e reads back as a. For n digits, printf's correctly rounded "%.*e" gives
    // the nearest candidate; where the interval of decimals that read back as a is lopsided
    // (next to a power of two), its neighbour in the last place may be the one inside.
    // Whenever n digits can read back, so can n + 1 (append a zero), and 17 always can: a
    // search by halves finds the fewest in four or five tries.
    auto attempt = [a](int n, std::string& digits, long long& exp10) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", n - 1, a);
        std::string nearest;
        const char* p = buf;
        for (; *p && *p != 'e'; ++p) {
            if (*p >= '0' && *p <= '9') nearest += *p;
        }
        long long e = 0;
        if (*p == 'e') {
            ++p;
            if (*p == '+') ++p;
            std::from_chars(p, buf + sizeof buf, e);
        }
        std::string below = nearest, above = nearest;
        const bool has_below = step_last_digit(below, -1), has_above = step_last_digit(above, +1);
        exp10 = e;
        // The nearest first; at most one of its neighbours can read back when it does not.
        for (const std::string* c : {&nearest, has_below ? &below : nullptr, has_above ? &above : nullptr}) {
            if (c && digits_times_ten_to(*c, e - (n - 1)) == a) {
                digits = *c;
                return true;
            }
        }
        return false;
    };
    std::string digits;
    long long exp10 = 0;
    for (int lo = 1, hi = 16; lo <= hi;) {  // 17 digits work; does any n in [lo, hi]?
        const int mid = (lo + hi) / 2;
        std::string d;
        long long e = 0;
        if (attempt(mid, d, e)) {
            digits = std::move(d);
            exp10 = e;
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    if (digits.empty()) attempt(17, digits, exp10);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    const auto n = static_cast<long long>(digits.size());
    char exponent[24];
    std::snprintf(exponent, sizeof exponent, "%c%02lld", exp10 < 0 ? '-' : '+', exp10 < 0 ? -exp10 : exp10);
    const long long scientific_size = n + (n > 1 ? 1 : 0) + 1 + static_cast<long long>(std::strlen(exponent));
    const long long plain_size = exp10 >= n - 1 ? exp10 + 1 : exp10 >= 0 ? n + 1 : n + 1 - exp10;

    if (plain_size > scientific_size) {
        std::string out = sign;
        out += digits[0];
        if (n > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'e';
        out += exponent;
        return out;
    }
    if (exp10 >= n - 1) {
        // A whole number: every digit of the value itself.
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", a);
        return sign + buf;
    }
    if (exp10 >= 0) return sign + digits.substr(0, exp10 + 1) + "." + digits.substr(exp10 + 1);
    return sign + "0." + std::string(-exp10 - 1, '0') + digits;
}

std::optional<double> read_decimal(std::string_view text) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    std::string digits;         // every digit of the mantissa, the point left out
    long long point_shift = 0;  // how many of them come after the point
    bool any_digit = false, nonzero = false;
    auto take_digits = [&](bool after_point) {
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            any_digit = true;
            if (text[i] != '0') nonzero = true;
            if (nonzero) digits += text[i];  // leading zeros say nothing
            if (after_point) ++point_shift;
        }
    };
    take_digits(false);
    if (i < text.size() && text[i] == '.') {
        ++i;
        take_digits(true);
    }
    if (!any_digit) return std::nullopt;

    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool exp_negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (i == text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            // Far beyond any double either way; the cap keeps the sum below from overflowing.
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (exp_negative) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;

    if (!nonzero) return negative ? -0.0 : 0.0;
    const double v = digits_times_ten_to(digits, exponent - point_shift);
    if (!std::isfinite(v) || v == 0) return std::nullopt;  // overflow, or underflow to zero
    return negative ? -v : v;
}

}  // namespace state
