// The save as a code: every value comes back as it was, and a mistyped code is refused.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/services.h"
#include "state/ini.h"
#include "state/save_code.h"
#include "state/save_file.h"

namespace {

state::GameState loaded(const std::string& text) {
    engine::MemorySaveStore store;
    store.set_text(text);
    state::SaveFile file(store);
    state::GameState s;
    file.gameload(s);
    file.timeload(s);
    return s;
}

TEST(SaveCode, EveryKindOfNumberComesBackToTheBit) {
    state::GameState s;
    s.potato = 1e300;                                      // whole, far past 2^53
    s.ruby = 9007199254740993.0;                           // just past 2^53
    s.sic2 = 0.1;                                          // a decimal
    s.f = 123456;                                          // whole
    s.potatoget = -2.5;                                    // negative
    s.needpotatoget = std::numeric_limits<double>::max();  // the largest
    s.needtowercri = std::numeric_limits<double>::denorm_min();
    s.towertime = 1234.5678901234567;                       // seventeen digits
    s.axeget[8] = 1152921504606846976.0;                    // 2^60, written plainly in the save
    s.potatohp = std::numeric_limits<double>::quiet_NaN();  // never saved: the default comes back
    const std::string code = state::save_code(s);
    std::string why;
    const auto text = state::save_from_code(code, why);
    ASSERT_TRUE(text) << why;
    state::GameState back = loaded(*text);
    for (const state::Key& k : state::keys()) {
        if (k.group != state::Group::Game && k.group != state::Group::Time && k.group != state::Group::Both)
            continue;
        const double want = std::isnan(k.field(s)) ? k.load_default : k.field(s);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(k.field(back)), std::bit_cast<std::uint64_t>(want)) << k.name;
    }
    // And the code of the save text is the code of the record it holds.
    EXPECT_EQ(state::save_code(*text), code);
}

TEST(SaveCode, EveryMistypedLetterIsRefused) {
    state::GameState s;
    s.potato = 4567;
    s.ruby = 12;
    s.f = 35;
    const std::string code = state::save_code(s);
    constexpr std::string_view kLetters = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    int tried = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '-') continue;
        for (char c : kLetters) {
            if (c == code[i]) continue;
            std::string typo = code;
            typo[i] = c;
            std::string why;
            EXPECT_FALSE(state::save_from_code(typo, why)) << typo;
            EXPECT_FALSE(why.empty());
            ++tried;
        }
    }
    EXPECT_GT(tried, 300);
    // Two letters swapped, a letter left out.
    std::string swapped = code, cut = code;
    std::swap(swapped[1], swapped[2]);
    cut.erase(3, 1);
    for (const std::string& bad : {swapped, cut}) {
        std::string why;
        EXPECT_FALSE(state::save_from_code(bad, why)) << bad;
    }
}

// The whole code is checked before its format is read: only a code that arrived whole may say
// it is from a newer game; a typo, among the format's letters too, is a code that does not match.
TEST(SaveCode, OnlyAWholeCodeIsFromANewerGame) {
    const std::string mismatch = "코드가 맞지 않습니다", newer = "더 새로운 버전의 게임에서 만든 코드입니다";
    state::GameState s;
    s.potato = 4567;
    const std::string code = state::save_code(s);
    std::string first_letter = code;
    first_letter[0] = 'Z';  // the format byte's top bits: format 31 and up, were it read first
    std::string random;
    constexpr std::string_view kLetters = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    for (std::size_t i = 0; i < 10000; ++i) random += kLetters[(i * 7919 + i / 3) % 32];
    // More values than this game has keys: a newer game
    // added keys after these.
    const auto more = static_cast<std::uint8_t>(state::keys().size() + 1);
    const std::pair<std::string, std::string> cases[] = {
        {first_letter, mismatch},
        {random, mismatch},
        {state::code_of_body({state::kSaveCodeFormat + 1, 0}), newer},
        {state::code_of_body({state::kSaveCodeFormat, more}), newer},
    };
    for (const auto& [bad, want] : cases) {
        std::string why;
        EXPECT_FALSE(state::save_from_code(bad, why)) << bad.substr(0, 40);
        EXPECT_TRUE(why.starts_with(want)) << bad.substr(0, 40) << ": " << why;
    }
}

// Read back, L and I are 1 and O is 0, in either case: a code read out or copied by hand is
// taken as it was meant.
TEST(SaveCode, LookAlikeLettersReadAsTheDigits) {
    state::GameState s;
    std::string code;
    for (s.potato = 1; code.find('1') == std::string::npos || code.find('0') == std::string::npos; ++s.potato)
        code = state::save_code(s);
    std::string why;
    const auto want = state::save_from_code(code, why);
    ASSERT_TRUE(want) << why;
    for (const auto& [digit, letters] : {std::pair{'1', std::string("LlIi")}, {'0', std::string("Oo")}}) {
        for (char letter : letters) {
            std::string typed = code;
            for (char& c : typed) {
                if (c == digit) c = letter;
            }
            for (char& c : typed) {
                if (c >= 'A' && c <= 'Z' && c != 'L' && c != 'I' && c != 'O')
                    c = static_cast<char>(c - 'A' + 'a');
            }
            EXPECT_EQ(state::save_from_code(typed, why), want) << typed << ": " << why;
        }
    }
}

}  // namespace
