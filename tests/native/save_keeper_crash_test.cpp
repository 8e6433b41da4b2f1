// A game killed at any file-system call of a start, a save or an import leaves the old state
// or the new one: never a first start where there was progress. Each case is run once to count
// its calls, then once dying before each of them, and the next start is looked at.
#include <gtest/gtest.h>

#include <functional>

#include "case_name.h"
#include "crashing_file_system.h"
#include "native/file_save_store.h"
#include "native/save_transfer.h"
#include "save_folder_fixture.h"

namespace {

struct CrashCase {
    const char* name;
    std::function<void(SaveFolderFixture&)> folder;                    // as the game finds it
    std::function<void(SaveFolderFixture&, native::FileSystem&)> run;  // what is killed
    std::vector<double> allowed;                                       // potatoes: old state or new
};

void PrintTo(const CrashCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kBackup = "backups/save-20261201-100000.ini";  // an older version's name

void whole_save(SaveFolderFixture& d) {
    SaveFolderFixture::put(d.save(), save_with_potatoes(10));
}
void damaged_save_and_backup(SaveFolderFixture& d) {
    const std::string later = save_with_potatoes(30);
    SaveFolderFixture::put(d.save(), later.substr(0, later.size() / 2));
    SaveFolderFixture::put(d.folder() / kBackup, save_with_potatoes(10));
}
void unreadable_save_and_backup(SaveFolderFixture& d) {
    std::filesystem::create_directories(d.save() / "inside");
    SaveFolderFixture::put(d.folder() / kBackup, save_with_potatoes(10));
}
void backup_only(SaveFolderFixture& d) {
    SaveFolderFixture::put(d.folder() / kBackup, save_with_potatoes(10));
}

void start_and_save(SaveFolderFixture& d, native::FileSystem& fs) {
    native::FileSaveStore store(d.folder(), {&fs, d.clock(), std::chrono::minutes(10), {}});
    store.write(save_with_potatoes(20));
    store.flush();
}
void import_40(SaveFolderFixture& d, native::FileSystem& fs) {
    SaveFolderFixture::put(d.root() / "import.ini", save_with_potatoes(40));
    native::import_save(d.folder(), d.root() / "import.ini", fs, d.clock());
}

class CrashPoint : public testing::TestWithParam<CrashCase> {};

TEST_P(CrashPoint, LeavesTheOldStateOrTheNew) {
    const CrashCase& c = GetParam();
    long calls = 0;
    {
        SaveFolderFixture dir;
        c.folder(dir);
        CrashingFileSystem counting;
        c.run(dir, counting);
        calls = counting.calls();
    }
    ASSERT_GT(calls, 10) << "the clean run went through the seam";
    for (long k = 0; k <= calls; ++k) {
        SaveFolderFixture dir;
        c.folder(dir);
        {
            CrashingFileSystem dying(k);
            try {
                c.run(dir, dying);
            } catch (const native::SaveFolderError&) {
                // The game died: what it says on the way out does not matter.
            }
        }
        try {
            native::FileSaveStore next(dir.folder(), {nullptr, dir.clock(), std::chrono::minutes(10), {}});
            const std::string text = next.read();
            ASSERT_FALSE(text.empty()) << "killed before call " << k << " of " << calls << ": a first start";
            const double potatoes = potatoes_in(text);
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), potatoes), c.allowed.end())
                << "killed before call " << k << ": " << potatoes << " potatoes";
        } catch (const native::SaveFolderError& e) {
            FAIL() << "killed before call " << k << ", the next start refused: " << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CrashPoint,
    testing::Values(CrashCase{"StartFromAWholeSaveAndSave", whole_save, start_and_save, {10, 20}},
                    CrashCase{"StartOverADamagedSave", damaged_save_and_backup, start_and_save, {10, 20}},
                    CrashCase{
                        "StartOverAnUnreadableSave", unreadable_save_and_backup, start_and_save, {10, 20}},
                    CrashCase{"StartWithBackupsButNoSave", backup_only, start_and_save, {10, 20}},
                    CrashCase{"ImportOverAWholeSave", whole_save, import_40, {10, 40}},
                    CrashCase{"ImportOverADamagedSave", damaged_save_and_backup, import_40, {10, 40}},
                    CrashCase{"ImportOverAnUnreadableSave", unreadable_save_and_backup, import_40, {10, 40}}),
    CaseName{});

}  // namespace
