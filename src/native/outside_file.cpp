/*
 * Loads a whole file into memory in one pass: open, check the open descriptor, then read until the
 * end or the cap. Type and size are asked of the descriptor, not the path, so they describe the
 * same file the reads come from. Once the file is open, a failing step leaves through one lambda
 * that closes it.
 */
#include "native/outside_file.h"

#include <fcntl.h>

#include <cerrno>

namespace native {

OutsideFile read_outside_file(FileSystem& fs, const std::filesystem::path& p, std::size_t cap) {
    OutsideFile r;
    int fd = fs.open(p, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
    if (fd == -ENOENT) {
        r.status = OutsideFile::Status::Missing;
        r.reason = "no such file";
        return r;
    }
    if (fd < 0) {
        r.status = OutsideFile::Status::Failed;
        r.reason = error_text(fd);
        return r;
    }
    // Clears the text, so a partly read file never reaches the caller.
    auto fail = [&](OutsideFile::Status s, std::string why) {
        fs.close(fd);
        r.status = s;
        r.reason = std::move(why);
        r.text.clear();
        return r;
    };
    struct stat st {};
    if (int rc = fs.fstat(fd, st); rc < 0) return fail(OutsideFile::Status::Failed, error_text(rc));
    if (!S_ISREG(st.st_mode)) {
        return fail(OutsideFile::Status::NotRegular,
                    S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file");
    }
    const std::string too_large = "larger than " + std::to_string(cap / 1024) + " KiB";
    if (static_cast<std::size_t>(st.st_size) > cap) return fail(OutsideFile::Status::TooLarge, too_large);
    // The size is a hint: the file may grow or shrink while it is read. One byte past the cap
    // tells a file that grew too large.
    r.text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    while (true) {
        // A full buffer may mean more to come. A file listed as 100 bytes starts with 101; if all
        // are filled, it grows to 101 * 2 + 4096 = 4298, or to cap + 1 if that is less.
        if (have == r.text.size()) {
            if (have > cap) return fail(OutsideFile::Status::TooLarge, too_large);
            r.text.resize(std::min(cap + 1, have * 2 + 4096));
        }
        ssize_t n = fs.read(fd, r.text.data() + have, r.text.size() - have);
        if (n < 0) return fail(OutsideFile::Status::Failed, error_text(static_cast<int>(n)));
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > cap) return fail(OutsideFile::Status::TooLarge, too_large);
    r.text.resize(have);
    fs.close(fd);
    r.status = OutsideFile::Status::Read;
    return r;
}

}  // namespace native
