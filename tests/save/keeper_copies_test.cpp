// The copies the keeper keeps beside the save, over a storage in memory: a backup at start-up
// and one a period of play, restore points, ten of each kind, and no state kept twice.
#include <gtest/gtest.h>

#include "memory_storage.h"
#include "save/kept_names.h"
#include "save/save_keeper.h"

namespace {

using Start = save::SaveKeeper::Start;
const std::string kSave(save::kSaveName);

// A reset with nothing played since the start, resets in a row, and idling through backup
// periods keep each state once, whatever kind of copy holds it already.
TEST(KeeperCopies, AStateKeptAlreadyAsAnyKindOfCopyIsNotKeptAgain) {
    Keeper k;
    k.storage.texts[kSave] = save_with_floor(5);
    auto keeper = k.open();
    ASSERT_EQ(k.storage.names(".ini").size(), 2u) << "save.ini and its start-up backup";
    keeper.keep_restore_point("before-reset");  // nothing played since the start
    keeper.flush();
    keeper.write(save_with_floor(0));  // the reset's state
    keeper.keep_restore_point("before-reset");
    keeper.keep_restore_point("before-reset");
    keeper.flush();
    for (int period = 1; period <= 3; ++period) {  // idle: the same save each period
        k.seconds = 600.0 * period;
        keeper.write(save_with_floor(0));
        keeper.flush();
    }
    std::vector<double> kept;
    for (const save::KeptCopy& c : keeper.kept_copies()) kept.push_back(floor_in(k.storage.texts.at(c.id)));
    EXPECT_EQ(kept, (std::vector<double>{0, 5})) << "the reset's state once, and the start's";
}

// Ten of each kind are kept, the newest; a start-up backup does not push out a restore point.
TEST(KeeperCopies, BackupsAndRestorePointsRotateByKind) {
    Keeper k;
    k.storage.texts[kSave] = save_with_floor(100);
    for (int run = 0; run < 12; ++run) {
        auto keeper = k.open();
        keeper.write(save_with_floor(2 * run));
        keeper.keep_restore_point("before-reset");
        keeper.write(save_with_floor(2 * run + 1));
        keeper.flush();
    }
    const auto resets = k.storage.names("-before-reset.ini");
    ASSERT_EQ(resets.size(), 10u);
    EXPECT_EQ(floor_in(k.storage.texts.at(resets.back())), 22) << "the newest restore point is kept";
    EXPECT_EQ(floor_in(k.storage.texts.at(resets.front())), 4) << "the two oldest went";
    EXPECT_EQ(k.storage.names(".ini").size(), 21u) << "save.ini, ten backups and ten restore points";
}

// Ten starts of an unchanged save keep one backup of it, not ten that push out older states:
// the newest copy is known from the storage, not only from this run.
TEST(KeeperCopies, ABackupEqualToTheNewestIsNotWrittenAgain) {
    Keeper k;
    k.storage.texts[backup_name(1)] = save_with_floor(1);
    k.storage.texts[kSave] = save_with_floor(2);
    for (int run = 0; run < 10; ++run) k.open().flush();
    EXPECT_EQ(floors_of(k, k.open(Start::Transfer)), (std::vector<double>{2, 1}));
}

// Once play has passed a period, one backup of the save that ends it, not one a save; over
// many periods the newest ten are kept.
TEST(KeeperCopies, PlayMakesOneBackupAPeriodAndKeepsTheNewestTen) {
    Keeper k;
    auto keeper = k.open();  // a first start: no start-up backup
    auto save_at = [&](double seconds, double floor) {
        k.seconds = seconds;
        keeper.write(save_with_floor(floor));
        keeper.flush();
    };
    save_at(599, 1);
    EXPECT_TRUE(floors_of(k, keeper).empty()) << "within the first period";
    for (int n = 0; n < 5; ++n) save_at(600 + n, 10 + n);
    EXPECT_EQ(floors_of(k, keeper), std::vector<double>{10});
    save_at(1199, 20);
    save_at(1204, 21);
    EXPECT_EQ(floors_of(k, keeper), (std::vector<double>{21, 10}));
    for (int n = 1; n <= 12; ++n) save_at(1204 + 600.0 * n, 100 + n);
    std::vector<double> expected;
    for (int f = 112; f >= 103; --f) expected.push_back(f);
    EXPECT_EQ(floors_of(k, keeper), expected);
}

// A restore point keeps the save the game asked for last, whether it still waits for the
// batch's end or the storage refused it.
TEST(KeeperCopies, ARestorePointHoldsTheSaveNotYetWritten) {
    {
        Keeper k;
        k.storage.texts[kSave] = save_with_floor(1);
        auto keeper = k.open();
        keeper.write(save_with_floor(50));
        keeper.keep_restore_point("before-reset");  // the old man's offer, in the same batch
        keeper.write(save_with_floor(60));
        keeper.flush();
        EXPECT_EQ(floors_of(k, keeper, "before-reset"), std::vector<double>{50});
        EXPECT_EQ(floor_in(k.storage.texts.at(kSave)), 60);
    }
    {
        Keeper k;
        k.storage.texts[kSave] = save_with_floor(1);
        auto keeper = k.open();
        k.storage.refused.insert(kSave);
        keeper.write(save_with_floor(50));
        keeper.flush();
        keeper.keep_restore_point("before-reset");
        keeper.flush();
        EXPECT_EQ(floors_of(k, keeper, "before-reset"), std::vector<double>{50});
        EXPECT_EQ(floor_in(k.storage.texts.at(kSave)), 1);
    }
}

}  // namespace
