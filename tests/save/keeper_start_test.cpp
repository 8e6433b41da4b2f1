// The keeper's start over a storage in memory: which copy the game starts from, what becomes of
// a save that is damaged, cannot be read or is not there, and what the player is told.
#include "save/save_keeper.h"

#include <gtest/gtest.h>

#include <map>

#include "case_name.h"
#include "memory_storage.h"
#include "save/kept_names.h"

namespace {

using Kind = engine::SaveNotice::Kind;
using Start = save::SaveKeeper::Start;
const std::string kSave(save::kSaveName);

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
TEST(KeeperStart, ANewerCopyThatCannotBeReadIsNamedWhenAnOlderIsLoaded) {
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
TEST(KeeperStart, ABackupThatCannotBeReadIsNamedWhenADamagedSaveIsLoaded) {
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

// The ways a save is damaged: each is copied aside byte for byte, and the newest good copy (a
// restore point newer than the start-up backup) written whole as save.ini before the game starts.
struct Damage {
    const char* name;
    std::string (*make)(std::string whole);
};
void PrintTo(const Damage& c, std::ostream* os) {
    *os << c.name;
}
class DamagedSave : public testing::TestWithParam<Damage> {};

std::vector<std::string> asides(const Keeper& k) {
    return k.storage.with_prefix(save::kAsidePrefix);
}

TEST_P(DamagedSave, IsKeptAsideAndTheNewestGoodCopyLoaded) {
    Keeper k;
    k.storage.texts[kSave] = save_with_floor(10);
    {
        auto keeper = k.open();  // the start-up backup holds 10
        keeper.write(save_with_floor(20));
        keeper.keep_restore_point("before-reset");  // a newer restore point holds 20
        keeper.flush();
    }
    const std::string bad = GetParam().make(save_with_floor(777));
    k.storage.texts[kSave] = bad;
    auto keeper = k.open();
    EXPECT_EQ(floor_in(keeper.read()), 20);
    EXPECT_EQ(notice_kinds(keeper), std::vector<Kind>{Kind::Restored});
    ASSERT_EQ(asides(k).size(), 1u);
    EXPECT_EQ(k.storage.texts.at(asides(k)[0]), bad) << "kept byte for byte";
    EXPECT_EQ(floor_in(k.storage.texts.at(kSave)), 20) << "written whole before the game starts";
}

TEST_P(DamagedSave, WithNoBackupWhatCanBeReadIsLoadedAndTold) {
    Keeper k;
    const std::string bad = GetParam().make(save_with_floor(777));
    k.storage.texts[kSave] = bad;
    auto keeper = k.open();
    EXPECT_EQ(keeper.read(), bad);
    EXPECT_EQ(notice_kinds(keeper), std::vector<Kind>{Kind::Damaged});
    ASSERT_EQ(asides(k).size(), 1u);
    EXPECT_EQ(k.storage.texts.at(asides(k)[0]), bad);
    EXPECT_EQ(k.storage.texts.size(), 2u) << "the save and its copy aside; no backup of a damaged save";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedSave,
    testing::Values(
        Damage{"CutEarly", [](std::string t) { return t.substr(0, 40); }},
        Damage{"CutInTheMiddle", [](std::string t) { return t.substr(0, t.size() / 2); }},
        Damage{"CutBeforeTheEnd", [](std::string t) { return t.substr(0, t.size() - 3); }},
        Damage{"BrokenHeader", [](std::string t) { return t.replace(t.find("[save]"), 6, "[s@ve]"); }},
        Damage{"BinaryBytes",
               [](std::string t) { return t.replace(t.find("potato="), 3, std::string("\0\xff\x01", 3)); }}),
    CaseName{});

// A save whose bytes cannot be had, or that is no text the game writes: without a backup the
// keeper refuses and touches nothing; with one, the save is set aside (moved where it cannot
// be copied) and the backup loaded.
struct Unusable {
    const char* name;
    void (*make)(MemoryStorage&);
    bool copied;  // set aside as a copy of its bytes (else moved)
};
void PrintTo(const Unusable& c, std::ostream* os) {
    *os << c.name;
}
class UnusableSave : public testing::TestWithParam<Unusable> {};

TEST_P(UnusableSave, WithoutABackupIsRefusedAndLeftAlone) {
    Keeper k;
    GetParam().make(k.storage);
    const auto before = k.storage.texts;
    try {
        auto keeper = k.open();
        FAIL() << "opened on " << keeper.read();
    } catch (const save::SaveError& e) {
        const std::string line = e.what();
        EXPECT_NE(line.find("mem/save.ini"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    EXPECT_EQ(k.storage.texts, before);
}

TEST_P(UnusableSave, WithABackupIsSetAsideAndTheBackupLoaded) {
    Keeper k;
    GetParam().make(k.storage);
    const std::string bytes = k.storage.texts.at(kSave);
    k.storage.texts[backup_name(1)] = save_with_floor(55);
    auto keeper = k.open();
    EXPECT_EQ(floor_in(keeper.read()), 55);
    EXPECT_EQ(notice_kinds(keeper), std::vector<Kind>{Kind::Restored});
    ASSERT_EQ(asides(k).size(), 1u);
    EXPECT_EQ(k.storage.texts.at(asides(k)[0]), bytes);
    EXPECT_EQ(floor_in(k.storage.texts.at(kSave)), 55);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnusableSave,
    testing::Values(
        Unusable{"BytesCannotBeHad",
                 [](MemoryStorage& m) {
                     m.texts[kSave] = save_with_floor(1);
                     m.unreadable.insert(kSave);
                 },
                 false},
        Unusable{"Utf16", [](MemoryStorage& m) { m.texts[kSave] = std::string("\xFF\xFE[\0s\0", 6); }, true},
        Unusable{"APicture",
                 [](MemoryStorage& m) { m.texts[kSave] = std::string("\x89PNG\r\n\x1a\n\0\0\0", 11); },
                 true}),
    CaseName{});

// A save that leads nowhere (a drive not mounted, a sync folder not filled yet) is neither a
// first start nor replaced: the keeper refuses, backups or not, for a new game too, and writes
// nothing.
TEST(KeeperStart, ASaveLinkedToNothingIsRefusedAndNothingWritten) {
    for (const bool backup : {false, true}) {
        for (const Start start : {Start::Game, Start::Fresh}) {
            Keeper k;
            if (backup) k.storage.texts[backup_name(1)] = save_with_floor(3);
            k.storage.links_to_nothing.insert(kSave);
            const auto before = k.storage.texts;
            try {
                auto keeper = k.open(start);
                ADD_FAILURE() << "opened, backup " << backup;
            } catch (const save::SaveError& e) {
                EXPECT_NE(std::string(e.what()).find("mem/save.ini is a link to"), std::string::npos)
                    << e.what();
            }
            EXPECT_EQ(k.storage.texts, before) << "backup " << backup;
        }
    }
}

// Backups of an older version keep their place: below every sequenced one, and among
// themselves by their stamp. A damaged newer copy is passed over; the player is told which
// copy was loaded.
TEST(KeeperStart, TheNewestGoodBackupIsChosen) {
    const std::string cut = save_with_floor(99).substr(0, 60);
    struct Case {
        const char* what;
        std::map<std::string, std::string> backups;
        std::string chosen;
    } cases[] = {
        {"OlderNamesByStamp",
         {{"save-20261201-100000.ini", save_with_floor(1)},
          {"save-20261203-100000-before-reset.ini", save_with_floor(3)},
          {"save-20261202-100000.ini", save_with_floor(2)}},
         "save-20261203-100000-before-reset.ini"},
        {"SequencedAboveOlderNames",
         {{"save-20301201-100000.ini", save_with_floor(1)},
          {"save-20261201-100000-000004.ini", save_with_floor(4)}},
         "save-20261201-100000-000004.ini"},
        {"DamagedNewestPassedOver",
         {{"save-20261201-100000-000007.ini", save_with_floor(7)},
          {"save-20261201-100001-000008-before-reset.ini", cut},
          {"save-20261201-100002-000009.ini", cut}},
         "save-20261201-100000-000007.ini"},
        {"DamagedNewestOlderNamePassedOver",
         {{"save-20261221-090000.ini", save_with_floor(11)},
          {"save-20261222-110000-before-reset.ini", save_with_floor(12)},
          {"save-20261222-115959.ini", cut}},
         "save-20261222-110000-before-reset.ini"},
    };
    for (const Case& c : cases) {
        Keeper k;
        for (const auto& [name, text] : c.backups) k.storage.texts["backups/" + name] = text;
        k.storage.texts[kSave] = cut;
        auto keeper = k.open();
        const std::string chosen = "backups/" + c.chosen;
        EXPECT_EQ(keeper.read(), k.storage.texts.at(chosen)) << c.what;
        const auto told = notices(keeper);
        ASSERT_EQ(told.size(), 1u) << c.what;
        EXPECT_EQ(told[0].kind, Kind::Restored) << c.what;
        EXPECT_NE(told[0].detail.find("the backup mem/" + chosen + " was loaded"), std::string::npos)
            << told[0].detail;
    }
}

// The clock goes back an hour at every start (a move west, a clock set right after it ran
// ahead): backups are still ranked and rotated by their sequence, so the newest survive and
// a damaged save is replaced by the newest, not by the one with the latest time in its name.
TEST(KeeperStart, AClockMovedBackNeitherDeletesNewBackupsNorPicksAnOldOne) {
    Keeper k;
    k.storage.texts["backups/save-20301231-235959.ini"] = save_with_floor(5);
    k.storage.texts[kSave] = save_with_floor(1);
    for (int run = 0; run < 12; ++run) {
        k.time = engine::add_seconds({2026, 12, 22, 12, 0, 0}, -3600 * run);
        auto keeper = k.open();
        keeper.write(save_with_floor(100 + run));
        keeper.flush();
    }
    // Start-up backups of 1, 100, ..., 110: the newest ten stay, the oldest and the older
    // version's (whose stamp is years ahead) go.
    std::vector<double> expected;
    for (int f = 110; f >= 101; --f) expected.push_back(f);
    EXPECT_EQ(floors_of(k, k.open(Start::Transfer)), expected);
    EXPECT_FALSE(k.storage.texts.contains("backups/save-20301231-235959.ini"));

    k.storage.texts[kSave] = damaged(111);
    EXPECT_EQ(floor_in(k.open().read()), 110);
}

// Only a storage with nothing kept is a first start. Without save.ini, kept copies mean there
// was a game: the newest good backup is loaded and written; with only a damaged save set
// aside, what can be read of it; with only copies that cannot be read, the keeper refuses.
TEST(KeeperStart, AStorageWithCopiesButNoSaveIsNotAFirstStart) {
    const std::string cut = save_with_floor(44).substr(0, save_with_floor(44).size() - 8);
    struct Case {
        const char* what;
        std::map<std::string, std::string> copies;
        bool unreadable;  // every copy's bytes cannot be had
        double loaded;    // -1: nothing, a first start
        Kind told;        // when something is loaded
        bool save_written;
    } cases[] = {
        {"NothingKept", {}, false, -1, {}, false},
        {"ABackup", {{backup_name(3), save_with_floor(33)}}, false, 33, Kind::Restored, true},
        {"ADamagedSaveSetAside",
         {{"save.ini.damaged-20261201-100000", cut}},
         false,
         44,
         Kind::Damaged,
         false},
        {"CopiesThatCannotBeRead", {{backup_name(3), save_with_floor(33)}}, true, 0, {}, false},
    };
    for (const Case& c : cases) {
        Keeper k;
        k.storage.texts.insert(c.copies.begin(), c.copies.end());
        for (const auto& [name, text] : c.copies) {
            if (c.unreadable) k.storage.unreadable.insert(name);
        }
        if (c.unreadable) {
            EXPECT_THROW(k.open(), save::SaveError) << c.what;
            EXPECT_FALSE(k.storage.texts.contains(kSave)) << c.what;
            continue;
        }
        auto keeper = k.open();
        if (c.loaded < 0) {
            EXPECT_EQ(keeper.read(), "") << c.what;
            EXPECT_TRUE(notices(keeper).empty()) << c.what;
        } else {
            EXPECT_EQ(floor_in(keeper.read()), c.loaded) << c.what;
            EXPECT_EQ(notice_kinds(keeper), std::vector<Kind>{c.told}) << c.what;
        }
        EXPECT_EQ(k.storage.texts.contains(kSave), c.save_written) << c.what;
        if (c.save_written) {
            EXPECT_EQ(k.storage.texts.at(kSave), keeper.read()) << c.what;
        }
    }
}

// A save edited by hand (spaces, line ends of another system, a comment) is whole.
TEST(KeeperStart, AHandEditedSaveLoadsWithoutComplaint) {
    Keeper k;
    std::string text = save_with_floor(5);
    text.replace(text.find("\nf=5\n"), 5, "\nf = 5000\r\n; edited\r\n");
    k.storage.texts[kSave] = text;
    auto keeper = k.open();
    EXPECT_EQ(floor_in(keeper.read()), 5000);
    EXPECT_TRUE(notices(keeper).empty());
    EXPECT_TRUE(asides(k).empty());
}

}  // namespace
