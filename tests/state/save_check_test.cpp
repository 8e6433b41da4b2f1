// Telling a save written whole from a damaged one.
#include <gtest/gtest.h>

#include "case_name.h"
#include "state/save_check.h"
#include "state/save_file.h"

namespace {

using namespace std::string_literals;
using V = state::SaveCheck::Verdict;

// Writes one real save through SaveFile and gives check_save that text, cut and edited copies of
// it, and short hand-written files, to pin down the verdicts Whole, Damaged and NotText. gamesave
// and timesave go to the same store, so the text holds the keys of both. The edited rows each
// change their own copy of kWhole, and they find their place by searching for the exact text
// written, so a change to the values or format of the save must be followed there.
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
    // Without this the loop would prove nothing: a save that is refused even when complete would
    // pass every cut.
    ASSERT_TRUE(state::check_save(whole).whole());
    // Cut at every byte; only the cut of the very last line end leaves all of it.
    for (std::size_t n = 0; n + 1 < whole.size(); ++n) {
        EXPECT_EQ(state::check_save(whole.substr(0, n)).verdict, V::Damaged) << "cut at " << n;
    }
    // The end line is complete here and lacks only its line end, which is the single byte a save
    // can lose and still count as whole.
    EXPECT_TRUE(state::check_save(whole.substr(0, whole.size() - 1)).whole());
}

struct Case {
    const char* name;
    // A std::string and not a C string, because some rows hold zero bytes that would end the text
    // early.
    std::string text;
    V verdict;
};

// GoogleTest finds this by the type's namespace and prints the name instead of the text, which may
// be binary.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SaveKinds : public testing::TestWithParam<Case> {};

TEST_P(SaveKinds, AreToldApart) {
    EXPECT_EQ(state::check_save(GetParam().text).verdict, GetParam().verdict) << GetParam().name;
}

// Made before main, since the rows below are built from it before any test body or fixture runs.
const std::string kWhole = written_save();

INSTANTIATE_TEST_SUITE_P(Files, SaveKinds,
                         testing::Values(
                             // Edited by hand in a text editor: still whole.
                             Case{"CrlfLineEnds",
                                  [] {
                                      std::string t;
                                      for (char c : kWhole) t += c == '\n' ? "\r\n"s : std::string(1, c);
                                      return t;
                                  }(),
                                  V::Whole},
                             Case{"ValueChangedCommentAndSpacesAdded",
                                  [] {
                                      std::string t = kWhole;
                                      // Makes two lines of one: the value with spaces around it,
                                      // then a comment, which the old line's own end closes.
                                      t.replace(t.find("potato=123456"), 13,
                                                "  potato = 999  \n; more potatoes");
                                      return t;
                                  }(),
                                  V::Whole},
                             Case{"KoreanInAComment", "; 감자\n" + kWhole, V::Whole},
                             Case{"OlderSaveWithoutEndLine", "[save]\nf=3\npotato=10\n", V::Whole},
                             Case{"OlderSaveWithByteOrderMark", "\xEF\xBB\xBF[save]\npotato=10\n", V::Whole},
                             // Damaged: a save, but not as it was written.
                             Case{"Empty", "", V::Damaged},
                             Case{"BrokenHeader",
                                  [] {
                                      std::string t = kWhole;
                                      // Two past the bracket is the a, so the header reads [sbve].
                                      t[t.find("[save]") + 2] = 'b';
                                      return t;
                                  }(),
                                  V::Damaged},
                             Case{"HeaderCut", "[sav\npotato=1\n", V::Damaged},
                             Case{"OlderSaveCutInItsLastLine", "[save]\nf=3\npotato=1", V::Damaged},
                             Case{"OlderSaveWithABrokenLine", "[save]\nf=3\npotato\n", V::Damaged},
                             Case{"BinaryBytesInASave", "[save]\npotato=1\x01\x02\n[end]\n", V::Damaged},
                             Case{"ZeroBytesAfterTheEnd", kWhole + std::string(16, '\0'), V::Damaged},
                             // The game's own save holds every game key, each a number.
                             Case{"AGameKeyMissing",
                                  [] {
                                      std::string t = kWhole;
                                      // The + 1 takes the line end as well: with ruby=0 at 100 its
                                      // line end is at 106, and 7 characters go. The key is then
                                      // missing without an empty line left behind.
                                      return t.erase(t.find("ruby="),
                                                     t.find('\n', t.find("ruby=")) - t.find("ruby=") + 1);
                                  }(),
                                  V::Damaged},
                             Case{"AKeysNameBroken",
                                  [] {
                                      std::string t = kWhole;
                                      // The line becomes fxop= with its number intact, so only a
                                      // check of the names can notice it.
                                      t[t.find("ftop=") + 1] = 'x';
                                      return t;
                                  }(),
                                  V::Damaged},
                             Case{"ANumberWithAThousandsComma",
                                  [] {
                                      std::string t = kWhole;
                                      // The same value passes in the older save further down: the
                                      // strict rule for numbers applies to the game's own save.
                                      return t.replace(t.find("potato=123456"), 13, "potato=1,000");
                                  }(),
                                  V::Damaged},
                             Case{"ADailyKeyThatIsNotANumber",
                                  [] {
                                      std::string t = kWhole;
                                      // The 3 is what a new GameState holds. With another default
                                      // the search would find nothing and replace would throw.
                                      return t.replace(t.find("towerenter=3"), 12, "towerenter=three");
                                  }(),
                                  V::Damaged},
                             Case{"OlderSaveMissingKeysIsWhole", "[save]\npotato=1,000\n", V::Whole},
                             // Not text at all: refused unread, never overwritten.
                             Case{"Utf16", "\xFF\xFE[\0s\0a\0v\0e\0]\0\n\0"s, V::NotText},
                             Case{"APicture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, V::NotText},
                             Case{"InvalidUtf8", "\xC3\x28\xA0\xA1", V::NotText}),
                         CaseName{});

}  // namespace
