// Every notice of the save store is one row: a word of its own in recordings, read back as the
// same kind, and a Korean line for those the player is shown.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "daily/save_notice.h"

namespace {

TEST(SaveNoticeRows, EveryKindHasAWordOfItsOwnThatReadsBackAsIt) {
    using Kind = engine::SaveNotice::Kind;
    std::set<std::string_view> words;
    int kinds = 0;
    for (int i = 0; !daily::save_notice_row(static_cast<Kind>(i)).word.empty(); ++i) {
        const auto kind = static_cast<Kind>(i);
        const std::string_view word = daily::save_notice_row(kind).word;
        EXPECT_TRUE(words.insert(word).second) << word << " names two kinds";
        EXPECT_EQ(daily::save_notice_of_word(word), kind) << word;
        ++kinds;
    }
    // The last kind has its row too, and a word that is none stays none.
    EXPECT_EQ(kinds, static_cast<int>(Kind::NewerGame) + 1);
    EXPECT_FALSE(daily::save_notice_of_word("write-failed-again"));
    EXPECT_FALSE(daily::save_notice_of_word(""));
    // The player is told of each but a backup that failed (the save itself is fine).
    for (Kind k : {Kind::WriteFailed, Kind::WriteRecovered, Kind::Restored, Kind::Damaged, Kind::NewerGame})
        EXPECT_FALSE(daily::save_notice_row(k).text.empty()) << daily::save_notice_row(k).word;
    EXPECT_TRUE(daily::save_notice_row(Kind::BackupFailed).text.empty());
}

}  // namespace
