#include "native/save_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace native {

namespace {

constexpr std::string_view kTempMark = ".tmp-";

std::string kind_of_file(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

SaveFolder::SaveFolder(std::filesystem::path folder, FileSystem& fs) : folder_(std::move(folder)), fs_(fs) {
    if (int rc = make_folder(folder_); rc < 0) {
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
    // Only the lock's holder writes temporary files here, so every one found now is left over;
    // beside a linked save's target only those of that file are ours.
    remove_leftovers(folder_);
    remove_leftovers(backup_folder());
    if (auto target = fs_.write_target(save_file()); target != save_file()) {
        remove_leftovers(target.parent_path(), target.filename().string());
    }
}

SaveFolder::~SaveFolder() {
    if (lock_fd_ >= 0) fs_.close(lock_fd_);  // closing lets go of the lock
}

int SaveFolder::make_folder(const std::filesystem::path& p) {
    struct stat st {};
    if (fs_.stat(p, st) == 0) return S_ISDIR(st.st_mode) ? 0 : -ENOTDIR;
    const auto parent = p.parent_path();
    if (!parent.empty() && parent != p) {
        if (int rc = make_folder(parent); rc < 0) return rc;
    }
    if (int rc = fs_.mkdirs(p); rc < 0) return rc;
    return parent.empty() ? 0 : sync_folder(parent);
}

int SaveFolder::sync_folder(const std::filesystem::path& dir) {
    int dir_fd = fs_.open(dir, O_RDONLY | O_DIRECTORY, 0);
    if (dir_fd < 0) return dir_fd;
    int rc = fs_.fsync(dir_fd);
    fs_.close(dir_fd);
    return rc;
}

void SaveFolder::remove_leftovers(const std::filesystem::path& folder, std::string_view of_file) {
    const std::string mark =
        of_file.empty() ? std::string(kTempMark) : std::string(of_file) + std::string(kTempMark);
    std::vector<std::string> names;
    if (fs_.list(folder, names) < 0) return;  // nothing to sweep that can be seen; the next open tries again
    for (const std::string& name : names) {
        const bool ours = of_file.empty() ? name.find(mark) != std::string::npos : name.starts_with(mark);
        if (ours) fs_.unlink(folder / name);
    }
}

std::string SaveFolder::write_whole(const std::filesystem::path& file, std::string_view text,
                                    std::optional<mode_t> new_file_mode) {
    const auto dir = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    const auto temp = dir / (file.filename().string() + std::string(kTempMark) + std::to_string(::getpid()) +
                             "-" + std::to_string(temp_count_++));
    auto failed = [](const char* step, const std::filesystem::path& p, int rc) {
        return std::string(step) + " " + p.string() + ": " + error_text(rc);
    };
    // The file keeps its mode; the umask would otherwise widen or narrow it on every save.
    std::optional<mode_t> mode = new_file_mode;
    if (struct stat st{}; fs_.stat(file, st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
    int fd = fs_.open(temp, O_WRONLY | O_CREAT | O_EXCL, mode.value_or(0644));
    if (fd < 0) return failed("cannot create", temp, fd);
    auto give_up = [&](const char* step, int rc) {
        fs_.close(fd);
        fs_.unlink(temp);
        return failed(step, temp, rc);
    };
    if (mode) {
        if (int rc = fs_.fchmod(fd, *mode); rc < 0) return give_up("cannot set the mode of", rc);
    }
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = fs_.write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return give_up("cannot write", n < 0 ? static_cast<int>(n) : -EIO);
        done += static_cast<std::size_t>(n);
    }
    if (int rc = fs_.fsync(fd); rc < 0) return give_up("cannot force to disk", rc);
    if (int rc = fs_.close(fd); rc < 0) {
        fs_.unlink(temp);
        return failed("cannot write", temp, rc);
    }
    if (int rc = fs_.rename(temp, file); rc < 0) {
        fs_.unlink(temp);
        return failed("cannot rename the new file onto", file, rc);
    }
    // The rename is on disk only once the folder is.
    if (int rc = sync_folder(dir); rc < 0) return failed("cannot force to disk the folder", dir, rc);
    return {};
}

std::string SaveFolder::write_export(const std::filesystem::path& file, std::string_view text) {
    const auto target = fs_.write_target(file);
    struct stat st {};
    if (int rc = fs_.stat(target, st); rc == 0 && !S_ISREG(st.st_mode)) {
        return "cannot write to " + file.string() + ": " + kind_of_file(st.st_mode) + ", not a regular file";
    } else if (rc < 0 && rc != -ENOENT) {
        return "cannot write to " + file.string() + ": " + error_text(rc);
    }
    return write_whole(target, text);
}

}  // namespace native
