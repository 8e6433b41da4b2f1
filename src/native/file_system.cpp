/*
 * Puts the system's file calls under one convention: zero or more on success, a negative errno on
 * failure, so that callers need not look at errno after them. Opening, reading, writing and
 * locking start again when a signal interrupts them. The folder calls go through std::filesystem
 * with error codes, which keeps its failures from arriving as exceptions.
 */
#include "native/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace native {

namespace {

// Reads errno, so it must be handed the return code before any other call can change it.
int result(int rc) {
    return rc < 0 ? -errno : rc;
}

}  // namespace

int PosixFileSystem::open(const std::filesystem::path& p, int flags, mode_t mode) {
    int fd;
    do {
        // O_CLOEXEC is added for every caller, so a program started from the game does not inherit
        // the descriptor and, with it, a lock.
        fd = ::open(p.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return result(fd);
}

ssize_t PosixFileSystem::read(int fd, void* buf, std::size_t n) {
    ssize_t got;
    do {
        got = ::read(fd, buf, n);
    } while (got < 0 && errno == EINTR);
    return got < 0 ? -errno : got;
}

ssize_t PosixFileSystem::write(int fd, const void* buf, std::size_t n) {
    ssize_t put;
    do {
        // May take fewer bytes than asked; the count is passed on as it is, and the caller has to
        // loop for the rest.
        put = ::write(fd, buf, n);
    } while (put < 0 && errno == EINTR);
    return put < 0 ? -errno : put;
}

int PosixFileSystem::fstat(int fd, struct stat& st) {
    return result(::fstat(fd, &st));
}

int PosixFileSystem::stat(const std::filesystem::path& p, struct stat& st) {
    return result(::stat(p.c_str(), &st));
}

int PosixFileSystem::lstat(const std::filesystem::path& p, struct stat& st) {
    return result(::lstat(p.c_str(), &st));
}

int PosixFileSystem::fchmod(int fd, mode_t mode) {
    return result(::fchmod(fd, mode));
}

int PosixFileSystem::fsync(int fd) {
    return result(::fsync(fd));
}

// Not repeated on EINTR: Linux has let go of the descriptor by then, and a second close could hit
// one that another thread has just been given.
int PosixFileSystem::close(int fd) {
    return result(::close(fd));
}

int PosixFileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return result(::rename(from.c_str(), to.c_str()));
}

int PosixFileSystem::unlink(const std::filesystem::path& p) {
    return result(::unlink(p.c_str()));
}

int PosixFileSystem::flock(int fd, int operation) {
    int rc;
    do {
        // With LOCK_NB a lock held elsewhere comes back at once as -EWOULDBLOCK, which ends the
        // loop.
        rc = ::flock(fd, operation);
    } while (rc < 0 && errno == EINTR);
    return result(rc);
}

int PosixFileSystem::mkdirs(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    if (ec) return -ec.value();
    // Success is claimed only if a folder is really there now.
    return std::filesystem::is_directory(p, ec) ? 0 : -ENOTDIR;
}

int PosixFileSystem::list(const std::filesystem::path& folder, std::vector<std::string>& names) {
    names.clear();
    std::error_code ec;
    // increment(ec) is used because ++ would throw. A failed step also turns the iterator into the
    // end one, so only ec tells a failure from a finished listing.
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    // A listing that fails half way gives nothing rather than a part taken for the whole.
    if (ec) names.clear();
    return ec ? -ec.value() : 0;
}

std::filesystem::path PosixFileSystem::write_target(const std::filesystem::path& p) {
    // Follow a chain of links (a few steps at most, so a loop cannot hold us) to the file
    // they name; a relative link is read from the link's own folder.
    std::filesystem::path at = p;
    for (int step = 0; step < 16; ++step) {
        std::error_code ec;
        // A path that does not exist is no link either and is returned as it is, so a new file can
        // be written there.
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec))) return at;
        auto to = std::filesystem::read_symlink(at, ec);
        if (ec) return at;
        // A link /a/save.ini to ../b/s.ini gives /a/../b/s.ini; the dots are left for the system
        // to resolve.
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return at;
}

FileSystem& real_file_system() {
    static PosixFileSystem fs;
    return fs;
}

std::string error_text(int negative_errno) {
    return std::strerror(-negative_errno);
}

}  // namespace native
