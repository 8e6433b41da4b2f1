#pragma once
// Reading a file that comes from outside the game (the save, the settings, backups, an input
// script, an import): opened without blocking, so a FIFO cannot hold start-up; refused
// unless it is a regular file; read up to a cap, so /dev/zero or a huge file cannot exhaust
// memory. Every such read in the program goes through here.
#include <cstddef>
#include <filesystem>
#include <string>

#include "native/file_system.h"

namespace native {

struct OutsideFile {
    enum class Status { Read, Missing, NotRegular, TooLarge, Failed };
    Status status = Status::Missing;
    std::string text;    // the whole file, when Read
    std::string reason;  // why not, in a few words ("not a regular file", "Permission denied")
    bool ok() const { return status == Status::Read; }
};

inline constexpr std::size_t kOutsideFileCap = 1 << 20;  // 1 MiB

[[nodiscard]] OutsideFile read_outside_file(FileSystem& fs, const std::filesystem::path& p,
                                            std::size_t cap = kOutsideFileCap);
[[nodiscard]] inline OutsideFile read_outside_file(const std::filesystem::path& p,
                                                   std::size_t cap = kOutsideFileCap) {
    return read_outside_file(real_file_system(), p, cap);
}

}  // namespace native
