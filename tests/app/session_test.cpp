// The session's end: its exit status says whether the newest save reached the store, as the
// save store's notices told it, whatever kind of store the host brought.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/session.h"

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

}  // namespace
