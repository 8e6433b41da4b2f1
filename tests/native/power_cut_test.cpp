// The power cut before each file-system call of a save, a backup, a restore, an import and an
// export, and the game started again from what the disk kept: never a torn or missing save,
// never less than the last change the game said was made, nor the copy it kept before it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "case_name.h"
#include "native/file_save_store.h"
#include "native/save_transfer.h"
#include "power_cut_file_system.h"
#include "save_folder_fixture.h"
#include "state/save_check.h"

namespace {

// What the run said it made: the potatoes of the save, and of the copy it kept of the one
// before (if it keeps one).
struct Made {
    double save;
    std::optional<double> kept;
};

// One run to cut at each call: folder sets the disk up, run makes the change through the given
// file system, and allowed is what the next start may load when the cut came before run could
// report its change.
struct PowerCase {
    const char* name;
    std::function<void(SaveFolderFixture&)> folder;
    std::function<std::optional<Made>(SaveFolderFixture&, native::FileSystem&)> run;  // nullopt: not done
    std::vector<double> allowed;  // potatoes of the save after the cut
    bool exports = false;         // the change is export.ini beside the folder
};
// gtest finds this by argument type and prints the case's name in messages in place of the raw
// bytes of the struct.
void PrintTo(const PowerCase& c, std::ostream* os) {
    *os << c.name;
}

// Dated before the fixture clock's 2026-12-22, so copies made during a run get later names than
// this one.
const std::string kBackup = "backups/save-20261201-100000-000001.ini";

void nothing(SaveFolderFixture&) {}
void whole_save(SaveFolderFixture& d) {
    SaveFolderFixture::put(d.save(), save_with_potatoes(10));
}
// Half a save of 30 beside a whole backup of 10. As 30 is in no allowed list, a start that took
// potatoes from the torn half would show up.
void damaged_save(SaveFolderFixture& d) {
    const std::string later = save_with_potatoes(30);
    SaveFolderFixture::put(d.save(), later.substr(0, later.size() / 2));
    SaveFolderFixture::put(d.folder() / kBackup, save_with_potatoes(10));
}
void save_and_backup(SaveFolderFixture& d) {
    SaveFolderFixture::put(d.save(), save_with_potatoes(20));
    SaveFolderFixture::put(d.folder() / kBackup, save_with_potatoes(10));
}

// The change counts as made once flush has returned and the store does not report failing; write
// alone gives no result here. Made names no kept copy, so judge looks for none after a plain save.
std::optional<Made> save_20(SaveFolderFixture& d, native::FileSystem& fs, std::chrono::seconds backup_every) {
    native::FileSaveStore store(d.folder(), {&fs, d.clock(), backup_every, [] { return 1.0; }});
    store.write(save_with_potatoes(20));
    store.flush();
    if (store.failing()) return std::nullopt;
    return Made{20, {}};
}
// Needs the folder of save_and_backup: the backup's 10 becomes the save, and the 20 it replaces
// must then be found among the backups.
std::optional<Made> restore_10(SaveFolderFixture& d, native::FileSystem& fs) {
    native::FileSaveStore store(d.folder(), {&fs, d.clock(), std::chrono::minutes(10), {}});
    std::string why;
    if (!store.restore_copy(kBackup, why)) return std::nullopt;
    return Made{10, 20};
}
// A failed import throws, so reaching the return means it was done: 40 in the save, and the 10 of
// whole_save kept.
std::optional<Made> import_40(SaveFolderFixture& d, native::FileSystem& fs) {
    native::import_save_text(d.folder(), save_with_potatoes(40), "import.ini", fs, d.clock());
    return Made{40, 10};
}
// The save itself stays at 10; judge compares the exported file with the same number.
std::optional<Made> export_10(SaveFolderFixture& d, native::FileSystem& fs) {
    native::export_save(d.folder(), d.root() / "export.ini", fs);
    return Made{10, {}};
}

// Looks through the backups by content, since the name of the new copy depends on the clock. A
// missing folder lists no names and gives false.
bool kept_somewhere(SaveFolderFixture& d, double potatoes) {
    for (const std::string& name : SaveFolderFixture::names(d.folder() / "backups")) {
        if (potatoes_in(SaveFolderFixture::bytes(d.folder() / "backups" / name)) == potatoes) return true;
    }
    return false;
}

// Why what the disk kept is wrong, or "".
std::string judge(const PowerCase& c, SaveFolderFixture& d, const std::string& save_before,
                  const std::optional<Made>& made) {
    const std::string save = SaveFolderFixture::bytes(d.save());
    // No save is right in one case: there was none before and the run had not reported its change.
    if (save.empty() && !(save_before.empty() && !made)) return "save.ini is missing or empty";
    // A save with the same bytes as before passes even if torn, because damaged_save starts from a
    // torn one and an early cut leaves it untouched.
    if (!save.empty() && save != save_before && !state::check_save(save).whole()) return "save.ini is torn";
    if (made && c.exports) {
        const std::string out = SaveFolderFixture::bytes(d.root() / "export.ini");
        if (!state::check_save(out).whole() || potatoes_in(out) != made->save)
            return "the export is not whole";
    }
    if (made && made->kept && !kept_somewhere(d, *made->kept))
        return "the copy kept before the change is gone";
    // The bytes may be whole and the game still not start from them, so a new store is opened on
    // the folder, without the cutting file system.
    try {
        native::FileSaveStore next(d.folder(), {nullptr, d.clock(), std::chrono::minutes(10), {}});
        const std::string text = next.read();
        if (text.empty()) return save_before.empty() && !made ? "" : "the next start is a first start";
        const double potatoes = potatoes_in(text);
        // Once the change was reported, the old state is no longer good enough: after a finished
        // import, 10 fails here although allowed holds 10 and 40.
        if (made && potatoes != made->save) return "the next start has " + std::to_string(potatoes);
        if (std::find(c.allowed.begin(), c.allowed.end(), potatoes) == c.allowed.end())
            return "the next start has " + std::to_string(potatoes);
    } catch (const save::SaveError& e) {
        return std::string("the next start refused: ") + e.what();
    }
    return {};
}

class PowerCut : public testing::TestWithParam<PowerCase> {};

TEST_P(PowerCut, TheDiskKeepsTheLastChangeMadeAndNothingTorn) {
    const PowerCase& c = GetParam();
    // The run without a cut tells how many calls there are to cut at. It has its own folder,
    // removed at the end of the block.
    long calls = 0;
    {
        SaveFolderFixture dir;
        c.folder(dir);
        PowerCutFileSystem clean(dir.root());
        ASSERT_TRUE(c.run(dir, clean)) << "the run does its job without a cut";
        calls = clean.calls();
    }
    // A run that bypassed the given file system would count few calls, and the loop below would
    // prove little.
    ASSERT_GT(calls, 10);
    int wrong = 0;
    // The upper bound is included: with 40 calls, k goes from 0 to 40, and the last round lets the
    // run finish before the power goes.
    for (long k = 0; k <= calls; ++k) {
        SaveFolderFixture dir;
        c.folder(dir);
        const std::string save_before = SaveFolderFixture::bytes(dir.save());
        // Stays empty when the run throws, so judge then accepts the old state as well as the new.
        std::optional<Made> made;
        {
            PowerCutFileSystem fs(dir.root(), k);
            try {
                made = c.run(dir, fs);
            } catch (const save::SaveError&) {
                // The power went during the run: what it said on the way does not matter.
            }
            // Cuts the power for a run that ended before its own cut came, so that judge sees what
            // the disk kept and not what was merely written.
            fs.cut();
        }
        if (std::string why = judge(c, dir, save_before, made); !why.empty()) {
            // Does not stop the loop, so one test run lists every call at which a cut does harm.
            ADD_FAILURE() << "cut before call " << k << " of " << calls << ": " << why;
            ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, PowerCut,
                         testing::Values(PowerCase{"FirstStartAndSave",
                                                   nothing,
                                                   [](SaveFolderFixture& d, native::FileSystem& fs) {
                                                       return save_20(d, fs, std::chrono::minutes(10));
                                                   },
                                                   {20}},
                                         PowerCase{"SaveOverAWholeSave",
                                                   whole_save,
                                                   [](SaveFolderFixture& d, native::FileSystem& fs) {
                                                       return save_20(d, fs, std::chrono::minutes(10));
                                                   },
                                                   {10, 20}},
                                         PowerCase{"SaveAndBackUp",
                                                   whole_save,
                                                   [](SaveFolderFixture& d, native::FileSystem& fs) {
                                                       // A backup period of zero, against ten minutes in
                                                       // the other saves, so that the cuts also fall among
                                                       // the calls of a backup.
                                                       return save_20(d, fs, std::chrono::seconds(0));
                                                   },
                                                   {10, 20}},
                                         PowerCase{"StartOverADamagedSave",
                                                   damaged_save,
                                                   [](SaveFolderFixture& d, native::FileSystem& fs) {
                                                       return save_20(d, fs, std::chrono::minutes(10));
                                                   },
                                                   {10, 20}},
                                         PowerCase{"RestoreABackup", save_and_backup, restore_10, {10, 20}},
                                         PowerCase{"ImportOverAWholeSave", whole_save, import_40, {10, 40}},
                                         PowerCase{"ExportAWholeSave", whole_save, export_10, {10}, true}),
                         CaseName{});

}  // namespace
