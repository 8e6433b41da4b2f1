// The keeper's rules over a storage in memory: which copies it keeps, and what it does when
// the storage cannot be listed or a copy cannot be read.
#include "save/save_keeper.h"

#include <gtest/gtest.h>

#include "case_name.h"
#include "memory_storage.h"
#include "save/kept_names.h"

namespace {

using Kind = engine::SaveNotice::Kind;
using Start = save::SaveKeeper::Start;
const std::string kSave(save::kSaveName);

std::string backup_name(std::uint64_t sequence, std::string_view reason = save::kPlainBackup) {
    return save::kept_name(reason, "20261201-100000", sequence);
}

std::string damaged(double floor) {
    const std::string whole = save_with_floor(floor);
    return whole.substr(0, whole.size() / 2);
}

std::vector<engine::SaveNotice> notices(save::SaveKeeper& keeper) {
    std::vector<engine::SaveNotice> out;
    while (auto n = keeper.take_notice()) out.push_back(*n);
    return out;
}

// A reset with nothing played since the start, resets in a row, and idling through backup
// periods keep each state once, whatever kind of copy holds it already.
TEST(SaveKeeper, AStateKeptAlreadyAsAnyKindOfCopyIsNotKeptAgain) {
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
TEST(SaveKeeper, BackupsAndRestorePointsRotateByKind) {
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

// Two imports within one second keep two restore points, each of the save it replaced.
TEST(SaveKeeper, EachImportKeepsTheSaveItReplaces) {
    Keeper k;
    k.storage.texts[kSave] = save_with_floor(12);
    auto keeper = k.open();
    keeper.write(save_with_floor(13));
    std::string why;
    ASSERT_TRUE(keeper.import_save(save_with_floor(98), why)) << why;
    ASSERT_TRUE(keeper.import_save(save_with_floor(99), why)) << why;
    EXPECT_EQ(floor_in(k.storage.texts.at(kSave)), 99);
    const auto points = k.storage.names("-before-import.ini");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(floor_in(k.storage.texts.at(points[0])), 13);
    EXPECT_EQ(floor_in(k.storage.texts.at(points[1])), 98);
}

// A damaged save is set aside under a name of its own even where an older damaged save was set
// aside before; only the very text set aside last (a start cut short) is not copied again.
struct Aside {
    const char* name;
    std::string older_aside;
    std::size_t asides_after;
};
void PrintTo(const Aside& c, std::ostream* os) {
    *os << c.name;
}
class DamagedAgain : public testing::TestWithParam<Aside> {};

TEST_P(DamagedAgain, TheNewDamagedSaveIsKeptAsideAndNamed) {
    Keeper k;
    const std::string older_name = save::kept_name(save::kSetAside, "20261201-090000", 1);
    k.storage.texts[older_name] = GetParam().older_aside;
    k.storage.texts[backup_name(2)] = save_with_floor(3);
    k.storage.texts[kSave] = damaged(40);
    auto keeper = k.open();
    EXPECT_EQ(floor_in(keeper.read()), 3);
    const auto asides = k.storage.names("");
    std::vector<std::string> set_aside;
    for (const auto& n : asides) {
        if (n.starts_with(save::kAsidePrefix)) set_aside.push_back(n);
    }
    ASSERT_EQ(set_aside.size(), GetParam().asides_after);
    EXPECT_EQ(k.storage.texts.at(set_aside.back()), damaged(40)) << "the newest aside holds this save";
    EXPECT_EQ(k.storage.texts.at(older_name), GetParam().older_aside);
    const auto told = notices(keeper);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].detail.find("kept as mem/" + set_aside.back()), std::string::npos) << told[0].detail;
}

INSTANTIATE_TEST_SUITE_P(Asides, DamagedAgain,
                         testing::Values(Aside{"AnOtherDamagedSaveBefore", damaged(30), 2},
                                         Aside{"TheSameOneBefore", damaged(40), 1}),
                         CaseName{});

// A folder that cannot be listed may hold the copies that decide the start: without save.ini
// (else a first start hides them) or with a save that must be replaced, the keeper refuses and
// writes nothing. A whole save still plays; only its backup waits.
struct Unlisted {
    const char* name;
    std::string folder;
    save::Stored::Status save;  // Missing, Text (damaged) or Unreadable
    bool starts;
};
void PrintTo(const Unlisted& c, std::ostream* os) {
    *os << c.name;
}
class UnlistableFolder : public testing::TestWithParam<Unlisted> {};

TEST_P(UnlistableFolder, IsNeverTakenForAnEmptyOne) {
    using Status = save::Stored::Status;
    const Unlisted& c = GetParam();
    Keeper k;
    k.storage.texts[backup_name(5)] = save_with_floor(56);
    if (c.save == Status::Text) k.storage.texts[kSave] = c.starts ? save_with_floor(57) : damaged(57);
    if (c.save == Status::Unreadable) {
        k.storage.texts[kSave] = save_with_floor(57);
        k.storage.unreadable.insert(kSave);
    }
    k.storage.unlistable.insert(c.folder);
    const auto before = k.storage.texts;
    if (!c.starts) {
        try {
            auto keeper = k.open();
            FAIL() << "opened on " << floor_in(keeper.read());
        } catch (const save::SaveError& e) {
            const std::string line = e.what();
            EXPECT_NE(line.find(k.storage.describe(c.folder) + " cannot be listed"), std::string::npos)
                << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
        EXPECT_EQ(k.storage.texts, before) << "nothing written";
        return;
    }
    auto keeper = k.open();
    EXPECT_EQ(floor_in(keeper.read()), 57);
    const auto told = notices(keeper);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].kind, Kind::BackupFailed);
    EXPECT_EQ(k.storage.texts, before) << "no backup named without knowing the names there";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnlistableFolder,
    testing::Values(Unlisted{"BackupsWithoutSave", "backups", save::Stored::Status::Missing, false},
                    Unlisted{"TopFolderWithoutSave", "", save::Stored::Status::Missing, false},
                    Unlisted{"BackupsWithADamagedSave", "backups", save::Stored::Status::Text, false},
                    Unlisted{"BackupsWithAnUnreadableSave", "backups", save::Stored::Status::Unreadable,
                             false},
                    Unlisted{"BackupsWithAWholeSave", "backups", save::Stored::Status::Text, true}),
    CaseName{});

