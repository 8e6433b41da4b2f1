#pragma once
// Copying a save out of the save folder and into it, while no game runs on the folder.
// Both take the folder's lock; both throw SaveFolderError with the message for the player
// and change nothing when they cannot do their job.
#include <filesystem>
#include <string>

#include "native/file_system.h"
#include "native/save_folder.h"
#include "save/save_keeper.h"

namespace native {

// Writes a copy of the folder's save.ini to `file` (a regular file or a new name), after
// checking that it is whole.
void export_save(const std::filesystem::path& folder, const std::filesystem::path& file,
                 FileSystem& fs = real_file_system());

// Checks `file`, then has the keeper install it (the save there kept as a "before-import"
// restore point first). `now` labels the restore point.
void import_save(const std::filesystem::path& folder, const std::filesystem::path& file,
                 FileSystem& fs = real_file_system(), save::SaveKeeper::LocalClock now = {});

// The text of the folder's save.ini, after checking that it is whole (for --export-code).
[[nodiscard]] std::string exported_save_text(const std::filesystem::path& folder,
                                             FileSystem& fs = real_file_system());

// As import_save, for a save's text from elsewhere (`source` names it in messages): the
// keeper's same checks and the same restore point.
void import_save_text(const std::filesystem::path& folder, const std::string& text, const std::string& source,
                      FileSystem& fs = real_file_system(), save::SaveKeeper::LocalClock now = {});

}  // namespace native
