// The keeper's saves over a storage in memory that refuses them: the old save stays, the
// player hears of it once and again once saving works, and a full storage at start-up still
// starts the game.
#include <gtest/gtest.h>

#include "memory_storage.h"
#include "save/kept_names.h"
#include "save/save_keeper.h"

namespace {

using Kind = engine::SaveNotice::Kind;
const std::string kSave(save::kSaveName);

TEST(KeeperWrites, ARefusedSaveKeepsTheOldIsToldOnceAndIsMadeByTheNextThatGoesThrough) {
    Keeper k;
    k.storage.texts[kSave] = save_with_floor(12);
    auto keeper = k.open();
    keeper.flush();
    k.storage.refused.insert(kSave);
    for (int tries = 0; tries < 3; ++tries) {
        keeper.write(save_with_floor(13));
        keeper.flush();
    }
    EXPECT_TRUE(keeper.failing());
    EXPECT_NE(keeper.last_save_failure()->find("no room for save.ini"), std::string::npos);
    EXPECT_EQ(floor_in(k.storage.texts.at(kSave)), 12);
    EXPECT_EQ(notice_kinds(keeper), std::vector<Kind>{Kind::WriteFailed}) << "told once, not on every save";
    k.storage.refused.clear();
    keeper.write(save_with_floor(14));
    keeper.flush();
    EXPECT_FALSE(keeper.failing());
    EXPECT_EQ(floor_in(k.storage.texts.at(kSave)), 14);
    EXPECT_EQ(notice_kinds(keeper), std::vector<Kind>{Kind::WriteRecovered});
}

// A save equal to the one last written is not written again (an idle farm saves once a
// second); after a refused save, the next goes to the storage whatever it holds.
TEST(KeeperWrites, TheSameSaveAgainIsNotWrittenAgainUnlessTheLastWasRefused) {
    Keeper k;
    k.storage.texts[kSave] = save_with_floor(12);
    auto keeper = k.open();
    keeper.write(save_with_floor(13));
    keeper.flush();
    ASSERT_EQ(floor_in(k.storage.texts.at(kSave)), 13);
    k.storage.refused.insert(kSave);  // a put would now fail, and say so
    keeper.write(save_with_floor(13));
    keeper.flush();
    EXPECT_FALSE(keeper.failing()) << "written again";
    keeper.write(save_with_floor(14));
    keeper.flush();
    EXPECT_TRUE(keeper.failing());
    k.storage.refused.clear();
    keeper.write(save_with_floor(13));
    keeper.flush();
    EXPECT_FALSE(keeper.failing());
    EXPECT_EQ(notice_kinds(keeper), (std::vector<Kind>{Kind::WriteFailed, Kind::WriteRecovered}));
}

// A full storage at start-up: the game starts from its save, and the player hears that the
// backup and the saves are refused; a damaged save is not replaced before its copy aside is
// kept, which waits for room too.
TEST(KeeperWrites, AFullStorageAtStartStartsTheGameAndSaysSavingIsRefused) {
    {
        Keeper k;
        k.storage.texts[kSave] = save_with_floor(12);
        k.storage.refuse_puts = true;
        auto keeper = k.open();
        EXPECT_EQ(floor_in(keeper.read()), 12);
        keeper.write(save_with_floor(13));
        keeper.flush();
        EXPECT_EQ(notice_kinds(keeper), (std::vector<Kind>{Kind::BackupFailed, Kind::WriteFailed}));
    }
    {
        Keeper k;
        const std::string cut = damaged(12);
        k.storage.texts[kSave] = cut;
        k.storage.texts["backups/save-20261221-090000.ini"] = save_with_floor(11);
        k.storage.refuse_puts = true;
        auto keeper = k.open();
        EXPECT_EQ(floor_in(keeper.read()), 11);
        EXPECT_EQ(notice_kinds(keeper), (std::vector<Kind>{Kind::Restored, Kind::WriteFailed}));
        EXPECT_EQ(k.storage.texts.at(kSave), cut) << "not replaced before its copy is kept";
        k.storage.refuse_puts = false;
        keeper.write(save_with_floor(14));
        keeper.flush();
        EXPECT_EQ(floor_in(k.storage.texts.at(kSave)), 14);
        const auto asides = k.storage.with_prefix(save::kAsidePrefix);
        ASSERT_EQ(asides.size(), 1u);
        EXPECT_EQ(k.storage.texts.at(asides[0]), cut);
    }
}

// A damaged save is never replaced before its copy aside is kept: where only that copy is
// refused, save.ini keeps the damaged text and each save says it failed, until the copy goes in.
TEST(KeeperWrites, ADamagedSaveIsNotReplacedBeforeItsCopyAsideIsKept) {
    Keeper k;
    const std::string cut = damaged(12);
    k.storage.texts[kSave] = cut;
    k.storage.texts[backup_name(1)] = save_with_floor(11);
    const std::string aside = save::kept_name(save::kSetAside, "20261222-120000", 2);
    k.storage.refused.insert(aside);
    auto keeper = k.open();
    EXPECT_EQ(floor_in(keeper.read()), 11);
    keeper.write(save_with_floor(13));
    keeper.flush();
    EXPECT_EQ(k.storage.texts.at(kSave), cut);
    EXPECT_TRUE(keeper.failing());
    EXPECT_EQ(notice_kinds(keeper), (std::vector<Kind>{Kind::Restored, Kind::WriteFailed}));
    k.storage.refused.clear();
    keeper.write(save_with_floor(14));
    keeper.flush();
    EXPECT_EQ(k.storage.texts.at(aside), cut);
    EXPECT_EQ(floor_in(k.storage.texts.at(kSave)), 14);
}

}  // namespace
