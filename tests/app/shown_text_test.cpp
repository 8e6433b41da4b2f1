// One rule for showing text from outside in a message: the command line, the page's query,
// settings.ini and input scripts all go through it.
#include "app/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

template <std::size_t N>
std::string bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

TEST(ShownText, KeepsUtf8EscapesControlsAndCutsLongText) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "example.org", "example.org"},
        {"Korean kept", "감자", "감자"},
        {"escape sequence", "\x1b[2Jgone", "\\x1b[2Jgone"},
        {"NUL does not cut", bytes("a\0b"), "a\\x00b"},
        {"line ends and DEL", "a\r\n\x7f", "a\\x0d\\x0a\\x7f"},
        {"C1 control in UTF-8 form", "\xC2\x9B" "31m", "\\xc2\\x9b31m"},
        {"bytes that are not UTF-8", "\xFF\xC0\xAF\xED\xA0\x80", "\\xff\\xc0\\xaf\\xed\\xa0\\x80"},
        {"cut sequence at the end", "ok\xEA\xB0", "ok\\xea\\xb0"},
        {"long: cut at 60 characters", std::string(59, 'a') + "감자감자", std::string(59, 'a') + "감..."},
    };
    for (const Case& c : cases) EXPECT_EQ(app::shown(c.in), c.out) << c.name;
    EXPECT_EQ(app::shown("abcdef", 3), "abc...");
    EXPECT_EQ(app::shown("abc", 3), "abc") << "exactly the limit is not cut";
}

}  // namespace
