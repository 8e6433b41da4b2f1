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

// The keeper of a save folder while no game runs on it.
save::SaveKeeper::Options transfer_options(save::SaveKeeper::LocalClock now = {}) {
    save::SaveKeeper::Options transfer;
    transfer.now = std::move(now);
    transfer.start = save::SaveKeeper::Start::Transfer;
    return transfer;
}

std::string checked_save(SaveFolder& save_folder) {
    FolderStorage storage(save_folder);
    save::SaveKeeper keeper(storage, transfer_options());
    return keeper.checked_save();
}

}  // namespace

void export_save(const std::filesystem::path& folder, const std::filesystem::path& file, FileSystem& fs) {
    SaveFolder save_folder(folder, fs);
    std::string text = checked_save(save_folder);
    if (std::string error = save_folder.write_export(file, text); !error.empty()) {
        throw SaveFolderError("cannot export the save: " + error);
    }
}

std::string exported_save_text(const std::filesystem::path& folder, FileSystem& fs) {
    SaveFolder save_folder(folder, fs);
    return checked_save(save_folder);
}

void import_save(const std::filesystem::path& folder, const std::filesystem::path& file, FileSystem& fs,
                 save::SaveKeeper::LocalClock now) {
    import_save_text(folder, checked_file(fs, file), file.string(), fs, std::move(now));
}

void import_save_text(const std::filesystem::path& folder, const std::string& text, const std::string& source,
                      FileSystem& fs, save::SaveKeeper::LocalClock now) {
    SaveFolder save_folder(folder, fs);
    FolderStorage storage(save_folder);
    save::SaveKeeper keeper(storage, transfer_options(std::move(now)));
    if (std::string why; !keeper.import_save(text, why)) {
        throw SaveFolderError("cannot import " + source + ": " + why);
    }
}

}  // namespace native
