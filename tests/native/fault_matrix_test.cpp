// One error (EIO, ENOSPC, EACCES) at each file-system call of a start, an import or an export,
// once: the game may refuse, or say a save failed, but it never loses progress there was a
// whole copy of, never starts afresh beside kept copies, and never calls a failure a success.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "case_name.h"
#include "counted_file_system.h"
#include "native/file_save_store.h"
#include "native/save_transfer.h"
#include "save_folder_fixture.h"
#include "state/save_check.h"

namespace {

class FailingOnce final : public CountedFileSystem {
public:
    FailingOnce(long at, int error) : at_(at), error_(error) {}

protected:
    int rule(long call) override { return call == at_ ? -error_ : 0; }

private:
    const long at_;
    const int error_;
};

// What a run says happened: nothing (it refused), or the potatoes it started from and whether
// it said the newest change was made.
struct Said {
    std::optional<double> started_from;
    bool done = false;
};

struct Scenario {
    const char* name;
    std::function<void(SaveFolderFixture&)> folder;
    std::function<Said(SaveFolderFixture&, native::FileSystem&)> run;
    double before, after;  // potatoes of the whole copy there, and of the change the run makes
};
void PrintTo(const Scenario& c, std::ostream* os) {
    *os << c.name;
}

const std::string kBackup = "backups/save-20261201-100000-000001.ini";

void backup_of_10(SaveFolderFixture& d) {
    SaveFolderFixture::put(d.folder() / kBackup, save_with_potatoes(10));
}
void whole_save(SaveFolderFixture& d) {
    SaveFolderFixture::put(d.save(), save_with_potatoes(10));
}
void damaged_save(SaveFolderFixture& d) {
    const std::string later = save_with_potatoes(30);
    SaveFolderFixture::put(d.save(), later.substr(0, later.size() / 2));
    backup_of_10(d);
}
void unreadable_save(SaveFolderFixture& d) {
    std::filesystem::create_directories(d.save() / "inside");
    backup_of_10(d);
}

void nothing(SaveFolderFixture&) {}
void save_and_backup(SaveFolderFixture& d) {
    SaveFolderFixture::put(d.save(), save_with_potatoes(20));
    backup_of_10(d);
}

Said start_and_save(SaveFolderFixture& d, native::FileSystem& fs) {
    native::FileSaveStore store(d.folder(), {&fs, d.clock(), std::chrono::minutes(10), [] { return 0.0; }});
    Said said;
    const std::string text = store.read();
    said.started_from = text.empty() ? -1 : potatoes_in(text);
    store.write(save_with_potatoes(20));
    store.flush();
    said.done = !store.failing();
    return said;
}
Said restore_10(SaveFolderFixture& d, native::FileSystem& fs) {
    native::FileSaveStore store(d.folder(), {&fs, d.clock(), std::chrono::minutes(10), [] { return 0.0; }});
    Said said{potatoes_in(store.read()), false};
    std::string why;
    said.done = store.restore_copy(kBackup, why);
    return said;
}
Said import_40(SaveFolderFixture& d, native::FileSystem& fs) {
    native::import_save(d.folder(), d.root() / "import.ini", fs, d.clock());
    return {10, true};
}
Said export_10(SaveFolderFixture& d, native::FileSystem& fs) {
    native::export_save(d.folder(), d.root() / "export.ini", fs);
    return {10, true};
}

// The next start, on the machine's own file system: the potatoes it starts from.
double next_start(SaveFolderFixture& d) {
    native::FileSaveStore next(d.folder(), {nullptr, d.clock(), std::chrono::minutes(10), {}});
    const std::string text = next.read();
    return text.empty() ? -1 : potatoes_in(text);
}

// Why the outcome is wrong, or "" when it is not.
std::string judge(const Scenario& c, SaveFolderFixture& d, const std::optional<Said>& said) {
    if (said && said->started_from != c.before)
        return "started from " + std::to_string(*said->started_from) + " potatoes";
    double now = 0;
    try {
        now = next_start(d);
    } catch (const save::SaveError& e) {
        return std::string("the next start refused: ") + e.what();
    }
    const bool exporting = c.after == c.before;
    if (exporting) {
        const std::string out = SaveFolderFixture::bytes(d.root() / "export.ini");
        const bool whole = !out.empty() && state::check_save(out).whole() && potatoes_in(out) == c.before;
        if (said && !whole) return "an export called done left no whole copy";
        if (!out.empty() && !whole) return "an export left a torn copy";
        return now == c.before ? "" : "the export changed the save";
    }
    if (said && said->done && now != c.after)
        return "said done, yet the next start has " + std::to_string(now);
    if (now != c.before && now != c.after) return "the next start has " + std::to_string(now);
    return {};
}

class FaultMatrix : public testing::TestWithParam<Scenario> {};

TEST_P(FaultMatrix, OneFailingCallLosesNothing) {
    const Scenario& c = GetParam();
    long calls = 0;
    {
        SaveFolderFixture dir;
        c.folder(dir);
        SaveFolderFixture::put(dir.root() / "import.ini", save_with_potatoes(40));
        FailingOnce clean(-1, 0);
        c.run(dir, clean);
        calls = clean.calls();
    }
    ASSERT_GT(calls, 10) << "the clean run went through the seam";
    int wrong = 0;
    for (const int error : {EIO, ENOSPC, EACCES}) {
        for (long k = 0; k < calls; ++k) {
            SaveFolderFixture dir;
            c.folder(dir);
            SaveFolderFixture::put(dir.root() / "import.ini", save_with_potatoes(40));
            std::optional<Said> said;
            {
                FailingOnce fs(k, error);
                try {
                    said = c.run(dir, fs);
                } catch (const save::SaveError&) {
                    // Refused: the message is the refusal's own test; here only what it left counts.
                }
            }
            if (std::string why = judge(c, dir, said); !why.empty()) {
                ADD_FAILURE() << native::error_text(-error) << " at call " << k << " of " << calls << ": "
                              << why;
                ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FaultMatrix,
    testing::Values(Scenario{"FirstStart", nothing, start_and_save, -1, 20},
                    Scenario{"StartFromAWholeSave", whole_save, start_and_save, 10, 20},
                    Scenario{"StartWithOnlyBackups", backup_of_10, start_and_save, 10, 20},
                    Scenario{"StartOverADamagedSave", damaged_save, start_and_save, 10, 20},
                    Scenario{"StartOverAnUnreadableSave", unreadable_save, start_and_save, 10, 20},
                    Scenario{"ImportOverAWholeSave", whole_save, import_40, 10, 40},
                    Scenario{"ImportOverADamagedSave", damaged_save, import_40, 10, 40},
                    Scenario{"ImportOverAnUnreadableSave", unreadable_save, import_40, 10, 40},
                    Scenario{"RestoreABackup", save_and_backup, restore_10, 20, 10},
                    Scenario{"ExportAWholeSave", whole_save, export_10, 10, 10}),
    CaseName{});

}  // namespace
