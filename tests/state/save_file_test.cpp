// gameload / gamesave / timeload / timesave and the file they keep.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>

#include "case_name.h"
#include "state/save_check.h"
#include "state/save_file.h"

namespace {

using namespace std::string_literals;
using state::GameState;

GameState loaded_from(const std::string& text) {
    engine::MemorySaveStore store;
    store.set_text(text);
    state::SaveFile file(store);
    GameState s;
    s.potato = -1;  // something for the load to replace
    file.gameload(s);
    file.timeload(s);
    return s;
}

TEST(SaveFile, GamesaveWritesItsKeysInOrder) {
    engine::MemorySaveStore store;
    state::SaveFile file(store);
    file.gamesave(GameState{});
    std::istringstream in(store.text());
    std::string line;
    std::vector<std::string> keys;
    std::getline(in, line);
    EXPECT_EQ(line, state::kSaveFirstLine);
    std::getline(in, line);
    EXPECT_EQ(line, "[save]");
    while (std::getline(in, line) && line != state::kSaveEndLine)
        keys.push_back(line.substr(0, line.find('=')));
    EXPECT_EQ(line, state::kSaveEndLine) << "the end line comes last";
    EXPECT_FALSE(std::getline(in, line));
    ASSERT_EQ(keys.size(), 68u);
    EXPECT_EQ(keys.front(), "f");
    EXPECT_EQ(keys[12], "axe1on");
    EXPECT_EQ(keys[20], "ani1on");
    EXPECT_EQ(keys[28], "axe1get");
    EXPECT_EQ(keys[44], "tpotatoget");
    EXPECT_EQ(keys[50], "needsecsic2");
    EXPECT_EQ(keys[51], "towerattack");
    EXPECT_EQ(keys[63], "secsic2lv");
    EXPECT_EQ(keys[65], "sic2");
    EXPECT_EQ(keys[66], "dragonon");
    EXPECT_EQ(keys[67], "daytime");
}

TEST(SaveFile, EachRoutineKeepsTheOthersKeys) {
    engine::MemorySaveStore store;
    state::SaveFile file(store);
    GameState s;
    s.potato = 77;
    s.dayreward1 = 0;
    s.towerenter = 2;
    file.timesave(s);
    s.potato = 88;
    s.towerenter = 1;  // timesave is not called again, so the file keeps 2
    file.gamesave(s);

    GameState back;
    state::SaveFile reader(store);
    reader.gameload(back);
    reader.timeload(back);
    EXPECT_EQ(back.potato, 88);
    EXPECT_EQ(back.dayreward1, 0);
    EXPECT_EQ(back.towerenter, 2);
}

TEST(SaveFile, LargeAndFractionalValuesRoundTrip) {
    engine::MemorySaveStore store;
    state::SaveFile file(store);
    GameState s;
    s.potato = 1e15;
    s.ruby = 123456789012345;
    s.sic2 = 0.1 + 0.2;
    s.f = -7;
    s.tattackspeed = 1e300;
    file.gamesave(s);
    EXPECT_NE(store.text().find("potato=1000000000000000\n"), std::string::npos);
    GameState back;
    state::SaveFile(store).gameload(back);
    EXPECT_EQ(back.potato, 1e15);
    EXPECT_EQ(back.ruby, 123456789012345);
    EXPECT_EQ(back.sic2, 0.1 + 0.2);
    EXPECT_EQ(back.f, -7);
    EXPECT_EQ(back.tattackspeed, 1e300);
}

// What is written always reads back: a value past the largest number is kept at the largest,
// and one that is not a number leaves its key as it was.
TEST(SaveFile, NonFiniteValuesNeverReachTheFile) {
    engine::MemorySaveStore store;
    state::SaveFile file(store);
    GameState s;
    s.potato = 42;
    file.gamesave(s);
    s.potato = std::numeric_limits<double>::quiet_NaN();
    s.ruby = std::numeric_limits<double>::infinity();
    s.sic2 = -std::numeric_limits<double>::infinity();
    file.gamesave(s);
    EXPECT_EQ(store.text().find("inf"), std::string::npos) << store.text();
    EXPECT_EQ(store.text().find("nan"), std::string::npos) << store.text();
    GameState back;
    state::SaveFile(store).gameload(back);
    EXPECT_EQ(back.potato, 42);
    EXPECT_EQ(back.ruby, std::numeric_limits<double>::max());
    EXPECT_EQ(back.sic2, -std::numeric_limits<double>::max());
}

// Unknown lines stay, but the file never grows past what the game reads back.
TEST(SaveFile, UnknownLinesAreDroppedBeforeTheFileOutgrowsTheCap) {
    std::string text = "[save]\npotato=5\n[junk]\n";
    while (text.size() < state::kSaveSizeCap - 100)
        text.append("k").append(std::to_string(text.size())).append("=1\n");
    engine::MemorySaveStore store;
    store.set_text(text);
    state::SaveFile file(store);
    GameState s;
    file.gameload(s);
    file.gamesave(s);
    EXPECT_LE(store.text().size(), state::kSaveSizeCap);
    EXPECT_TRUE(state::check_save(store.text()).whole());
    GameState back;
    state::SaveFile(store).gameload(back);
    EXPECT_EQ(back.potato, 5);
}

// A small save with one unknown key keeps it.
TEST(SaveFile, UnknownKeysOfASmallFileStay) {
    engine::MemorySaveStore store;
    store.set_text("[save]\nnote=from an editor\n[other]\nx=1\n");
    state::SaveFile file(store);
    file.gamesave(GameState{});
    EXPECT_NE(store.text().find("note=from an editor\n"), std::string::npos);
    EXPECT_NE(store.text().find("[other]\nx=1\n"), std::string::npos);
}

// A damaged save is loaded as far as it reads; its lines with binary bytes must not come back
// in the next save, or every later start takes the game's own save for damaged.
TEST(SaveFile, BinaryLinesOfADamagedSaveAreNotWrittenBack) {
    engine::MemorySaveStore store;
    store.set_text("[save]\npotato=5\ntow\x9c\x8dtack=1\nnote=\xEB\xB0\xAD\n[j\x01unk]\nruby=3\n"s);
    state::SaveFile file(store);
    GameState s;
    file.gameload(s);
    EXPECT_EQ(s.potato, 5);
    EXPECT_EQ(s.ruby, 0);  // under the broken section line, not under [save]
    file.gamesave(s);
    EXPECT_TRUE(state::check_save(store.text()).whole()) << store.text();
    EXPECT_NE(store.text().find("note=\xEB\xB0\xAD\n"), std::string::npos);  // text in UTF-8 stays
}

// Damaged files: every key that cannot be read takes its load default, the rest still loads.
struct BadFile {
    const char* name;
    std::string text;
    double potato, ruby, axe1get, towerenter;
};

// The file's first bytes on one line, as C would write them (enough to tell the case; the
// test list shows this beside every case's name).
void PrintTo(const BadFile& c, std::ostream* os) {
    static const char* const kHex = "0123456789ABCDEF";
    constexpr std::size_t kShown = 24;
    *os << '"';
    for (unsigned char b : std::string_view(c.text).substr(0, kShown)) {
        if (b == '\n') {
            *os << "\\n";
        } else if (b == '\r') {
            *os << "\\r";
        } else if (b == '"' || b == '\\') {
            *os << '\\' << b;
        } else if (b < 0x20 || b >= 0x7f) {
            *os << "\\x" << kHex[b >> 4] << kHex[b & 15];
        } else {
            *os << b;
        }
    }
    *os << '"';
    if (c.text.size() > kShown) *os << "... (" << c.text.size() << " bytes)";
}

class DamagedSave : public testing::TestWithParam<BadFile> {};

TEST_P(DamagedSave, LoadsWhatIsReadable) {
    const BadFile& c = GetParam();
    GameState s = loaded_from(c.text);
    EXPECT_EQ(s.potato, c.potato);
    EXPECT_EQ(s.ruby, c.ruby);
    EXPECT_EQ(s.axeget[1], c.axe1get);
    EXPECT_EQ(s.towerenter, c.towerenter);
    EXPECT_EQ(s.f, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSave,
    testing::Values(
        BadFile{"NoFile", "", 0, 0, 1, 3}, BadFile{"MissingKey", "[save]\nruby=5\n", 0, 5, 1, 3},
        BadFile{"NotNumbers", "[save]\npotato=lots\nruby=12abc\naxe1get=\ntowerenter=nan\n", 0, 0, 1, 3},
        BadFile{"Infinite", "[save]\npotato=inf\nruby=-inf\naxe1get=1e999\n", 0, 0, 1, 3},
        BadFile{"Truncated", "[save]\npotato=42\nruby=7\naxe1g", 42, 7, 1, 3},
        BadFile{"CutInsideAValue", "[save]\npotato=42\nruby=7", 42, 7, 1, 3},
        BadFile{"CrlfLineEnds", "[save]\r\npotato=42\r\nruby=7\r\ntowerenter=1\r\n", 42, 7, 1, 1},
        BadFile{"CrOnlyLineEnds", "[save]\rpotato=42\rruby=7\rtowerenter=1\r", 42, 7, 1, 1},
        BadFile{"ByteOrderMark", "\xEF\xBB\xBF[save]\npotato=42\nruby=7\n", 42, 7, 1, 3},
        BadFile{"BinaryJunk", "\x00\xff\x13\n[save]\n\x01\x02=\x03\npotato=9\n\xfe\xfe\n"s, 9, 0, 1, 3},
        BadFile{"KeysOutsideTheSection", "potato=5\n[other]\nruby=3\n[save]\naxe1get=4\n", 0, 0, 4, 3},
        BadFile{"QuotedValuesAndSpaces", "[save]\npotato = \"42\"\n ruby=\"7\" \n", 42, 7, 1, 3},
        BadFile{"ZeroBytesOnly", std::string(64, '\0'), 0, 0, 1, 3}),
    CaseName{});

TEST(SaveFile, MissingDaytimeLoadsZero) {
    GameState s = loaded_from("[save]\npotato=1\n");
    EXPECT_EQ(s.daytime, 0);
}

TEST(NumberFormat, WholeValuesWithoutDecimals) {
    EXPECT_EQ(state::format_number(0), "0");
    EXPECT_EQ(state::format_number(-0.0), "0");
    EXPECT_EQ(state::format_number(1800), "1800");
    EXPECT_EQ(state::format_number(1e15), "1000000000000000");
    EXPECT_EQ(state::format_number(2.5), "2.5");
    EXPECT_EQ(state::parse_number("1000000000000000"), 1e15);
    EXPECT_EQ(state::parse_number("+3"), 3);
    EXPECT_FALSE(state::parse_number("0x10"));
    EXPECT_FALSE(state::parse_number(""));
}

}  // namespace
