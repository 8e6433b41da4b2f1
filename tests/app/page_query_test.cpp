// The page's URL query goes through the command line's own parser.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "app/options.h"
#include "case_name.h"

namespace {

struct QueryCase {
    const char* name;
    const char* query;
    std::optional<std::uint64_t> seed;
    bool mute;
    std::optional<std::int64_t> frames;
    bool clock;
};

void PrintTo(const QueryCase& c, std::ostream* os) {
    *os << "query '" << c.query << "'";
}

class PageQuery : public testing::TestWithParam<QueryCase> {};

TEST_P(PageQuery, ReadsAsTheCommandLine) {
    const QueryCase& c = GetParam();
    const app::Options o = app::parse_query(c.query);
    EXPECT_EQ(o.seed, c.seed);
    EXPECT_EQ(o.mute, c.mute);
    EXPECT_EQ(o.frames, c.frames);
    EXPECT_EQ(o.clock.has_value(), c.clock);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageQuery,
    testing::Values(QueryCase{"Empty", "", std::nullopt, false, std::nullopt, false},
                    QueryCase{"SeedAndFlag", "?seed=3&mute=1", 3, true, std::nullopt, false},
                    QueryCase{"FlagWithoutValue", "mute&seed=4", 4, true, std::nullopt, false},
                    QueryCase{"FlagOff", "mute=0&mute=false", std::nullopt, false, std::nullopt, false},
                    QueryCase{"PercentEncodedClock", "clock=2026-12-22T12%3A00%3A00&frames=1", std::nullopt,
                              false, 1, true},
                    QueryCase{"EmptyPairsSkipped", "&&seed=9&", 9, false, std::nullopt, false}),
    CaseName());

struct RefusedCase {
    const char* name;
    const char* query;
    const char* message;  // a part of the one-line message
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << "query '" << c.query << "'";
}

class PageQueryRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(PageQueryRefused, SaysWhichParameterAndWhy) {
    const RefusedCase& c = GetParam();
    try {
        app::parse_query(c.query);
        FAIL() << "accepted " << c.query;
    } catch (const app::UsageError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageQueryRefused,
    testing::Values(RefusedCase{"NotAWholeNumber", "seed=many", "--seed takes a whole number, not 'many'"},
                    // The page keeps its own save, size and server: no path or host from a link.
                    RefusedCase{"SaveFolder", "save-dir=%2Fetc", "the page takes no parameter 'save-dir'"},
                    RefusedCase{"TimeServer", "time-server=example.org", "no parameter 'time-server'"},
                    RefusedCase{"Unknown", "speed=2", "no parameter 'speed'"},
                    RefusedCase{"FlagValue", "mute=yes", "mute takes 1 or 0, not 'yes'"},
                    RefusedCase{"MissingValue", "seed", "seed needs a value"},
                    RefusedCase{"ControlCharacterShownSafely", "seed=1%0A2", "not '1?2'"}),
    CaseName());

}  // namespace