// A newer copy that cannot be read may be whole: when an older one is loaded, the player is
// told which was loaded and which could not be read, by name.
TEST(SaveKeeper, ANewerCopyThatCannotBeReadIsNamedWhenAnOlderIsLoaded) {
    for (const bool save_there : {false, true}) {
        Keeper k;
        k.storage.texts[backup_name(2)] = save_with_floor(7);
        k.storage.texts[backup_name(3, "before-reset")] = save_with_floor(50);
        k.storage.texts[backup_name(4)] = save_with_floor(56);
        k.storage.unreadable = {backup_name(4), backup_name(3, "before-reset")};
        if (save_there) k.storage.texts[kSave] = damaged(57);
        auto keeper = k.open();
        EXPECT_EQ(floor_in(keeper.read()), 7);
        const auto told = notices(keeper);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].kind, Kind::NewerUnreadable);
        for (const std::string& name : {backup_name(2), backup_name(3, "before-reset"), backup_name(4)}) {
            EXPECT_NE(told[0].detail.find(k.storage.describe(name)), std::string::npos)
                << name << " in: " << told[0].detail;
        }
    }
}

// With no backup that reads, a damaged save is loaded as far as it reads; the backup that
// could not be read is named all the same.
TEST(SaveKeeper, ABackupThatCannotBeReadIsNamedWhenADamagedSaveIsLoaded) {
    Keeper k;
    k.storage.texts[backup_name(4)] = save_with_floor(56);
    k.storage.unreadable = {backup_name(4)};
    k.storage.texts[kSave] = damaged(57);
    auto keeper = k.open();
    EXPECT_EQ(keeper.read(), damaged(57));
    const auto told = notices(keeper);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].kind, Kind::NewerUnreadable);
    EXPECT_NE(told[0].detail.find(k.storage.describe(backup_name(4)) + " could not be read"),
              std::string::npos)
        << told[0].detail;
}

}  // namespace
