#include "native/save_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "state/save_check.h"

namespace native {

namespace {

constexpr std::string_view kTempMark = ".tmp-";

// backups/save-YYYYMMDD-HHMMSS[-REASON].ini: the reason ("" for a plain backup), or nullopt
// for a name that is not a backup.
std::optional<std::string> backup_reason(std::string_view name) {
    constexpr std::size_t kStampEnd = 5 + 15;  // "save-" + "YYYYMMDD-HHMMSS"
    if (name.size() < kStampEnd + 4 || name.substr(0, 5) != "save-" || !name.ends_with(".ini")) {
        return std::nullopt;
    }
    for (std::size_t i = 5; i < kStampEnd; ++i) {
        bool digit = name[i] >= '0' && name[i] <= '9';
        if (i == 13 ? name[i] != '-' : !digit) return std::nullopt;
    }
    std::string_view rest = name.substr(kStampEnd, name.size() - kStampEnd - 4);
    if (rest.empty()) return std::string{};
    if (rest.front() != '-' || rest.size() < 2) return std::nullopt;
    return std::string(rest.substr(1));
}

std::string_view stamp_of(std::string_view backup_name) {
    return backup_name.substr(5, 15);
}

}  // namespace

SaveFolder::SaveFolder(std::filesystem::path folder, FileSystem& fs, LocalClock now)
    : folder_(std::move(folder)), fs_(fs), now_(std::move(now)) {
    if (int rc = fs_.mkdirs(folder_); rc < 0) {
        throw SaveFolderError("cannot create the save folder " + folder_.string() + ": " + error_text(rc));
    }
    const auto lock_file = folder_ / "save.lock";
    lock_fd_ = fs_.open(lock_file, O_RDWR | O_CREAT | O_NOFOLLOW, 0644);
    if (lock_fd_ < 0) {
        throw SaveFolderError("cannot write in the save folder " + folder_.string() + ": " +
                              error_text(lock_fd_));
    }
    if (int rc = fs_.flock(lock_fd_, LOCK_EX | LOCK_NB); rc < 0) {
        fs_.close(lock_fd_);
        lock_fd_ = -1;
        if (rc == -EWOULDBLOCK) {
            throw SaveFolderError("another game is using the save folder " + folder_.string() +
                                  " (its lock " + lock_file.string() + " is held); only one may run on it");
        }
        throw SaveFolderError("cannot lock the save folder " + folder_.string() + ": " + error_text(rc));
    }
    // Only the lock's holder writes temporary files here, so every one found now is left over.
    remove_leftovers(folder_);
    remove_leftovers(backup_folder());
}

SaveFolder::~SaveFolder() {
    if (lock_fd_ >= 0) fs_.close(lock_fd_);  // closing lets go of the lock
}

void SaveFolder::remove_leftovers(const std::filesystem::path& folder) {
    for (const std::string& name : fs_.list(folder)) {
        if (name.find(kTempMark) != std::string::npos) fs_.unlink(folder / name);
    }
}

std::string SaveFolder::stamp() const {
    return engine::file_stamp(now_());
}

std::string SaveFolder::write_whole(const std::filesystem::path& file, std::string_view text) {
    const auto dir = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    const auto temp = dir / (file.filename().string() + std::string(kTempMark) + std::to_string(::getpid()) +
                             "-" + std::to_string(temp_count_++));
    auto failed = [](const char* step, const std::filesystem::path& p, int rc) {
        return std::string(step) + " " + p.string() + ": " + error_text(rc);
    };
    int fd = fs_.open(temp, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return failed("cannot create", temp, fd);
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = fs_.write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            fs_.close(fd);
            fs_.unlink(temp);
            return failed("cannot write", temp, n < 0 ? static_cast<int>(n) : -EIO);
        }
        done += static_cast<std::size_t>(n);
    }
    if (int rc = fs_.fsync(fd); rc < 0) {
        fs_.close(fd);
        fs_.unlink(temp);
        return failed("cannot force to disk", temp, rc);
    }
    if (int rc = fs_.close(fd); rc < 0) {
        fs_.unlink(temp);
        return failed("cannot write", temp, rc);
    }
    if (int rc = fs_.rename(temp, file); rc < 0) {
        fs_.unlink(temp);
        return failed("cannot rename the new file onto", file, rc);
    }
    // The rename is on disk only once the folder is.
    int dir_fd = fs_.open(dir, O_RDONLY | O_DIRECTORY, 0);
    if (dir_fd < 0) return failed("cannot force to disk the folder", dir, dir_fd);
    int rc = fs_.fsync(dir_fd);
    fs_.close(dir_fd);
    if (rc < 0) return failed("cannot force to disk the folder", dir, rc);
    return {};
}

std::string SaveFolder::write_backup(std::string_view reason, std::string_view text) {
    const auto folder = backup_folder();
    if (int rc = fs_.mkdirs(folder); rc < 0)
        return "cannot create " + folder.string() + ": " + error_text(rc);
    std::string name = "save-" + stamp();
    if (!reason.empty()) name.append("-").append(reason);
    name += ".ini";
    if (std::string error = write_whole(folder / name, text); !error.empty()) return error;

    std::vector<std::string> same_kind;
    for (const std::string& other : fs_.list(folder)) {
        if (backup_reason(other) == std::string(reason)) same_kind.push_back(other);
    }
    std::sort(same_kind.begin(), same_kind.end());
    for (std::size_t i = 0; i + kBackupsKept < same_kind.size(); ++i) fs_.unlink(folder / same_kind[i]);
    return {};
}

std::filesystem::path SaveFolder::move_aside(std::string& error) {
    auto aside = folder_ / ("save.ini.damaged-" + stamp());
    // Never over an earlier damaged file: a second one in the same second gets a number.
    for (int n = 2; std::filesystem::symlink_status(aside).type() != std::filesystem::file_type::not_found;
         ++n) {
        aside = folder_ / ("save.ini.damaged-" + stamp() + "-" + std::to_string(n));
    }
    if (int rc = fs_.rename(save_file(), aside); rc < 0) {
        error = "cannot move " + save_file().string() + " aside: " + error_text(rc);
        return {};
    }
    error.clear();
    return aside;
}

std::optional<Backup> SaveFolder::newest_good_backup() {
    std::vector<std::string> names;
    for (const std::string& name : fs_.list(backup_folder())) {
        if (backup_reason(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return stamp_of(a) != stamp_of(b) ? stamp_of(a) > stamp_of(b) : a > b;
    });
    for (const std::string& name : names) {
        auto file = backup_folder() / name;
        OutsideFile f = read_outside_file(fs_, file, state::kSaveSizeCap);
        if (f.ok() && state::check_save(f.text).whole()) return Backup{file, std::move(f.text)};
    }
    return std::nullopt;
}

}  // namespace native
