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

// Keeps the folder's current save as a restore point, then puts `text` in its place.
void install(const std::filesystem::path& folder, const std::string& text, FileSystem& fs,
             SaveFolder::LocalClock now) {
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
    install(folder, checked_save(fs, file), fs, std::move(now));
}

std::string exported_save_text(const std::filesystem::path& folder, FileSystem& fs,
                               SaveFolder::LocalClock now) {
    SaveFolder save_folder(folder, fs, local_clock(std::move(now)));
    return checked_save(fs, save_folder.save_file());
}

void import_save_text(const std::filesystem::path& folder, const std::string& text, const std::string& source,
                      FileSystem& fs, SaveFolder::LocalClock now) {
    if (text.size() > state::kSaveSizeCap) throw SaveFolderError(source + " is not a whole save: too large");
    state::SaveCheck check = state::check_save(text);
    if (!check.whole()) throw SaveFolderError(source + " is not a whole save: " + check.reason);
    install(folder, text, fs, std::move(now));
}

}  // namespace native
