// The save folder on disk as the keeper's storage: failed writes at each call, files that
// cannot be read, copies on disk, links, modes and the lock. The keeper's own rules are tested
// over a storage in memory (tests/save/).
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
    double seconds = 0;  // the steady clock, for the backup period
    native::FileSaveStore& open(std::chrono::seconds backup_every = std::chrono::minutes(10)) {
        store.reset();
        store = std::make_unique<native::FileSaveStore>(
            dir.folder(),
            native::FileSaveStore::Options{&fs, dir.clock(), backup_every, [this] { return seconds; }});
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

// A damaged save with bytes no text holds is copied aside on disk byte for byte, and the backup
// written whole in its place.
TEST(FileSaveStore, ADamagedSaveIsCopiedAsideByteForByte) {
    SaveFolderFixture dir;
    SaveFolderFixture::put(dir.folder() / "backups" / "save-20261201-100000-000001.ini",
                           save_with_potatoes(20));
    std::string bad = save_with_potatoes(777);
    bad.replace(bad.find("potato="), 3, std::string("\0\xff\x01", 3));
    SaveFolderFixture::put(dir.save(), bad);
    Store s(dir);
    auto& store = s.open();
    EXPECT_EQ(potatoes_in(store.read()), 20);
    auto aside = SaveFolderFixture::names(dir.folder(), "save.ini.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(SaveFolderFixture::bytes(dir.folder() / aside[0]), bad);
    EXPECT_EQ(potatoes_in(SaveFolderFixture::bytes(dir.save())), 20);
}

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
    testing::Values(Unreadable{"AFolder",
                               [](auto& d, auto&) { std::filesystem::create_directories(d.save()); }},
                    Unreadable{"AFifo", [](auto& d, auto&) { ASSERT_EQ(mkfifo(d.save().c_str(), 0644), 0); }},
                    Unreadable{"LargerThan1MiB",
                               [](auto& d, auto&) {
                                   SaveFolderFixture::put(d.save(),
                                                          "[save]\n" + std::string(1 << 20, 'x') + "\n");
                               }},
                    Unreadable{"OpenRefused",
                               [](auto& d, auto& fs) {
                                   SaveFolderFixture::put(d.save(), save_with_potatoes(1));
                                   fs.fail({Call::Open, EACCES, "/save.ini", 0, true});
                               }},
                    Unreadable{"ReadFailsHalfWay",
                               [](auto& d, auto& fs) {
                                   SaveFolderFixture::put(d.save(), save_with_potatoes(1));
                                   fs.fail({Call::Read, EIO, "save.ini", 50});
                               }}),
    CaseName{});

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

// The sync folder is not filled yet, the drive not mounted: a save.ini that links to nothing
// is no first start, and nothing is written through it, backups or not.
TEST(FileSaveStore, ASaveLinkedToNothingIsRefusedAndNothingWrittenThroughIt) {
    SaveFolderFixture dir;
    SaveFolderFixture::put(dir.folder() / "backups" / "save-20261201-100000.ini", save_with_potatoes(3));
    std::filesystem::create_directories(dir.root() / "sync");
    std::filesystem::create_symlink(dir.root() / "sync" / "save.ini", dir.save());
    Store s(dir);
    try {
        s.open();
        FAIL() << "opened";
    } catch (const native::SaveFolderError& e) {
        EXPECT_NE(std::string(e.what()).find("save.ini is a link to"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(SaveFolderFixture::names(dir.root() / "sync").empty()) << "nothing written through the link";
    EXPECT_TRUE(std::filesystem::is_symlink(dir.save()));
    EXPECT_TRUE(SaveFolderFixture::names(dir.folder(), "save.ini.").empty());
}

// A private save stays private: its mode is kept, and its copies get it.
TEST(FileSaveStore, TheSaveKeepsItsFileMode) {
    SaveFolderFixture dir;
    SaveFolderFixture::put(dir.save(), save_with_potatoes(1));
    std::filesystem::permissions(dir.save(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const mode_t old_mask = ::umask(022);
    {
        Store s(dir);
        s.open().write(save_with_potatoes(2));
        s.store->flush();
    }
    ::umask(old_mask);
    auto mode = [](const std::filesystem::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode(dir.save()), 0600u);
    auto backups = SaveFolderFixture::names(dir.folder() / "backups");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(mode(dir.folder() / "backups" / backups[0]), 0600u);
}

// A kill while saving through a link leaves a temporary file beside the link's target; the
// next start removes it, and nothing else there.
TEST(FileSaveStore, LeftoversBesideALinkedSavesTargetAreCleared) {
    SaveFolderFixture dir;
    auto elsewhere = dir.root() / "elsewhere";
    SaveFolderFixture::put(elsewhere / "real.ini", save_with_potatoes(3));
    SaveFolderFixture::put(elsewhere / "real.ini.tmp-999-0", "left by a killed game");
    SaveFolderFixture::put(elsewhere / "notes.txt.tmp-1", "someone else's");
    std::filesystem::create_directories(dir.folder());
    std::filesystem::create_symlink(elsewhere / "real.ini", dir.save());
    native::FileSaveStore store(dir.folder());
    EXPECT_EQ(SaveFolderFixture::names(elsewhere), (std::vector<std::string>{"notes.txt.tmp-1", "real.ini"}));
}

// A backups folder the game may not list (one left owned by root) with save.ini missing stops
// the start with one line naming it; nothing is written, so the backups are still found later.
TEST(FileSaveStore, AnUnlistableBackupsFolderWithoutASaveStopsTheStart) {
    SaveFolderFixture dir;
    const auto backup = dir.folder() / "backups" / "save-20261201-100000-000001.ini";
    SaveFolderFixture::put(backup, save_with_potatoes(56));
    Store s(dir);
    s.fs.fail({Call::List, EACCES, "/backups", 0, true});
    try {
        s.open();
        FAIL() << "started on " << potatoes_in(s.store->read());
    } catch (const native::SaveFolderError& e) {
        EXPECT_NE(std::string(e.what()).find((dir.folder() / "backups").string() +
                                             " cannot be listed: Permission denied"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.save()));
    s.fs.heal();
    EXPECT_EQ(potatoes_in(s.open().read()), 56);
}

// A save the player made read-only stays as it is: each save is refused and said to be, and
// the game plays on.
TEST(FileSaveStore, AReadOnlySaveIsNotReplaced) {
    SaveFolderFixture dir;
    SaveFolderFixture::put(dir.save(), save_with_potatoes(10));
    ::chmod(dir.save().c_str(), 0444);
    Store s(dir);
    auto& store = s.open();
    EXPECT_EQ(potatoes_in(store.read()), 10);
    store.write(save_with_potatoes(20));
    store.flush();
    ASSERT_TRUE(store.failing());
    EXPECT_NE(store.last_save_failure()->find("read-only"), std::string::npos) << *store.last_save_failure();
    EXPECT_EQ(s.notices(), std::vector<Kind>{Kind::WriteFailed});
    EXPECT_EQ(potatoes_in(SaveFolderFixture::bytes(dir.save())), 10);
    struct stat st {};
    ASSERT_EQ(::stat(dir.save().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// A save folder that is a link to nothing (a drive not mounted) is said to be, not "File exists".
TEST(FileSaveStore, ASaveFolderLinkedToNothingIsNamed) {
    SaveFolderFixture dir;
    std::filesystem::create_symlink(dir.root() / "unmounted", dir.folder());
    try {
        native::FileSaveStore store(dir.folder());
        FAIL() << "opened a folder linked to nothing";
    } catch (const native::SaveFolderError& e) {
        EXPECT_NE(std::string(e.what()).find("is a link to " + (dir.root() / "unmounted").string() +
                                             ", which is not there"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.root() / "unmounted")) << "nothing made through the link";
}

// Two folders whose save.ini is one file cannot run at once, whether the file is a third
// folder's own save or a file of its own name.
TEST(FileSaveStore, TwoFoldersLinkedToOneSaveCannotRunAtOnce) {
    for (const char* target : {"other/save.ini", "elsewhere/game.ini"}) {
        SaveFolderFixture dir;
        const auto file = dir.root() / target;
        SaveFolderFixture::put(file, save_with_potatoes(3));
        const auto a = dir.root() / "a", b = dir.root() / "b";
        std::filesystem::create_directories(a);
        std::filesystem::create_directories(b);
        std::filesystem::create_symlink(file, a / "save.ini");
        std::filesystem::create_symlink(file, b / "save.ini");
        const auto other = file.filename() == "save.ini" ? file.parent_path() : b;
        native::FileSaveStore first(a);
        try {
            native::FileSaveStore second(other);
            FAIL() << target << ": a second game opened the same save";
        } catch (const native::SaveFolderError& e) {
            EXPECT_NE(std::string(e.what()).find("another game is using"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
