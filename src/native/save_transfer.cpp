#include "native/save_transfer.h"

#include "native/outside_file.h"
#include "state/save_check.h"

namespace native {

namespace {

SaveFolder::LocalClock local_clock(SaveFolder::LocalClock given) {
    if (given) return given;
    return [] { return engine::SystemClock().now(); };
}

// The text of a whole save in `file`, or the reason it is refused.
std::string checked_save(FileSystem& fs, const std::filesystem::path& file) {
    OutsideFile f = read_outside_file(fs, file, state::kSaveSizeCap);
    if (!f.ok()) throw SaveFolderError("cannot read " + file.string() + ": " + f.reason);
    state::SaveCheck check = state::check_save(f.text);
    if (!check.whole()) throw SaveFolderError(file.string() + " is not a whole save: " + check.reason);
    return std::move(f.text);
}

}  // namespace

void export_save(const std::filesystem::path& folder, const std::filesystem::path& file, FileSystem& fs,
                 SaveFolder::LocalClock now) {
    SaveFolder save_folder(folder, fs, local_clock(std::move(now)));
    std::string text = checked_save(fs, save_folder.save_file());
    if (std::string error = save_folder.write_whole(fs.write_target(file), text); !error.empty()) {
        throw SaveFolderError("cannot export the save: " + error);
    }
}

void import_save(const std::filesystem::path& folder, const std::filesystem::path& file, FileSystem& fs,
                 SaveFolder::LocalClock now) {
    std::string text = checked_save(fs, file);
    SaveFolder save_folder(folder, fs, local_clock(std::move(now)));
    OutsideFile current = save_folder.read_save();
    if (current.ok()) {
        if (std::string error = save_folder.write_backup("before-import", current.text); !error.empty()) {
            throw SaveFolderError("cannot keep the current save before the import: " + error);
        }
    } else if (current.status != OutsideFile::Status::Missing) {
        // Not readable as a file: kept aside, never overwritten.
        std::string error;
        save_folder.move_aside(error);
        if (!error.empty()) throw SaveFolderError("cannot keep the current save before the import: " + error);
    }
    if (std::string error = save_folder.write_save(text); !error.empty()) {
        throw SaveFolderError("cannot install the imported save: " + error);
    }
}

}  // namespace native
