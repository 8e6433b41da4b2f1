// Export and import of a save while no game runs on the folder.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "native/file_save_store.h"
#include "native/save_transfer.h"
#include "save_folder_fixture.h"

namespace {

TEST(SaveTransfer, ExportThenImportRoundTrip) {
    SaveFolderFixture dir;
    const std::string save = save_with_potatoes(4242);
    SaveFolderFixture::put(dir.save(), save);
    native::export_save(dir.folder(), dir.root() / "copy.ini");
    EXPECT_EQ(SaveFolderFixture::bytes(dir.root() / "copy.ini"), save);

    SaveFolderFixture::put(dir.save(), save_with_potatoes(1));  // played on, then regretted
    // The import takes its time stamp for the restore point from the clock it is handed, which
    // keeps the test off the real time.
    native::import_save(dir.folder(), dir.root() / "copy.ini", native::real_file_system(), dir.clock());
    EXPECT_EQ(SaveFolderFixture::bytes(dir.save()), save);
    auto kept = SaveFolderFixture::names(dir.folder() / "backups");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].ends_with("-before-import.ini")) << kept[0];
    // The restore point must hold the save as it was just before the import, with 1 potato, and
    // not the 4242 that replaced it.
    EXPECT_EQ(potatoes_in(SaveFolderFixture::bytes(dir.folder() / "backups" / kept[0])), 1);
}

TEST(SaveTransfer, DamagedOrUnreadableFilesAreRefusedAndNothingChanges) {
    SaveFolderFixture dir;
    const std::string save = save_with_potatoes(9);
    SaveFolderFixture::put(dir.save(), save);
    // Half a save is still readable text, so it is refused for its content, while the folder and
    // the missing file fail before there is any content to judge.
    std::string cut = save.substr(0, save.size() / 2);
    SaveFolderFixture::put(dir.root() / "cut.ini", cut);
    std::filesystem::create_directory(dir.root() / "folder.ini");
    for (const char* name : {"cut.ini", "folder.ini", "missing.ini"}) {
        EXPECT_THROW(native::import_save(dir.folder(), dir.root() / name), native::SaveFolderError) << name;
        EXPECT_EQ(SaveFolderFixture::bytes(dir.save()), save) << name;
        // No restore point may be made for an import that is refused, so the incoming file has to
        // be checked before anything in the save folder is touched.
        EXPECT_FALSE(std::filesystem::exists(dir.folder() / "backups")) << name;
    }
    // A damaged save is not exported as if it were good.
    SaveFolderFixture::put(dir.save(), cut);
    EXPECT_THROW(native::export_save(dir.folder(), dir.root() / "out.ini"), native::SaveFolderError);
    // The refusal must come before the destination is created, or an empty or partial file would
    // be left under the name the player chose.
    EXPECT_FALSE(std::filesystem::exists(dir.root() / "out.ini"));
}

TEST(SaveTransfer, RefusedWhileAGameRunsOnTheFolder) {
    SaveFolderFixture dir;
    SaveFolderFixture::put(dir.save(), save_with_potatoes(9));
    SaveFolderFixture::put(dir.root() / "other.ini", save_with_potatoes(1));
    // The store holds the folder for as long as it lives, here to the end of the test. Both saves
    // are whole, so its presence is the only ground for the two refusals below.
    native::FileSaveStore running(dir.folder());
    EXPECT_THROW(native::import_save(dir.folder(), dir.root() / "other.ini"), native::SaveFolderError);
    EXPECT_THROW(native::export_save(dir.folder(), dir.root() / "out.ini"), native::SaveFolderError);
    EXPECT_EQ(potatoes_in(SaveFolderFixture::bytes(dir.save())), 9);
}

}  // namespace

