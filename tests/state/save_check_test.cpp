// Telling a save written whole from a damaged one.
#include <gtest/gtest.h>

#include "state/save_check.h"
#include "state/save_file.h"

namespace {

using namespace std::string_literals;
using V = state::SaveCheck::Verdict;

std::string written_save() {
    engine::MemorySaveStore store;
    state::SaveFile file(store);
    state::GameState s;
    s.potato = 123456;
    file.gamesave(s);
    file.timesave(s);
    return store.text();
}

TEST(SaveCheck, EveryCutOfAWrittenSaveIsDamaged) {
    const std::string whole = written_save();
    ASSERT_TRUE(state::check_save(whole).whole());
    // Cut at every byte; only the cut of the very last line end leaves all of it.
    for (std::size_t n = 0; n + 1 < whole.size(); ++n) {
        EXPECT_EQ(state::check_save(whole.substr(0, n)).verdict, V::Damaged) << "cut at " << n;
    }
    EXPECT_TRUE(state::check_save(whole.substr(0, whole.size() - 1)).whole());
}

struct Case {
    const char* what;
    std::string text;
    V verdict;
};

class SaveKinds : public testing::TestWithParam<Case> {};

TEST_P(SaveKinds, AreToldApart) {
    EXPECT_EQ(state::check_save(GetParam().text).verdict, GetParam().verdict) << GetParam().what;
}

const std::string kWhole = written_save();

INSTANTIATE_TEST_SUITE_P(Files, SaveKinds,
                         testing::Values(
                             // Edited by hand in a text editor: still whole.
                             Case{"CRLF line ends",
                                  [] {
                                      std::string t;
                                      for (char c : kWhole) t += c == '\n' ? "\r\n"s : std::string(1, c);
                                      return t;
                                  }(),
                                  V::Whole},
                             Case{"a value changed, a comment and spaces added",
                                  [] {
                                      std::string t = kWhole;
                                      t.replace(t.find("potato=123456"), 13,
                                                "  potato = 999  \n; more potatoes");
                                      return t;
                                  }(),
                                  V::Whole},
                             Case{"Korean in a comment", "; 감자\n" + kWhole, V::Whole},
                             Case{"an older save, no end line", "[save]\nf=3\npotato=10\n", V::Whole},
                             Case{"an older save with a byte-order mark", "\xEF\xBB\xBF[save]\npotato=10\n",
                                  V::Whole},
                             // Damaged: a save, but not as it was written.
                             Case{"empty", "", V::Damaged},
                             Case{"broken header",
                                  [] {
                                      std::string t = kWhole;
                                      t[t.find("[save]") + 2] = 'b';
                                      return t;
                                  }(),
                                  V::Damaged},
                             Case{"header cut", "[sav\npotato=1\n", V::Damaged},
                             Case{"an older save cut in its last line", "[save]\nf=3\npotato=1", V::Damaged},
                             Case{"an older save with a broken line", "[save]\nf=3\npotato\n", V::Damaged},
                             Case{"binary bytes in a save", "[save]\npotato=1\x01\x02\n[end]\n", V::Damaged},
                             Case{"zero bytes after the end", kWhole + std::string(16, '\0'), V::Damaged},
                             // Not text at all: refused unread, never overwritten.
                             Case{"UTF-16", "\xFF\xFE[\0s\0a\0v\0e\0]\0\n\0"s, V::NotText},
                             Case{"a picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, V::NotText},
                             Case{"invalid UTF-8", "\xC3\x28\xA0\xA1", V::NotText}));

}  // namespace
