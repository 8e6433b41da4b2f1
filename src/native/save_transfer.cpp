/*
 * Moves a save between the folder and a file elsewhere, with the keeper doing the checks and the
 * installing. Each call builds the chain of folder, storage and keeper as locals; they are
 * destroyed in reverse order, so the folder's lock is held until the keeper is gone.
 */
#include "native/save_transfer.h"

#include "native/folder_storage.h"
#include "native/outside_file.h"
#include "state/save_check.h"

namespace native {

namespace {

// The text of a whole save in `file`, or the reason it is refused.
std::string checked_file(FileSystem& fs, const std::filesystem::path& file) {
    OutsideFile f = read_outside_file(fs, file, state::kSaveSizeCap);
    if (!f.ok()) throw SaveFolderError("cannot read " + file.string() + ": " + f.reason);
    state::SaveCheck check = state::check_save(f.text);
    if (!check.whole()) throw SaveFolderError(file.string() + " is not a whole save: " + check.reason);
    return std::move(f.text);
}

}  // namespace

void export_save(const std::filesystem::path& folder, const std::filesystem::path& file, FileSystem& fs) {
    SaveFolder save_folder(folder, fs);
    FolderStorage storage(save_folder);
    save::SaveKeeper::Options transfer;
    // A Transfer start only reads save.ini; a Game start could load a backup and write it over a
    // damaged save.
    transfer.start = save::SaveKeeper::Start::Transfer;
    save::SaveKeeper keeper(storage, transfer);
    std::string text = keeper.checked_save();
    if (std::string error = save_folder.write_export(file, text); !error.empty()) {
        throw SaveFolderError("cannot export the save: " + error);
    }
}

void import_save(const std::filesystem::path& folder, const std::filesystem::path& file, FileSystem& fs,
                 save::SaveKeeper::LocalClock now) {
    // Checked before SaveFolder is built, so a refused file neither creates the folder nor takes
    // its lock.
    std::string text = checked_file(fs, file);
    SaveFolder save_folder(folder, fs);
    FolderStorage storage(save_folder);
    save::SaveKeeper::Options transfer;
    transfer.now = std::move(now);
    transfer.start = save::SaveKeeper::Start::Transfer;
    save::SaveKeeper keeper(storage, transfer);
    if (std::string why; !keeper.import_save(text, why)) {
        throw SaveFolderError("cannot import " + file.string() + ": " + why);
    }
}

}  // namespace native
