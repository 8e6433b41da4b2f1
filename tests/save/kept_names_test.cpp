// The names of kept copies: ours, and those older versions of the game (on disk and in the
// browser) left, each read with its reason and ranked where it belongs.
#include "save/kept_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(KeptNames, EveryNameReadsAsItsKindAndRanksInItsPlace) {
    struct Case {
        const char* folder;
        const char* name;
        const char* reason;  // nullptr: not a kept copy
    } cases[] = {
        // Newest first, as the keeper ranks them.
        {"backups", "save-20261201-100000-000012-before-reset.ini", "before-reset"},
        {"", "save.ini.damaged-20261201-100000-000011", "damaged"},
        {"backups", "save-20301231-235959-000010.ini", "backup"},
        {"backups", "save-20261222-120000.2-before-import.ini", "before-import"},  // the browser's
        {"backups", "save-20261222-120000.ini", "backup"},
        {"backups", "save-20261221-120000-before-fresh.ini", "before-fresh"},
        {"", "save.ini.damaged-20261220-120000-2", "damaged"},
        {"", "save.ini.damaged-20261220-120000", "damaged"},
        {"", "save.ini.damaged-by-hand", "damaged"},
        // Not kept copies.
        {"backups", "save-2026-12-01.ini", nullptr},
        {"backups", "save-20261201-100000.ini.tmp-99-0", nullptr},
        {"backups", "notes.ini", nullptr},
        {"", "save.ini", nullptr},
        {"", "settings.ini", nullptr},
    };
    std::vector<save::KeptName> ranked;
    for (const Case& c : cases) {
        auto k = save::parse_kept_name(c.folder, c.name);
        if (!c.reason) {
            EXPECT_FALSE(k) << c.name;
            continue;
        }
        ASSERT_TRUE(k) << c.name;
        EXPECT_EQ(k->reason, c.reason) << c.name;
        ranked.push_back(*k);
    }
    auto sorted = ranked;
    std::sort(sorted.begin(), sorted.end(), save::newer);
    for (std::size_t i = 0; i < ranked.size(); ++i)
        EXPECT_EQ(sorted[i].name, ranked[i].name) << "place " << i;
}

TEST(KeptNames, OursReadBackWithTheirSequenceAndLabel) {
    const std::string name = save::kept_name("before-reset", "20261222-120005", 42);
    EXPECT_EQ(name, "backups/save-20261222-120005-000042-before-reset.ini");
    auto k = save::parse_kept_name("backups", name.substr(8));
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->sequenced);
    EXPECT_EQ(k->sequence, 42u);
    EXPECT_EQ(save::stamp_label(k->stamp), "2026-12-22 12:00:05");
    EXPECT_EQ(save::kept_name("backup", "20261222-120005", 1234567),
              "backups/save-20261222-120005-1234567.ini");
    EXPECT_EQ(save::kept_name("damaged", "20261222-120005", 3), "save.ini.damaged-20261222-120005-000003");
}

}  // namespace
