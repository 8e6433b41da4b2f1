#pragma once
// The machine's file system, dying at a chosen call: from then on no call reaches the disk
// (each fails with EIO and changes nothing), so the disk is left as a game killed just before
// that call leaves it. Counting the calls of a clean run gives every point to die at.
#include <atomic>
#include <limits>

#include "native/file_system.h"

class CrashingFileSystem final : public native::PosixFileSystem {
public:
    explicit CrashingFileSystem(long dies_before = std::numeric_limits<long>::max())
        : dies_before_(dies_before) {}
    long calls() const { return calls_; }

    int open(const std::filesystem::path& p, int flags, mode_t mode) override {
        return alive() ? PosixFileSystem::open(p, flags, mode) : -EIO;
    }
    ssize_t read(int fd, void* buf, std::size_t n) override {
        return alive() ? PosixFileSystem::read(fd, buf, n) : -EIO;
    }
    ssize_t write(int fd, const void* buf, std::size_t n) override {
        return alive() ? PosixFileSystem::write(fd, buf, n) : -EIO;
    }
    int fstat(int fd, struct stat& st) override { return alive() ? PosixFileSystem::fstat(fd, st) : -EIO; }
    int stat(const std::filesystem::path& p, struct stat& st) override {
        return alive() ? PosixFileSystem::stat(p, st) : -EIO;
    }
    int lstat(const std::filesystem::path& p, struct stat& st) override {
        return alive() ? PosixFileSystem::lstat(p, st) : -EIO;
    }
    int fchmod(int fd, mode_t mode) override { return alive() ? PosixFileSystem::fchmod(fd, mode) : -EIO; }
    int fsync(int fd) override { return alive() ? PosixFileSystem::fsync(fd) : -EIO; }
    int close(int fd) override {
        // Dead or not, the descriptor goes (as it does when a process dies), so nothing leaks.
        int rc = PosixFileSystem::close(fd);
        return alive() ? rc : -EIO;
    }
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return alive() ? PosixFileSystem::rename(from, to) : -EIO;
    }
    int unlink(const std::filesystem::path& p) override {
        return alive() ? PosixFileSystem::unlink(p) : -EIO;
    }
    int flock(int fd, int operation) override {
        return alive() ? PosixFileSystem::flock(fd, operation) : -EIO;
    }
    int mkdirs(const std::filesystem::path& p) override {
        return alive() ? PosixFileSystem::mkdirs(p) : -EIO;
    }
    int list(const std::filesystem::path& folder, std::vector<std::string>& names) override {
        names.clear();
        return alive() ? PosixFileSystem::list(folder, names) : -EIO;
    }
    std::filesystem::path write_target(const std::filesystem::path& p) override {
        return alive() ? PosixFileSystem::write_target(p) : p;
    }

private:
    bool alive() { return calls_++ < dies_before_; }
    const long dies_before_;
    std::atomic<long> calls_{0};
};
