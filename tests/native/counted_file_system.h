#pragma once
// The machine's file system with every call counted, each first put to a test's rule: the
// rule answers 0 to let the call through, or a negative errno for the call to fail with (it
// then changes nothing). Counting the calls of a clean run gives every point to act at.
#include <atomic>
#include <cerrno>

#include "native/file_system.h"

class CountedFileSystem : public native::PosixFileSystem {
public:
    long calls() const { return calls_; }

    int open(const std::filesystem::path& p, int flags, mode_t mode) override {
        if (int rc = next()) return rc;
        return PosixFileSystem::open(p, flags, mode);
    }
    ssize_t read(int fd, void* buf, std::size_t n) override {
        if (int rc = next()) return rc;
        return PosixFileSystem::read(fd, buf, n);
    }
    ssize_t write(int fd, const void* buf, std::size_t n) override {
        if (int rc = next()) return rc;
        return PosixFileSystem::write(fd, buf, n);
    }
    int fstat(int fd, struct stat& st) override {
        if (int rc = next()) return rc;
        return PosixFileSystem::fstat(fd, st);
    }
    int stat(const std::filesystem::path& p, struct stat& st) override {
        if (int rc = next()) return rc;
        return PosixFileSystem::stat(p, st);
    }
    int lstat(const std::filesystem::path& p, struct stat& st) override {
        if (int rc = next()) return rc;
        return PosixFileSystem::lstat(p, st);
    }
    int fchmod(int fd, mode_t mode) override {
        if (int rc = next()) return rc;
        return PosixFileSystem::fchmod(fd, mode);
    }
    int fsync(int fd) override {
        if (int rc = next()) return rc;
        return synced(fd, PosixFileSystem::fsync(fd));
    }
    int close(int fd) override {
        // Failing or not, the descriptor goes (as it does when a process dies), so nothing leaks.
        int rc = next();
        int closed = PosixFileSystem::close(fd);
        return rc ? rc : closed;
    }
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (int rc = next()) return rc;
        return PosixFileSystem::rename(from, to);
    }
    int unlink(const std::filesystem::path& p) override {
        if (int rc = next()) return rc;
        return PosixFileSystem::unlink(p);
    }
    int flock(int fd, int operation) override {
        if (int rc = next()) return rc;
        return PosixFileSystem::flock(fd, operation);
    }
    int mkdirs(const std::filesystem::path& p) override {
        if (int rc = next()) return rc;
        return PosixFileSystem::mkdirs(p);
    }
    int list(const std::filesystem::path& folder, std::vector<std::string>& names) override {
        names.clear();
        if (int rc = next()) return rc;
        return PosixFileSystem::list(folder, names);
    }
    std::filesystem::path write_target(const std::filesystem::path& p) override {
        // It cannot fail; at a failing call it answers as if no link could be read.
        if (next()) return p;
        return PosixFileSystem::write_target(p);
    }

protected:
    // 0, or the -errno call number `call` (from 0) fails with.
    virtual int rule(long call) = 0;
    // After an fsync went through: a model of the disk takes note here.
    virtual int synced(int /*fd*/, int rc) { return rc; }

private:
    int next() { return rule(calls_++); }
    std::atomic<long> calls_{0};
};
