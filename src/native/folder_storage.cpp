#include "native/folder_storage.h"

#include <sys/stat.h>

#include "native/outside_file.h"
#include "state/save_check.h"

namespace native {

save::Stored FolderStorage::read(const std::string& name) {
    using Status = save::Stored::Status;
    const auto p = path(name);
    OutsideFile f = read_outside_file(fs_, p, state::kSaveSizeCap);
    switch (f.status) {
        case OutsideFile::Status::Read: return {Status::Text, std::move(f.text), {}};
        case OutsideFile::Status::Missing: {
            // A link to a file that is not there: the real save may be on a drive not mounted,
            // or in a folder not yet synced, so it is neither a first start nor written through.
            struct stat st {};
            if (fs_.lstat(p, st) == 0 && S_ISLNK(st.st_mode)) {
                return {Status::LinkToNothing,
                        {},
                        "a link to " + fs_.write_target(p).string() + ", which is not there"};
            }
            return {};
        }
        default: return {Status::Unreadable, {}, f.reason};
    }
}

std::string FolderStorage::put(const std::string& name, std::string_view text) {
    const auto p = path(name);
    if (int rc = name.find('/') == std::string::npos ? 0 : fs_.mkdirs(p.parent_path()); rc < 0) {
        return "cannot create " + p.parent_path().string() + ": " + error_text(rc);
    }
    const auto save = folder_.save_file();
    if (p == save) return folder_.write_whole(fs_.write_target(save), text);
    // Copies of the save are as private as the save.
    std::optional<mode_t> mode;
    if (struct stat st{}; fs_.stat(save, st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 0777;
    return folder_.write_whole(p, text, mode);
}

std::string FolderStorage::move(const std::string& from, const std::string& to) {
    struct stat st {};
    if (fs_.lstat(path(to), st) == 0)
        return "cannot move " + describe(from) + " aside: " + describe(to) + " is there";
    if (int rc = fs_.rename(path(from), path(to)); rc < 0) {
        return "cannot move " + describe(from) + " aside: " + error_text(rc);
    }
    return {};
}

void FolderStorage::remove(const std::string& name) {
    fs_.unlink(path(name));
}

std::vector<std::string> FolderStorage::list(const std::string& folder) {
    return fs_.list(folder.empty() ? folder_.folder() : folder_.folder() / folder);
}

}  // namespace native
