#pragma once
// A disk that keeps only what was forced to it, for cutting the power: a file's bytes are kept
// once the file is fsync'ed; a name (new, renamed or removed) once its folder is. Every call
// before the cut reaches the machine's file system as usual (the page cache); from the cut on
// each fails with EIO. cut() then puts back, under the root, only what the disk kept, as the
// next boot would find it. A name kept without its bytes comes back empty.
//
// Bytes belong to a file, not to a name: a rename moves the file, and the kept bytes with it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

#include "counted_file_system.h"

class PowerCutFileSystem final : public CountedFileSystem {
public:
    PowerCutFileSystem(std::filesystem::path root, long cut_before = std::numeric_limits<long>::max())
        : root_(std::move(root)), cut_before_(cut_before) {
        keep_all(root_);
    }

    int open(const std::filesystem::path& p, int flags, mode_t mode) override {
        struct stat before {};
        const bool existed = ::lstat(p.c_str(), &before) == 0;
        int fd = CountedFileSystem::open(p, flags, mode);
        if (fd < 0) return fd;
        std::lock_guard lock(mutex_);
        paths_[fd] = p;
        // A new file has no bytes on the disk yet, whatever file had its number before.
        if (struct stat st{}; !existed && ::fstat(fd, &st) == 0)
            bytes_[st.st_ino] = std::make_shared<std::string>();
        return fd;
    }
    int close(int fd) override {
        {
            std::lock_guard lock(mutex_);
            paths_.erase(fd);
        }
        return CountedFileSystem::close(fd);
    }

    // The power goes: the tree under the root becomes what the disk kept.
    void cut() {
        std::lock_guard lock(mutex_);
        for (const auto& e : std::filesystem::directory_iterator(root_))
            std::filesystem::remove_all(e.path());
        put_back(root_);
    }

protected:
    int rule(long call) override { return call < cut_before_ ? 0 : -EIO; }
    int synced(int fd, int rc) override {
        if (rc < 0) return rc;
        std::lock_guard lock(mutex_);
        struct stat st {};
        if (::fstat(fd, &st) < 0 || !paths_.contains(fd)) return rc;
        if (S_ISDIR(st.st_mode)) {
            keep_names(paths_[fd]);
        } else {
            *bytes_of(st.st_ino) = read_all(paths_[fd]);
        }
        return rc;
    }

private:
    struct Name {
        bool folder = false;
        std::shared_ptr<std::string> bytes;  // the file's kept bytes, shared with the file
    };
    static std::string read_all(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::shared_ptr<std::string>& bytes_of(ino_t ino) {
        auto& b = bytes_[ino];
        if (!b) b = std::make_shared<std::string>();
        return b;
    }
    // The folder's names as they are now, each pointing at its file's kept bytes.
    void keep_names(const std::filesystem::path& folder) {
        if (!inside(folder)) return;
        auto& kept = names_[folder.lexically_normal()];
        kept.clear();
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            struct stat st {};
            if (::lstat(e.path().c_str(), &st) < 0) continue;
            Name n{S_ISDIR(st.st_mode), nullptr};
            if (!n.folder) n.bytes = bytes_of(st.st_ino);
            kept[e.path().filename().string()] = n;
        }
    }
    // At the start, everything there is on the disk.
    void keep_all(const std::filesystem::path& folder) {
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            struct stat st {};
            if (::lstat(e.path().c_str(), &st) < 0) continue;
            if (S_ISDIR(st.st_mode)) {
                keep_all(e.path());
            } else {
                *bytes_of(st.st_ino) = read_all(e.path());
            }
        }
        keep_names(folder);
    }
    void put_back(const std::filesystem::path& folder) {
        for (const auto& [name, n] : names_[folder.lexically_normal()]) {
            const auto p = folder / name;
            if (n.folder) {
                std::filesystem::create_directory(p);
                put_back(p);
            } else {
                std::ofstream(p, std::ios::binary) << *n.bytes;
            }
        }
    }
    bool inside(const std::filesystem::path& p) const {
        const auto rel = p.lexically_normal().lexically_relative(root_.lexically_normal());
        return !rel.empty() && *rel.begin() != "..";
    }

    const std::filesystem::path root_;
    const long cut_before_;
    std::mutex mutex_;
    std::map<int, std::filesystem::path> paths_;
    std::map<ino_t, std::shared_ptr<std::string>> bytes_;
    std::map<std::filesystem::path, std::map<std::string, Name>> names_;  // kept names of each folder
};
