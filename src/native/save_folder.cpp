/*
 * Keeps a save folder to one running game and replaces files whole. Opening takes the folder's
 * lock first, then a lock on the folder that holds the real save, and only then sweeps away old
 * temporary files, since without the locks they could belong to a running game. Each write goes to
 * a temporary file beside its target, is forced to disk and renamed over it. Exports to places of
 * the player's choosing use the same write, after a check of what is there and a sweep that spares
 * running games.
 */
#include "native/save_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <vector>

namespace native {

namespace {

// Names are FILE.tmp-PID-N, such as save.ini.tmp-4321-0. write_whole builds them and both sweeps
// look for them, so the form must change in all three together.
constexpr std::string_view kTempMark = ".tmp-";

std::string kind_of_file(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// An empty string fails, and at most 11 digits pass, which keeps the later std::stol within a
// 64-bit long.
bool all_digits(std::string_view s) {
    return !s.empty() && s.size() < 12 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

SaveFolder::SaveFolder(std::filesystem::path folder, FileSystem& fs) : folder_(std::move(folder)), fs_(fs) {
    // lstat sees the link itself and stat what it leads to, so this pair catches a link to nothing
    // before make_folder tries to create anything.
    if (struct stat st{};
        fs_.lstat(folder_, st) == 0 && S_ISLNK(st.st_mode) && fs_.stat(folder_, st) == -ENOENT) {
        throw SaveFolderError("the save folder " + folder_.string() + " is a link to " +
                              fs_.write_target(folder_).string() + ", which is not there");
    }
    if (int rc = make_folder(folder_); rc < 0) {
        throw SaveFolderError("cannot create the save folder " + folder_.string() + ": " + error_text(rc));
    }
    const auto lock_file = folder_ / "save.lock";
    // O_NOFOLLOW refuses a save.lock that is itself a link. A lock file from an earlier run is
    // simply opened again, because the flock on it counts and not its presence.
    lock_fd_ = fs_.open(lock_file, O_RDWR | O_CREAT | O_NOFOLLOW, 0644);
    if (lock_fd_ < 0) {
        throw SaveFolderError("cannot write in the save folder " + folder_.string() + ": " +
                              error_text(lock_fd_));
    }
    // The system drops a flock when its holder ends, even by a crash, so no stale lock has to be
    // cleared by hand.
    if (int rc = fs_.flock(lock_fd_, LOCK_EX | LOCK_NB); rc < 0) {
        fs_.close(lock_fd_);
        lock_fd_ = -1;
        if (rc == -EWOULDBLOCK) {
            throw SaveFolderError("another game is using the save folder " + folder_.string() +
                                  " (its lock " + lock_file.string() + " is held); only one may run on it");
        }
        throw SaveFolderError("cannot lock the save folder " + folder_.string() + ": " + error_text(rc));
    }
    lock_save_file();
    // Only the lock's holder writes temporary files here, so every one found now is left over;
    // beside a linked save's target only those of that file are ours.
    remove_leftovers(folder_);
    remove_leftovers(backup_folder());
    if (auto target = fs_.write_target(save_file()); target != save_file()) {
        remove_leftovers(target.parent_path(), target.filename().string());
    }
}

SaveFolder::~SaveFolder() {
    // Closing lets go of the locks.
    if (target_lock_fd_ >= 0) fs_.close(target_lock_fd_);
    if (lock_fd_ >= 0) fs_.close(lock_fd_);
}

void SaveFolder::lock_save_file() {
    // Two folders whose save.ini links to one file must not both play on it; the folder that
    // holds the real file is locked (a lock file there would be a file the player never made).
    const auto target = fs_.write_target(save_file());
    const auto dir = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    // When save.ini is no link this locks the save folder itself, so another folder whose save.ini
    // links into this one is refused as well.
    target_lock_fd_ = fs_.open(dir, O_RDONLY | O_DIRECTORY, 0);
    if (target_lock_fd_ < 0) return;  // a target not there is the keeper's to refuse
    if (int rc = fs_.flock(target_lock_fd_, LOCK_EX | LOCK_NB); rc < 0) {
        fs_.close(target_lock_fd_);
        target_lock_fd_ = -1;
        // Only a lock held by someone else stops the game; if the folder cannot be locked for
        // another reason, it runs on save.lock alone.
        if (rc != -EWOULDBLOCK) return;
        fs_.close(lock_fd_);  // no destructor runs for a constructor that throws
        lock_fd_ = -1;
        throw SaveFolderError("another game is using the save file " + target.string() + " that " +
                              save_file().string() + " is (its folder " + dir.string() +
                              " is locked); only one may run on it");
    }
}

// Climbs to the nearest folder that exists, then creates downwards one at a time, so that each new
// name can be forced to disk in its parent. With only /a there, /a/b/c creates b, syncs /a,
// creates c and syncs /a/b. The test parent != p ends the climb at the root.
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
        // With of_file the folder may hold other people's files, so the name must begin with that
        // file's own: for save.ini, save.ini.tmp-77-0 goes and notes.tmp-1 stays.
        const bool ours = of_file.empty() ? name.find(mark) != std::string::npos : name.starts_with(mark);
        if (ours) fs_.unlink(folder / name);
    }
}

// Returns an empty string on success, else the message. Up to the rename a failure leaves the old
// file untouched and removes the temporary one; if only the last folder sync fails, the new text
// is already in place although an error is returned.
std::string SaveFolder::write_whole(const std::filesystem::path& file, std::string_view text,
                                    std::optional<mode_t> new_file_mode) {
    const auto dir = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    // The temporary file sits in the target's folder because a rename cannot cross file systems.
    // The process id and the counter keep names apart between games and between writes.
    const auto temp = dir / (file.filename().string() + std::string(kTempMark) + std::to_string(::getpid()) +
                             "-" + std::to_string(temp_count_++));
    auto failed = [](const char* step, const std::filesystem::path& p, int rc) {
        return std::string(step) + " " + p.string() + ": " + error_text(rc);
    };
    // The file keeps its mode; the umask would otherwise widen or narrow it on every save.
    std::optional<mode_t> mode = new_file_mode;
    // The mode of a file already there wins over new_file_mode. With neither, the file is created
    // as 0644 less the umask and fchmod is skipped.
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
        // A short write goes round again for the rest; a write of 0 bytes counts as an I/O error,
        // or the loop might never end.
        if (n <= 0) return give_up("cannot write", n < 0 ? static_cast<int>(n) : -EIO);
        done += static_cast<std::size_t>(n);
    }
    // The text has to be on disk before the rename, or a power cut could leave the real name on an
    // empty or partial file.
    if (int rc = fs_.fsync(fd); rc < 0) return give_up("cannot force to disk", rc);
    // give_up is not used here, as it would close the descriptor a second time.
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

void SaveFolder::remove_dead_exports(const std::filesystem::path& target) {
    const auto dir = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    const std::string mark = target.filename().string() + std::string(kTempMark);
    std::vector<std::string> names;
    if (fs_.list(dir, names) < 0) return;
    for (const std::string& name : names) {
        // FILE.tmp-PID-N, of a game that is no longer running: another export may be under way.
        if (!name.starts_with(mark)) continue;
        const std::string_view rest = std::string_view(name).substr(mark.size());
        const auto dash = rest.find('-');
        if (dash == std::string_view::npos || !all_digits(rest.substr(0, dash)) ||
            !all_digits(rest.substr(dash + 1)))
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH means it is gone;
        // a process of another user gives EPERM, so its file stays. If the number has passed to a
        // new process, the file waits for a later export.
        if (pid != ::getpid() && ::kill(pid, 0) < 0 && errno == ESRCH) fs_.unlink(dir / name);
    }
}

std::string SaveFolder::write_export(const std::filesystem::path& file, std::string_view text) {
    // The link is followed first, so that the rename replaces the file it names and not the link.
    const auto target = fs_.write_target(file);
    remove_dead_exports(target);
    struct stat st {};
    // A rename would put a plain file in the place of a FIFO or a device, so only a regular file,
    // or nothing at all, is accepted as the target.
    if (int rc = fs_.stat(target, st); rc == 0 && !S_ISREG(st.st_mode)) {
        return "cannot write to " + file.string() + ": " + kind_of_file(st.st_mode) + ", not a regular file";
    } else if (rc < 0 && rc != -ENOENT) {
        return "cannot write to " + file.string() + ": " + error_text(rc);
    }
    return write_whole(target, text);
}

}  // namespace native
