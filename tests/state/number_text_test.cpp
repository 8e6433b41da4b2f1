// The number display rule, and numbers as files write and read them.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "state/number_text.h"

namespace {

constexpr auto kKorean = state::Notation::Korean;
constexpr auto kScientific = state::Notation::Scientific;

TEST(NumberText, Table) {
    const double max = std::numeric_limits<double>::max();
    struct Case {
        double amount;
        const char* text;
    } cases[] = {
        {0, "0"},
        {5000, "5000"},
        {99999, "99999"},
        {99999.99, "99999"},
        {100000, "10만"},
        {109999, "10만"},
        {400000, "40만"},
        {12000000, "1200만"},
        {999999999, "99999만"},
        {999999999.9, "99999만"},
        {12.7, "12"},
        {-5, "-5"},
        {-200000, "-200000"},
        {-999999999, "-999999999"},
        {-1e9, "-10억"},
        {-1e300, "-1.0e300"},
        {1e15, "1000조"},
        {123456789012345678.0, "12경"},
        {1.2345e20, "12345경"},
        {1e53, "99999극"},  // the double nearest 10^53 is just below it
        {1.0000001e53, "1.0e53"},
        {1.25e57, "1.2e57"},
        {1e300, "1.0e300"},
        {max, "1.7e308"},
        {-max, "-1.7e308"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(state::number_text(c.amount, kKorean), c.text) << c.amount;
}

// Stats, counts and floors keep every digit up to 999999999 and read in units from 10^9.
TEST(NumberText, AmountTextSwitchesToUnitsAtTenToTheNine) {
    struct Case {
        double amount;
        const char* text;
    } cases[] = {
        {0, "0"},
        {123456, "123456"},
        {999999999, "999999999"},
        {999999999.9, "999999999"},
        {1e9, "10억"},
        {-1e9, "-10억"},
        {1e13, "10조"},
        {1e300, "1.0e300"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(state::amount_text(c.amount, kKorean), c.text) << c.amount;
}

// Scientific notation leaves what is below 10^9 as the Korean units write it, and from there
// on gives three digits, cut, and the power of ten: the digits decide, never a rounding.
TEST(NumberText, ScientificFromTenToTheNine) {
    const double max = std::numeric_limits<double>::max();
    struct Case {
        double value;
        const char* number;  // number_text
        const char* amount;  // amount_text
    } cases[] = {
        {99999, "99999", "99999"},
        {12000000, "1200만", "12000000"},
        {999999999.9, "99999만", "999999999"},
        {-999999999, "-999999999", "-999999999"},
        {1e9, "1.00e9", "1.00e9"},
        {-1e9, "-1.00e9", "-1.00e9"},
        {1.999e9, "1.99e9", "1.99e9"},
        {123456789012.0, "1.23e11", "1.23e11"},
        {1.2345e20, "1.23e20", "1.23e20"},
        {9.999e52, "9.99e52", "9.99e52"},
        {1e300, "1.00e300", "1.00e300"},
        {max, "1.79e308", "1.79e308"},
        {std::numeric_limits<double>::quiet_NaN(), "0", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(state::number_text(c.value, kScientific), c.number) << c.value;
        EXPECT_EQ(state::amount_text(c.value, kScientific), c.amount) << c.value;
    }
    for (double a = 1e9; a < 1.7e308; a *= 1.37) {
        const std::string t = state::number_text(a, kScientific);
        EXPECT_LE(t.size(), 8u) << a;
        const double v = std::strtod(t.c_str(), nullptr);
        EXPECT_LE(v, a * (1 + 1e-15)) << t;
        EXPECT_GT(v, a * 0.99) << t;
    }
}

constexpr const char* kUnits[] = {"만", "억", "조", "경", "해", "자", "양", "구", "간", "정", "재", "극"};

// Both sides of every change of unit: the last amount of one unit is 99999 of it, the first
// of the next is 10 of that. The double nearest a power of ten may lie just below it, and then
// reads as the unit below: the digits decide, never a rounded division.
TEST(NumberText, EveryUnitChange) {
    for (int k = 1; k <= 13; ++k) {
        const double power = std::strtod(("1e" + std::to_string(4 * k + 1)).c_str(), nullptr);
        const std::string below = k == 1 ? "99999" : std::string("99999") + kUnits[k - 2];
        const std::string first = k <= 12 ? std::string("10") + kUnits[k - 1] : "1.0e53";
        const bool under = state::whole_text(power).size() == static_cast<std::size_t>(4 * k + 1);
        EXPECT_EQ(state::number_text(power, kKorean), under ? below : first) << k;
        EXPECT_EQ(state::number_text(std::nextafter(power, 0.0), kKorean), below) << k;
        EXPECT_EQ(state::number_text(power * 1.000001, kKorean), first) << k;
        if (k <= 12) {
            const double most = std::strtod(("99999e" + std::to_string(4 * k)).c_str(), nullptr) * 1.000001;
            EXPECT_EQ(state::number_text(most, kKorean), std::string("99999") + kUnits[k - 1]) << k;
        }
    }
}

// From 10^5 up: two to five digits and one unit, or a short form of at most seven characters,
// that reads back as at most the amount and more than nine tenths of it (so a larger amount
// never reads smaller than a much smaller one).
TEST(NumberText, ShortAndReadsBackCut) {
    auto read_back = [](const std::string& t) {
        if (t.find('e') != std::string::npos) return std::strtod(t.c_str(), nullptr);
        for (int k = 0; k < 12; ++k) {
            const std::string unit = kUnits[k];
            if (t.size() > unit.size() && t.compare(t.size() - unit.size(), unit.size(), unit) == 0) {
                const std::string digits = t.substr(0, t.size() - unit.size());
                EXPECT_GE(digits.size(), 2u) << t;
                EXPECT_LE(digits.size(), 5u) << t;
                EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << t;
                return std::strtod((digits + "e" + std::to_string(4 * (k + 1))).c_str(), nullptr);
            }
        }
        ADD_FAILURE() << "no unit: " << t;
        return 0.0;
    };
    for (double a = 1e5; a < 1.7e308; a *= 1.37) {
        const std::string t = state::number_text(a, kKorean);
        if (t.find('e') != std::string::npos) {
            EXPECT_LE(t.size(), 7u) << a;
        }
        const double v = read_back(t);
        EXPECT_LE(v, a * (1 + 1e-15)) << t;
        EXPECT_GT(v, a * 0.9) << t;
    }
}

// Values where a home-made conversion goes wrong: lopsided rounding intervals next to powers
// of two, the choice between plain and exponent form, subnormals, the ends of the range.
// The texts are what the save files written so far hold for these values.
TEST(ShortestText, TrickyValuesWriteAndReadBack) {
    const double max = std::numeric_limits<double>::max();
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {0.3, "0.3"},
        {2.0 / 3, "0.6666666666666666"},
        {123456.5, "123456.5"},
        {0.001, "0.001"},
        {1e-5, "1e-05"},
        {1.5e-7, "1.5e-07"},
        {1e21, "1e+21"},
        {1e22, "1e+22"},
        {1e23, "1e+23"},
        {9007199254740993.0, "9007199254740992"},  // 2^53 + 1 is not a double: 2^53
        {std::ldexp(1, 53) + 2, "9007199254740994"},
        {std::ldexp(1, 60), "1152921504606846976"},  // written plainly, every digit is the value's
        {1e16, "1e+16"},
        {123456789012345680.0, "123456789012345680"},
        {5e-324, "5e-324"},
        {2.2250738585072014e-308, "2.2250738585072014e-308"},
        {std::ldexp(1, -1022) - 5e-324, "2.225073858507201e-308"},
        {max, "1.7976931348623157e+308"},
        {-max, "-1.7976931348623157e+308"},
        {std::ldexp(1, -44), "5.684341886080802e-14"},
        {std::ldexp(1, 100), "1.2676506002282294e+30"},
        {-0.0, "-0"},
        {-2.5, "-2.5"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const Case& c : cases) {
        const std::string t = state::shortest_text(c.v);
        EXPECT_EQ(t, c.text) << std::hexfloat << c.v;
        if (!std::isfinite(c.v)) {
            EXPECT_FALSE(state::read_decimal(t)) << t;
            continue;
        }
        auto back = state::read_decimal(t);
        ASSERT_TRUE(back) << t;
        EXPECT_EQ(*back, c.v) << t;
        EXPECT_EQ(std::signbit(*back), std::signbit(c.v)) << t;
    }
}

TEST(ReadDecimal, AcceptsDecimalsOnlyAndRefusesWhatDoesNotFit) {
    struct Case {
        const char* text;
        std::optional<double> v;
    } cases[] = {
        {"12", 12},
        {"00012", 12},
        {"1.", 1},
        {".5", 0.5},
        {"-.5", -0.5},
        {"1.5e+3", 1500},
        {"1E3", 1000},
        {"25e-1", 2.5},
        {"0.000", 0},
        {"0e999999999999999999999", 0},  // a written zero stays zero however it is scaled
        {"3e-324", 5e-324},              // rounds up to the smallest subnormal
        {"2.4703282292062328e-324", 5e-324},
        {"1e-320", 1e-320},
        {"179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878"
         "171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075"
         "86"
         "850845513394230458323690322294816580855933212334827479782620414472316873817718091929988125040402618"
         "41"
         "24858368e0",
         std::numeric_limits<double>::max()},
        {"0.1000000000000000055511151231257827021181583404541015625", 0.1},  // 0.1's exact value
        // Refused: not a decimal, or not a finite double other than by being written as zero.
        {"", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1e5.5", std::nullopt},
        {"0x10", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"--1", std::nullopt},
        {"+1", std::nullopt},  // the save file's reader allows one '+' before calling this
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e400", std::nullopt},
        {"1e-400", std::nullopt},
        {"2e-324", std::nullopt},  // below half the smallest subnormal: underflows to zero
        {"1.0e-99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(state::read_decimal(c.text), c.v) << c.text;
    }
    EXPECT_TRUE(std::signbit(*state::read_decimal("-0")));
}

// Where the standard library can write doubles itself (libstdc++), our text must be exactly
// its text: the save files already written hold that text, and the other builds write ours.
#if defined(__cpp_lib_to_chars)
TEST(ShortestText, MatchesTheStandardLibrarysShortestForm) {
    std::mt19937_64 bits(2026);
    auto check = [](double v) {
        char buf[400];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        ASSERT_EQ(state::shortest_text(v), std::string(buf, end)) << std::hexfloat << v;
    };
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t x = bits();
        double v;
        std::memcpy(&v, &x, sizeof v);
        check(v);  // any bit pattern: every exponent, subnormals, inf and nan
        check(static_cast<double>(x % 10000000) /
              std::pow(10.0, static_cast<double>(x % 13)));  // short decimals
    }
    for (int e = -1074; e <= 1023; ++e) {  // every power of two and both its neighbours
        const double p = std::ldexp(1, e);
        check(p);
        check(std::nextafter(p, 0));
        check(std::nextafter(p, std::numeric_limits<double>::infinity()));
    }
}
#endif

}  // namespace
