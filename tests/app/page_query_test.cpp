// The page's URL query goes through the command line's own parser; a link shared through a
// messenger (which adds its own parameters) still starts the game.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "app/page_query.h"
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
                    // The last escape ends the query: "%37" is the seed's last digit.
                    QueryCase{"PercentEscapeAtTheVeryEnd", "mute=1&seed=1%37", 17, true, std::nullopt, false},
                    QueryCase{"EmptyPairsSkipped", "&&seed=9&", 9, false, std::nullopt, false},
                    // A known parameter given twice counts as its last: a link edited by hand
                    // gets the new value at its end.
                    QueryCase{"GivenTwiceTakesTheLast", "seed=1&frames=3&seed=2", 2, false, 3, false},
                    QueryCase{"FlagOnThenOff", "mute=1&mute=0", std::nullopt, false, std::nullopt, false},
                    // What messengers, social sites and ads add to a shared link, and anything
                    // else the page does not know, is passed over.
                    QueryCase{"SharedLinkParameters",
                              "?fbclid=IwAR0abc&seed=5&utm_source=kakao&utm_medium=share&gclid=x%20y", 5,
                              false, std::nullopt, false},
                    QueryCase{"UnknownWithoutValue", "speed&seed=6", 6, false, std::nullopt, false},
                    // The page keeps its own save, size and server: no path or host from a link.
                    QueryCase{"CommandLineOnlyOptionsPassedOver",
                              "save-dir=%2Fetc&time-server=example.org&headless&seed=7", 7, false,
                              std::nullopt, false}),
    CaseName());

// The notation of a link goes over the page's stored one; a bad one is told in Korean.
TEST(PageQuery, NotationAsTheCommandLineTakesIt) {
    EXPECT_EQ(app::parse_query("").notation, std::nullopt);
    EXPECT_EQ(app::parse_query("?notation=scientific").notation, state::Notation::Scientific);
    EXPECT_EQ(app::parse_query("notation=scientific&notation=korean").notation, state::Notation::Korean);
    try {
        (void)app::parse_query("notation=sci");
        FAIL() << "accepted notation=sci";
    } catch (const app::UsageError& e) {
        EXPECT_NE(
            std::string(e.what()).find("notation 값 'sci'은(는) 쓸 수 없습니다: korean 또는 scientific"),
            std::string::npos)
            << e.what();
    }
}

TEST(PageQuery, CommandLineOnlyOptionsSetNothing) {
    const app::Options o = app::parse_query("save-dir=%2Fetc&time-server=example.org&dump=-&headless");
    EXPECT_EQ(o.save_dir, std::nullopt);
    EXPECT_EQ(o.time_server, std::nullopt);
    EXPECT_EQ(o.dump, std::nullopt);
    EXPECT_FALSE(o.headless);
}

struct RefusedCase {
    const char* name;
    const char* query;
    const char* message;  // a part of the one-line message
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << "query '" << c.query << "'";
}

class PageQueryRefused : public testing::TestWithParam<RefusedCase> {};

// A bad value of a known parameter is told in Korean, as the page speaks, naming it and its value.
TEST_P(PageQueryRefused, SaysWhichParameterAndWhyInKorean) {
    const RefusedCase& c = GetParam();
    try {
        (void)app::parse_query(c.query);
        FAIL() << "accepted " << c.query;
    } catch (const app::UsageError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
        EXPECT_NE(what.find("쓸 수 없습니다"), std::string::npos) << what;
        EXPECT_EQ(what.find("takes"), std::string::npos) << "English in the page's message: " << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageQueryRefused,
    testing::Values(RefusedCase{"NotAWholeNumber", "seed=many", "seed 값 'many'"},
                    RefusedCase{"NegativeFrames", "frames=-3", "frames 값 '-3'"},
                    RefusedCase{"BadClock", "clock=yesterday", "YYYY-MM-DDTHH:MM:SS"},
                    RefusedCase{"FlagValue", "mute=yes", "mute 값 'yes'"},
                    RefusedCase{"MissingValue", "seed", "seed 값 ''"},
                    // Only the last counts: a bad last value is refused though the first was good.
                    RefusedCase{"GoodThenBad", "seed=1&seed=x", "seed 값 'x'"},
                    RefusedCase{"ControlCharacterShownSafely", "seed=1%0A2", "'1\\x0a2'"},
                    RefusedCase{"KoreanShownAsItIs", "seed=%EA%B0%90%EC%9E%90", "'감자'"}),
    CaseName());

// save=fresh is the page's own: it starts from an empty save, and any other value is refused
// as the game's parameters are, before a save is touched.
TEST(PageQuery, SaveTakesOnlyFresh) {
    EXPECT_TRUE(app::query_starts_fresh("?seed=1&save=fresh"));
    EXPECT_TRUE(app::query_starts_fresh("save=old&save=fr%65sh"));  // the last counts, decoded
    EXPECT_FALSE(app::query_starts_fresh("seed=1&saves=old"));
    EXPECT_FALSE(app::query_starts_fresh(""));
    for (const char* query : {"save=old", "save", "save=fresh&save=FRESH"}) {
        try {
            (void)app::query_starts_fresh(query);
            ADD_FAILURE() << "accepted " << query;
        } catch (const app::UsageError& e) {
            EXPECT_NE(std::string(e.what()).find("save 값"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("fresh이어야"), std::string::npos) << e.what();
        }
    }
    // The game's own parser passes it over, as any parameter not the game's.
    EXPECT_EQ(app::parse_query("save=fresh&seed=4").seed, 4u);
}

}  // namespace
