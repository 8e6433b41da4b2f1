#pragma once
// The file system as the save folder sees it: the few calls it makes, each returning the
// OS's answer (a negative errno on failure). The save folder reaches the disk only through
// this, so that tests can make any one call fail and see what the game does about it.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace native {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // A file descriptor, or -errno.
    virtual int open(const std::filesystem::path& p, int flags, mode_t mode) = 0;
    // Bytes moved (0 at the end of a file), or -errno.
    virtual ssize_t read(int fd, void* buf, std::size_t n) = 0;
    virtual ssize_t write(int fd, const void* buf, std::size_t n) = 0;
    // 0, or -errno.
    virtual int fstat(int fd, struct stat& st) = 0;
    virtual int stat(const std::filesystem::path& p, struct stat& st) = 0;   // through links
    virtual int lstat(const std::filesystem::path& p, struct stat& st) = 0;  // the link itself
    virtual int fchmod(int fd, mode_t mode) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual int unlink(const std::filesystem::path& p) = 0;
    virtual int flock(int fd, int operation) = 0;
    virtual int mkdirs(const std::filesystem::path& p) = 0;  // the folder and its parents
    // The names in a folder into `names`: 0, or -errno (-ENOENT for no folder), so that a
    // folder that cannot be listed is never taken for an empty one.
    virtual int list(const std::filesystem::path& folder, std::vector<std::string>& names) = 0;
    // Where writing to p lands: p itself, or the file a symbolic link at p points to.
    virtual std::filesystem::path write_target(const std::filesystem::path& p) = 0;
};

// The machine's own file system.
class PosixFileSystem : public FileSystem {
public:
    int open(const std::filesystem::path& p, int flags, mode_t mode) override;
    ssize_t read(int fd, void* buf, std::size_t n) override;
    ssize_t write(int fd, const void* buf, std::size_t n) override;
    int fstat(int fd, struct stat& st) override;
    int stat(const std::filesystem::path& p, struct stat& st) override;
    int lstat(const std::filesystem::path& p, struct stat& st) override;
    int fchmod(int fd, mode_t mode) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int unlink(const std::filesystem::path& p) override;
    int flock(int fd, int operation) override;
    int mkdirs(const std::filesystem::path& p) override;
    int list(const std::filesystem::path& folder, std::vector<std::string>& names) override;
    std::filesystem::path write_target(const std::filesystem::path& p) override;
};

// One shared instance for callers that do not inject their own.
FileSystem& real_file_system();

// "Input/output error" and the like, for a negative errno.
std::string error_text(int negative_errno);

}  // namespace native
