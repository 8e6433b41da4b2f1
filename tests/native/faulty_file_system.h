#pragma once
// The machine's file system with failures on order: a test names the call, the error and,
// for a read or write, how many bytes get through first. Safe to change from the test while
// the store's writer thread uses it.
#include <fcntl.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "native/file_system.h"

class FaultyFileSystem : public native::PosixFileSystem {
public:
    enum class Call { Open, Read, Write, Fsync, FolderFsync, Close, Rename, List };
    struct Fault {
        Call call;
        int error;                    // errno to answer with
        std::string path_part;        // only files whose path contains this
        std::size_t bytes_first = 0;  // Write, Read: bytes that get through before the failure
        bool whole_name = false;      // path_part is the end of the path, not any part of it
    };
    void fail(Fault f) {
        std::lock_guard lock(mutex_);
        faults_.push_back(std::move(f));
    }
    void heal() {
        std::lock_guard lock(mutex_);
        faults_.clear();
    }

    int open(const std::filesystem::path& p, int flags, mode_t mode) override {
        std::lock_guard lock(mutex_);
        if (const Fault* f = find(Call::Open, p.string())) return -f->error;
        int fd = PosixFileSystem::open(p, flags, mode);
        if (fd >= 0 && (flags & O_DIRECTORY)) folders_.insert(fd);
        if (fd >= 0) {
            budget_[fd] = 0;
            paths_[fd] = p.string();
        }
        return fd;
    }
    ssize_t read(int fd, void* buf, std::size_t n) override {
        return partial(Call::Read, fd, n, [&](std::size_t m) { return PosixFileSystem::read(fd, buf, m); });
    }
    ssize_t write(int fd, const void* buf, std::size_t n) override {
        return partial(Call::Write, fd, n, [&](std::size_t m) { return PosixFileSystem::write(fd, buf, m); });
    }
    int fsync(int fd) override {
        std::lock_guard lock(mutex_);
        if (find(folders_.count(fd) ? Call::FolderFsync : Call::Fsync, "")) return -find_error_;
        return PosixFileSystem::fsync(fd);
    }
    int close(int fd) override {
        std::lock_guard lock(mutex_);
        folders_.erase(fd);
        budget_.erase(fd);
        paths_.erase(fd);
        int rc = PosixFileSystem::close(fd);
        if (find(Call::Close, "")) return -find_error_;
        return rc;
    }
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        std::lock_guard lock(mutex_);
        if (find(Call::Rename, to.string())) return -find_error_;
        return PosixFileSystem::rename(from, to);
    }

    int list(const std::filesystem::path& folder, std::vector<std::string>& names) override {
        std::lock_guard lock(mutex_);
        names.clear();
        if (find(Call::List, folder.string())) return -find_error_;
        return PosixFileSystem::list(folder, names);
    }

private:
    const Fault* find(Call c, const std::string& path) {
        for (const Fault& f : faults_) {
            const bool named =
                f.whole_name ? path.ends_with(f.path_part) : path.find(f.path_part) != std::string::npos;
            if (f.call == c && named) {
                find_error_ = f.error;
                return &f;
            }
        }
        return nullptr;
    }
    template <class Io>
    ssize_t partial(Call c, int fd, std::size_t n, Io io) {
        std::lock_guard lock(mutex_);
        const Fault* f = find(c, paths_[fd]);
        if (!f) return io(n);
        std::size_t& done = budget_[fd];
        if (done >= f->bytes_first) return -f->error;
        ssize_t got = io(std::min(n, f->bytes_first - done));
        if (got > 0) done += static_cast<std::size_t>(got);
        return got;
    }
    std::mutex mutex_;  // held by every call; find() expects it held
    std::vector<Fault> faults_;
    std::set<int> folders_;
    std::map<int, std::size_t> budget_;
    std::map<int, std::string> paths_;
    int find_error_ = 0;
};
