// The save folder on disk: failed writes, damaged and unreadable saves, backups, the lock.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "case_name.h"
#include "faulty_file_system.h"
#include "native/file_save_store.h"
#include "save_folder_fixture.h"

namespace {

using Call = FaultyFileSystem::Call;
using Kind = engine::SaveNotice::Kind;

struct Store {
    SaveFolderFixture& dir;
    FaultyFileSystem fs;
    std::unique_ptr<native::FileSaveStore> store;

    explicit Store(SaveFolderFixture& d) : dir(d) {}
    native::FileSaveStore& open(std::chrono::seconds backup_every = std::chrono::minutes(10)) {
        store.reset();
        store = std::make_unique<native::FileSaveStore>(
            dir.folder(), native::FileSaveStore::Options{&fs, dir.clock(), backup_every});
        return *store;
    }
    std::vector<Kind> notices() {
        std::vector<Kind> out;
        while (auto n = store->take_notice()) out.push_back(n->kind);
        return out;
    }
};

TEST(FileSaveStore, WritesWholeFilesAndLeavesNoTemporary) {
    SaveFolderFixture dir;
    {
        native::FileSaveStore store(dir.folder() / "nested");
        EXPECT_EQ(store.read(), "") << "a folder without save.ini is a first start";
        for (int i = 0; i < 50; ++i) store.write(save_with_potatoes(i));
    }
    EXPECT_EQ(SaveFolderFixture::bytes(dir.folder() / "nested" / "save.ini"), save_with_potatoes(49));
    EXPECT_EQ(SaveFolderFixture::names(dir.folder() / "nested", "save.ini"),
              std::vector<std::string>{"save.ini"});
}

// Each way a write can fail keeps the old save as it was, is told once however often it
// fails, and is told again when a later save goes through.
struct WriteFault {
    const char* name;
    FaultyFileSystem::Fault fault;
    bool old_file_kept;  // false where the new file is already in place when the call fails
};

void PrintTo(const WriteFault& f, std::ostream* os) {
    *os << f.name;
}

class FailedWrite : public testing::TestWithParam<WriteFault> {};

TEST_P(FailedWrite, KeepsTheOldSaveIsToldAndClears) {
    SaveFolderFixture dir;
    const std::string old = save_with_potatoes(100);
    SaveFolderFixture::put(dir.save(), old);
    Store s(dir);
    auto& store = s.open();
    store.flush();
    s.notices();

    s.fs.fail(GetParam().fault);
    store.write(save_with_potatoes(200));
    store.flush();
    store.write(save_with_potatoes(300));
    store.flush();
    if (GetParam().old_file_kept) {
        EXPECT_EQ(SaveFolderFixture::bytes(dir.save()), old) << GetParam().name;
    }
    EXPECT_TRUE(store.last_save_failure().has_value());
    EXPECT_EQ(s.notices(), std::vector<Kind>{Kind::WriteFailed}) << "told once, not on every save";

    s.fs.heal();
    store.write(save_with_potatoes(400));
    store.flush();
    EXPECT_EQ(SaveFolderFixture::bytes(dir.save()), save_with_potatoes(400));
    EXPECT_FALSE(store.last_save_failure().has_value());
    EXPECT_EQ(s.notices(), std::vector<Kind>{Kind::WriteRecovered});
    EXPECT_EQ(SaveFolderFixture::names(dir.folder(), "save.ini"), std::vector<std::string>{"save.ini"})
        << "no temporary file is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedWrite,
    testing::Values(WriteFault{"TempFileCannotBeMade", {Call::Open, EACCES, ".tmp-"}, true},
                    WriteFault{"DiskFullHalfWay", {Call::Write, ENOSPC, "", 100}, true},
                    WriteFault{"WriteErrorAtOnce", {Call::Write, EIO, "", 0}, true},
                    WriteFault{"FsyncFails", {Call::Fsync, EIO, ""}, true},
                    WriteFault{"CloseFails", {Call::Close, EIO, ""}, true},
                    WriteFault{"RenameFails", {Call::Rename, EROFS, "save.ini"}, true},
                    WriteFault{"FolderFsyncFails", {Call::FolderFsync, EIO, ""}, false}),
    CaseName{});

// A store that writes save.ini in place, instead of a temporary file renamed over it, tears
// the player's save when the disk fills: the old bytes must survive a write that fails
// half-way.
TEST(FileSaveStore, SaveWrittenInPlaceInsteadOfTempAndRenameIsCaught) {
    SaveFolderFixture dir;
    const std::string old = save_with_potatoes(123456789);
    SaveFolderFixture::put(dir.save(), old);
    Store s(dir);
    auto& store = s.open();
    store.flush();  // the start-up backup is written whole
    s.fs.fail({Call::Write, ENOSPC, "", old.size() / 2});
    store.write(save_with_potatoes(1));
    store.flush();
    EXPECT_EQ(SaveFolderFixture::bytes(dir.save()), old);
}

// Damaged saves: kept aside byte for byte, and the newest good backup loaded instead.
struct DamagedFile {
    const char* what;
    std::string text;
};

std::string damaged(const char* how) {
    std::string t = save_with_potatoes(777);
    std::string_view h = how;
    if (h == "CutEarly") return t.substr(0, 40);
    if (h == "CutInTheMiddle") return t.substr(0, t.size() / 2);
    if (h == "CutBeforeTheEnd") return t.substr(0, t.size() - 3);
    if (h == "BrokenHeader") return t.replace(t.find("[save]"), 6, "[s@ve]");
    if (h == "BinaryBytes") return t.replace(t.find("potato="), 3, std::string("\0\xff\x01", 3));
    return t;
}

class DamagedSave : public testing::TestWithParam<const char*> {};

TEST_P(DamagedSave, IsKeptAsideAndTheNewestBackupLoaded) {
    SaveFolderFixture dir;
    Store s(dir);
    {
        SaveFolderFixture::put(dir.save(), save_with_potatoes(10));
        s.open();  // start-up backup of 10
        s.store->write(save_with_potatoes(20));
        s.store->keep_restore_point("before-reset");  // a newer restore point holding 20
        s.store->flush();
        s.store.reset();
    }
    const std::string bad = damaged(GetParam());
    SaveFolderFixture::put(dir.save(), bad);
    auto& store = s.open();
    EXPECT_EQ(potatoes_in(store.read()), 20) << GetParam();
    EXPECT_EQ(s.notices(), std::vector<Kind>{Kind::Restored});
    auto aside = SaveFolderFixture::names(dir.folder(), "save.ini.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(SaveFolderFixture::bytes(dir.folder() / aside[0]), bad) << "kept byte for byte";
}

TEST_P(DamagedSave, WithNoBackupWhatCanBeReadIsLoadedAndTold) {
    SaveFolderFixture dir;
    const std::string bad = damaged(GetParam());
    SaveFolderFixture::put(dir.save(), bad);
    Store s(dir);
    auto& store = s.open();
    EXPECT_EQ(store.read(), bad);
    EXPECT_EQ(s.notices(), std::vector<Kind>{Kind::Damaged});
    EXPECT_EQ(SaveFolderFixture::names(dir.folder(), "save.ini.damaged-").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedSave,
                         testing::Values("CutEarly", "CutInTheMiddle", "CutBeforeTheEnd", "BrokenHeader",
                                         "BinaryBytes"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// Saves that cannot be read at all are never overwritten: without a backup the store
// refuses to open and touches nothing.
struct Unreadable {
    const char* name;
    std::function<void(SaveFolderFixture&, FaultyFileSystem&)> make;
};

void PrintTo(const Unreadable& u, std::ostream* os) {
    *os << u.name;
}

class UnreadableSave : public testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableSave, WithoutABackupIsRefusedAndLeftAlone) {
    SaveFolderFixture dir;
    Store s(dir);
    std::filesystem::create_directories(dir.folder());
    GetParam().make(dir, s.fs);
    auto before = std::filesystem::symlink_status(dir.save()).type();
    auto bytes = SaveFolderFixture::bytes(dir.save());
    try {
        s.open();
        FAIL() << GetParam().name << ": opened";
    } catch (const native::SaveFolderError& e) {
        EXPECT_NE(std::string(e.what()).find("save.ini"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << "one line";
    }
    EXPECT_EQ(std::filesystem::symlink_status(dir.save()).type(), before);
    EXPECT_EQ(SaveFolderFixture::bytes(dir.save()), bytes);
    EXPECT_TRUE(SaveFolderFixture::names(dir.folder(), "save.ini.damaged-").empty());
}

TEST_P(UnreadableSave, WithABackupIsMovedAsideAndTheBackupLoaded) {
    SaveFolderFixture dir;
    Store s(dir);
    SaveFolderFixture::put(dir.folder() / "backups" / "save-20261201-100000.ini", save_with_potatoes(55));
    GetParam().make(dir, s.fs);
    auto& store = s.open();
    EXPECT_EQ(potatoes_in(store.read()), 55) << GetParam().name;
    EXPECT_EQ(s.notices(), std::vector<Kind>{Kind::Restored});
    EXPECT_EQ(SaveFolderFixture::names(dir.folder(), "save.ini.damaged-").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableSave,
    testing::Values(
        Unreadable{"AFolder", [](auto& d, auto&) { std::filesystem::create_directories(d.save()); }},
        Unreadable{"AFifo", [](auto& d, auto&) { ASSERT_EQ(mkfifo(d.save().c_str(), 0644), 0); }},
        Unreadable{"LargerThan1MiB",
                   [](auto& d, auto&) {
                       SaveFolderFixture::put(d.save(), "[save]\n" + std::string(1 << 20, 'x') + "\n");
                   }},
        Unreadable{"Utf16", [](auto& d, auto&) { SaveFolderFixture::put(d.save(), "\xFF\xFE[\0s\0"); }},
        Unreadable{"OpenRefused",
                   [](auto& d, auto& fs) {
                       SaveFolderFixture::put(d.save(), save_with_potatoes(1));
                       fs.fail({Call::Open, EACCES, "save.ini"});
                   }},
        Unreadable{"ReadFailsHalfWay",
                   [](auto& d, auto& fs) {
                       SaveFolderFixture::put(d.save(), save_with_potatoes(1));
                       fs.fail({Call::Read, EIO, "save.ini", 50});
                   }}),
    CaseName{});

TEST(FileSaveStore, HandEditedSaveLoadsWithoutComplaint) {
    SaveFolderFixture dir;
    std::string text = save_with_potatoes(5);
    text.replace(text.find("potato=5\n"), 9, "potato = 5000\r\n; edited\r\n");
    SaveFolderFixture::put(dir.save(), text);
    Store s(dir);
    EXPECT_EQ(potatoes_in(s.open().read()), 5000);
    EXPECT_TRUE(s.notices().empty());
    EXPECT_TRUE(SaveFolderFixture::names(dir.folder(), "save.ini.damaged-").empty());
}

TEST(FileSaveStore, OneStorePerFolderAndLeftoversCleared) {
    SaveFolderFixture dir;
    SaveFolderFixture::put(dir.folder() / "save.ini.tmp-999-0", "left by a killed game");
    SaveFolderFixture::put(dir.folder() / "backups" / "save-20261201-100000.ini.tmp-999-3", "x");
    {
        native::FileSaveStore first(dir.folder());
        EXPECT_FALSE(std::filesystem::exists(dir.folder() / "save.ini.tmp-999-0"));
        EXPECT_FALSE(
            std::filesystem::exists(dir.folder() / "backups" / "save-20261201-100000.ini.tmp-999-3"));
        try {
            native::FileSaveStore second(dir.folder());
            FAIL() << "a second store opened the same folder";
        } catch (const native::SaveFolderError& e) {
            EXPECT_NE(std::string(e.what()).find("another game"), std::string::npos) << e.what();
        }
    }
    EXPECT_NO_THROW(native::FileSaveStore again(dir.folder())) << "the lock goes with its store";
}

TEST(FileSaveStore, BackupsAndRestorePointsRotateByKind) {
    SaveFolderFixture dir;
    SaveFolderFixture::put(dir.save(), save_with_potatoes(1));
    Store s(dir);
    for (int run = 0; run < 12; ++run) {
        auto& store = s.open();
        store.write(save_with_potatoes(run));
        store.keep_restore_point("before-reset");
        store.flush();
    }
    auto backups = dir.folder() / "backups";
    auto all = SaveFolderFixture::names(backups);
    auto resets = SaveFolderFixture::names(backups, "save-");
    std::erase_if(resets, [](const std::string& n) { return !n.ends_with("-before-reset.ini"); });
    EXPECT_EQ(resets.size(), 10u);
    EXPECT_EQ(all.size(), 20u) << "ten start-up backups and ten restore points";
    EXPECT_EQ(potatoes_in(SaveFolderFixture::bytes(backups / resets.back())), 11)
        << "a restore point keeps the newest save";
    EXPECT_EQ(potatoes_in(SaveFolderFixture::bytes(backups / all.front())), 1)
        << "start-up backups keep the save the game started from";
}

TEST(FileSaveStore, PlayMakesABackupEveryPeriod) {
    SaveFolderFixture dir;
    Store s(dir);
    auto& store = s.open(std::chrono::seconds(0));  // every save is a period later
    store.write(save_with_potatoes(8));
    store.flush();
    auto names = SaveFolderFixture::names(dir.folder() / "backups");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(potatoes_in(SaveFolderFixture::bytes(dir.folder() / "backups" / names[0])), 8);
}

TEST(FileSaveStore, LinkedSaveIsWrittenThroughToItsTarget) {
    SaveFolderFixture dir;
    auto target = dir.root() / "elsewhere" / "real.ini";
    SaveFolderFixture::put(target, save_with_potatoes(3));
    std::filesystem::create_directories(dir.folder());
    std::filesystem::create_symlink("../elsewhere/real.ini", dir.save());
    {
        native::FileSaveStore store(dir.folder());
        EXPECT_EQ(potatoes_in(store.read()), 3);
        store.write(save_with_potatoes(4));
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.save()));
    EXPECT_EQ(potatoes_in(SaveFolderFixture::bytes(target)), 4);
}

}  // namespace