namespace {

// Other kinds of kept copies may lie in the same folder, so the list is narrowed by suffix.
// names() sorts and erase_if keeps that order, so index 0 is the first by name.
std::vector<std::string> before_import(const SaveFolderFixture& dir) {
    auto names = SaveFolderFixture::names(dir.folder() / "backups");
    std::erase_if(names, [](const std::string& n) { return !n.ends_with("-before-import.ini"); });
    return names;
}

// Both runs say the save before them is kept: both restore points are there, though their
// names carry the same second.
TEST(SaveTransfer, TwoImportsWithinOneSecondKeepTwoRestorePoints) {
    SaveFolderFixture dir;
    SaveFolderFixture::put(dir.save(), save_with_potatoes(1));
    SaveFolderFixture::put(dir.root() / "a.ini", save_with_potatoes(2));
    SaveFolderFixture::put(dir.root() / "b.ini", save_with_potatoes(3));
    // Unlike dir.clock(), this one stands still: both imports get the same stamp, and their names
    // have to differ in some other part.
    auto same_second = [] { return engine::LocalTime{2026, 12, 22, 12, 0, 0}; };
    native::import_save(dir.folder(), dir.root() / "a.ini", native::real_file_system(), same_second);
    native::import_save(dir.folder(), dir.root() / "b.ini", native::real_file_system(), same_second);
    auto kept = before_import(dir);
    ASSERT_EQ(kept.size(), 2u);
    // The first import replaces 1 with 2 and the second replaces 2 with 3, so the restore points
    // hold 1 and 2. Their names must also sort in the order they were made, even within one
    // second.
    EXPECT_EQ(potatoes_in(SaveFolderFixture::bytes(dir.folder() / "backups" / kept[0])), 1);
    EXPECT_EQ(potatoes_in(SaveFolderFixture::bytes(dir.folder() / "backups" / kept[1])), 2);
    EXPECT_EQ(potatoes_in(SaveFolderFixture::bytes(dir.save())), 3);
}

// A save that cannot be read is never overwritten by an import: it is moved aside first.
TEST(SaveTransfer, ImportOverAnUnreadableSaveMovesItAside) {
    SaveFolderFixture dir;
    // A folder in place of save.ini cannot be read as a file by any user, while removed
    // permissions would not stop a test that runs as root.
    std::filesystem::create_directories(dir.save() / "inside");
    SaveFolderFixture::put(dir.root() / "a.ini", save_with_potatoes(2));
    native::import_save(dir.folder(), dir.root() / "a.ini");
    EXPECT_EQ(potatoes_in(SaveFolderFixture::bytes(dir.save())), 2);
    auto aside = SaveFolderFixture::names(dir.folder(), "save.ini.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    // The entry inside shows that the old folder itself was moved, not deleted and replaced by an
    // empty one.
    EXPECT_TRUE(std::filesystem::exists(dir.folder() / aside[0] / "inside"));
}

// An export lands in a regular file or a new name; a FIFO or a device is left as it is.
TEST(SaveTransfer, ExportWritesOnlyToARegularFileOrANewName) {
    SaveFolderFixture dir;
    const std::string save = save_with_potatoes(5);
    SaveFolderFixture::put(dir.save(), save);
    ASSERT_EQ(mkfifo((dir.root() / "fifo").c_str(), 0644), 0);
    std::filesystem::create_directories(dir.root() / "folder");
    SaveFolderFixture::put(dir.root() / "old.ini", "an older export");
    // A socket stands for every other kind of file: a test never writes near a real device,
    // even when the code it tests is broken.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (dir.root() / "socket").c_str());
    // Binding is what creates the socket's entry in the folder; without it there would be nothing
    // at that path and the export would count it as a new name.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    struct Case {
        std::filesystem::path to;
        const char* refusal;  // nullptr: written
    } cases[] = {
        {dir.root() / "fifo", "a FIFO, not a regular file"},
        {dir.root() / "socket", "a socket, not a regular file"},
        {dir.root() / "folder", "a folder, not a regular file"},
        {dir.root() / "old.ini", nullptr},
        {dir.root() / "new.ini", nullptr},
    };
    for (const Case& c : cases) {
        if (c.refusal) {
            try {
                native::export_save(dir.folder(), c.to);
                // Reached only when the export returned without throwing, which for these targets
                // is the failure.
                ADD_FAILURE() << c.to << ": exported";
            } catch (const native::SaveFolderError& e) {
                EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
                EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << "one line";
            }
        } else {
            native::export_save(dir.folder(), c.to);
            // The bytes must match exactly, so nothing of the older export may remain in old.ini.
            EXPECT_EQ(SaveFolderFixture::bytes(c.to), save) << c.to;
        }
    }
    ::close(sock);
    // Still being a FIFO shows that the export did not rename a finished file over it, which would
    // succeed without ever opening it.
    EXPECT_EQ(std::filesystem::status(dir.root() / "fifo").type(), std::filesystem::file_type::fifo);
    // The prefix also catches any name that begins with "fifo", such as a temporary file named
    // after its target.
    EXPECT_EQ(SaveFolderFixture::names(dir.root(), "fifo"), std::vector<std::string>{"fifo"})
        << "no temporary file left beside it";
}

// An export killed half way leaves its temporary file; the next export to that file sweeps it,
// but no file of a game still running, nor one the game did not name.
TEST(SaveTransfer, TheNextExportSweepsTheTemporaryFileOfAKilledOne) {
    SaveFolderFixture dir;
    SaveFolderFixture::put(dir.save(), save_with_potatoes(6));
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    waitpid(dead, nullptr, 0);
    const auto out = dir.root() / "out.ini";
    const std::string killed = "out.ini.tmp-" + std::to_string(dead) + "-0";
    const std::string running = "out.ini.tmp-" + std::to_string(getppid()) + "-0";
    for (const std::string& name :
         {killed, running, std::string("out.ini.tmp-mine"), std::string("other.ini.tmp-1-0")})
        SaveFolderFixture::put(dir.root() / name, "part of a save");
    native::export_save(dir.folder(), out);
    EXPECT_EQ(potatoes_in(SaveFolderFixture::bytes(out)), 6);
    EXPECT_FALSE(std::filesystem::exists(dir.root() / killed));
    for (const std::string& name :
         {running, std::string("out.ini.tmp-mine"), std::string("other.ini.tmp-1-0")})
        EXPECT_TRUE(std::filesystem::exists(dir.root() / name)) << name;
}

}  // namespace
