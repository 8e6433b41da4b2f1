// The number display rule.
#include <gtest/gtest.h>

#include <limits>

#include "state/number_text.h"

namespace {

TEST(NumberText, Table) {
    struct Case {
        double amount;
        const char* text;
    } cases[] = {
        {0, "0"},
        {5000, "5000"},
        {99999, "99999"},
        {100000, "10만"},
        {109999, "10만"},
        {400000, "40만"},
        {12000000, "1200만"},
        {1e15, "100000000000만"},
        {1e300, nullptr},
        {12.7, "12"},
        {-5, "-5"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case& c : cases) {
        std::string t = state::number_text(c.amount);
        if (c.text) {
            EXPECT_EQ(t, c.text) << c.amount;
        } else {
            // Every digit of about 1e296, then the unit: no overflow, no exponent.
            ASSERT_GT(t.size(), 290u);
            EXPECT_EQ(t.substr(t.size() - 3), "만");
            EXPECT_EQ(t.find_first_not_of("0123456789"), t.size() - 3);
        }
    }
}

}  // namespace
