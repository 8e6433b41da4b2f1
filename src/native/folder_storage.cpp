#include "native/folder_storage.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "native/outside_file.h"
#include "state/save_check.h"

namespace native {

namespace {

// A read or a listing that fails is tried this often in all, a little longer apart each time:
// a disk or a network folder that stumbles once answers the next time.
constexpr int kTries = 3;

void wait_before_try(int tried) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5 << (2 * tried)));  // 5, 20 ms
}

}  // namespace

save::Stored FolderStorage::read(const std::string& name) {
    using Status = save::Stored::Status;
    const auto p = path(name);
    OutsideFile f = read_outside_file(fs_, p, state::kSaveSizeCap);
    for (int tried = 1; tried < kTries && f.status == OutsideFile::Status::Failed; ++tried) {
        wait_before_try(tried - 1);
        f = read_outside_file(fs_, p, state::kSaveSizeCap);
    }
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
    if (int rc = name.find('/') == std::string::npos ? 0 : folder_.make_folder(p.parent_path()); rc < 0) {
        return "cannot create " + p.parent_path().string() + ": " + error_text(rc);
    }
    const auto save = folder_.save_file();
    if (p == save) {
        // A save the player made read-only is theirs to keep as it is: saving is refused, as
        // for a disk that will not write, and the game plays on.
        const auto target = fs_.write_target(save);
        if (struct stat st{}; fs_.stat(target, st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) {
            return target.string() + " is read-only, so it is not replaced";
        }
        return folder_.write_whole(target, text);
    }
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

save::Listing FolderStorage::list(const std::string& folder) {
    const auto p = folder.empty() ? folder_.folder() : folder_.folder() / folder;
    save::Listing out;
    int rc = fs_.list(p, out.names);
    for (int tried = 1; tried < kTries && rc < 0 && rc != -ENOENT; ++tried) {
        wait_before_try(tried - 1);
        rc = fs_.list(p, out.names);
    }
    if (rc < 0 && rc != -ENOENT) out.failure = p.string() + " cannot be listed: " + error_text(rc);
    return out;
}

}  // namespace native
