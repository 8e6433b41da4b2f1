// The session's end: its exit status says whether the newest save reached the store, as the
// save store's notices told it, whatever kind of store the host brought.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/session.h"
#include "daily/message_box.h"
#include "daily/save_notice.h"
#include "state/save_check.h"

namespace {

TEST(Session, TheEndFailsOnlyWhileTheNewestSaveHasNotReachedTheStore) {
    using Kind = engine::SaveNotice::Kind;
    struct Case {
        const char* what;
        std::vector<Kind> notices;
        int status;
    };
    const Case cases[] = {
        {"nothing told", {}, 0},
        {"a save failed", {Kind::WriteFailed}, 1},
        {"failed, then saved again", {Kind::WriteFailed, Kind::WriteRecovered}, 0},
        {"saved again, then failed", {Kind::WriteFailed, Kind::WriteRecovered, Kind::WriteFailed}, 1},
        {"only a backup failed", {Kind::BackupFailed}, 0},
    };
    for (const Case& c : cases) {
        engine::SeededRandom random(1);
        engine::FrameClock clock({2026, 12, 22, 12, 0, 0});
        engine::MemorySaveStore save;
        std::ostringstream log;
        app::Session session({random, clock, save, nullptr, &clock}, log);
        session.start();
        session.frame();
        for (Kind k : c.notices) save.post({k, "disk full"});
        EXPECT_EQ(session.finish(), c.status) << c.what;
        EXPECT_EQ(log.str().find("the last save failed") != std::string::npos, c.status == 1)
            << c.what << ": " << log.str();
    }
}

// A save from a newer game is loaded and the player told so once: the next save is of this
// game's format, and a start from it says nothing.
TEST(Session, ASaveFromANewerGameIsToldOnce) {
    engine::MemorySaveStore save;
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "../state/saves/format2.ini");
    save.set_text(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(state::check_save(save.text()).newer);
    for (const bool newer : {true, false}) {
        engine::SeededRandom random(1);
        engine::FrameClock clock({2026, 12, 22, 12, 0, 0});
        std::ostringstream log;
        app::Session session({random, clock, save, nullptr, &clock}, log);
        session.start();
        daily::answer_messages(session.game());  // each shown in its turn ("time error" first)
        const engine::MessageList shown = session.game().take_messages();
        const bool told = std::any_of(shown.begin(), shown.end(), [](const engine::ShownMessage& m) {
            return m.text == daily::save_notice_row(engine::SaveNotice::Kind::NewerGame).text;
        });
        EXPECT_EQ(told, newer) << log.str();
        EXPECT_EQ(session.game().st.ftop, 96);
        session.game().save_all();
        EXPECT_EQ(session.finish(), 0);
        EXPECT_NE(save.text().find("\nani9get=3\n"), std::string::npos) << "kept as it was";
    }
}

}  // namespace
