// Message boxes one at a time: a box raised while another is up waits unseen, in the order
// raised; the save store's notices of a start come before the time check's "time error".
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "harness.h"

namespace {

const std::string kRestored = "백업에서 불러왔습니다";
const std::string kSaveFailed = "저장하지 못했습니다";
const std::string kTimeError = "time error";

// The messages told in the sound log, with their frames, in order.
std::vector<std::pair<std::int64_t, std::string>> told(Harness& h) {
    return h.messages();
}

// Which of the texts the display list draws.
std::vector<std::string> drawn(Harness& h) {
    std::vector<std::string> out;
    for (const auto& text : {kRestored, kSaveFailed, kTimeError}) {
        if (find_text(h.display(), text)) out.push_back(text);
    }
    return out;
}

void post_start_notices(Harness& h) {
    using Kind = engine::SaveNotice::Kind;
    h.save.post({Kind::Restored, "save.ini was damaged; a backup was loaded"});
    h.save.post({Kind::BackupFailed, "no backup written"});  // told on the log only
    h.save.post({Kind::WriteFailed, "the game could not be saved"});
}

TEST(MessageQueue, OneAtATimeInTheOrderRaisedEachClosedByItsOwnTap) {
    Harness h;
    h.hold_messages = true;
    post_start_notices(h);
    h.start();
    h.frames(30);  // the time check failed at frame 20, behind the save's notices
    using Told = std::vector<std::pair<std::int64_t, std::string>>;
    EXPECT_EQ(told(h), (Told{{0, kRestored}})) << "the next is told only when it is shown";
    EXPECT_EQ(drawn(h), std::vector<std::string>{kRestored});
    EXPECT_EQ(h.count("o_message"), 3);
    EXPECT_NE(h.log.str().find("potatofarm: no backup written\n"), std::string::npos) << h.log.str();

    const int tab = h.controller().menu[1];
    const int writes = h.save.writes();
    std::vector<std::int64_t> closing;
    for (int n = 0; n < 3; ++n) {
        h.tap(30, 595);  // on the harvest tab
        closing.push_back(h.frame());
        EXPECT_EQ(h.count("o_message"), 2 - n) << "one tap closes one box, not the next as well";
        EXPECT_EQ(h.controller().menu[1], tab) << "the closing tap selects no tab";
        EXPECT_TRUE(h.played_in(h.frame()).empty());
        if (n == 0) {
            EXPECT_EQ(drawn(h), std::vector<std::string>{kSaveFailed}) << "the next, at once";
        }
    }
    EXPECT_EQ(h.save.writes(), writes) << "nor saves";
    EXPECT_EQ(told(h), (Told{{0, kRestored}, {closing[0], kSaveFailed}, {closing[1], kTimeError}}));
    EXPECT_TRUE(drawn(h).empty());
    h.tap(30, 595);
    EXPECT_EQ(h.controller().menu[1], 1) << "the next tap is the game's again";
}

TEST(MessageQueue, AnsweredAtOnceEachIsToldRightAfterItsFrame) {
    Harness h;
    post_start_notices(h);
    h.start();
    h.frames(30);
    using Told = std::vector<std::pair<std::int64_t, std::string>>;
    // The start's boxes wait for frame 1 to be answered, the first shown meanwhile.
    EXPECT_EQ(told(h), (Told{{0, kRestored}, {1, kSaveFailed}, {20, kTimeError}}));
    EXPECT_EQ(h.count("o_message"), 0);
}

}  // namespace
