// Files from outside: never a hang on a FIFO, never all of /dev/zero, never a folder as text.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "faulty_file_system.h"
#include "native/outside_file.h"
#include "save_folder_fixture.h"

namespace {

using Status = native::OutsideFile::Status;

TEST(OutsideFile, OnlyRegularFilesWithinTheCapAreRead) {
    SaveFolderFixture dir;
    auto at = [&](const char* name) { return dir.root() / name; };
    SaveFolderFixture::put(at("small"), "[save]\npotato=1\n");
    SaveFolderFixture::put(at("big"), std::string(2048, 'x'));
    // This is exactly the cap passed below, and "big" is twice it, so together they show that the
    // cap itself is still allowed.
    SaveFolderFixture::put(at("exact"), std::string(1024, 'x'));
    // Nothing opens the other end of this FIFO, so a plain blocking open for reading would wait
    // forever; the test finishing at all is part of the result.
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0644), 0);
    std::filesystem::create_directory(at("folder"));
    // A link is judged by what it points to, so this one reads as the regular file behind it.
    std::filesystem::create_symlink(at("small"), at("link"));
    struct Case {
        std::filesystem::path file;
        Status status;
    } cases[] = {
        {at("small"), Status::Read},        {at("link"), Status::Read},
        {at("exact"), Status::Read},        {at("big"), Status::TooLarge},
        {at("missing"), Status::Missing},   {at("fifo"), Status::NotRegular},
        {at("folder"), Status::NotRegular}, {"/dev/zero", Status::NotRegular},
    };
    for (const Case& c : cases) {
        auto r = native::read_outside_file(c.file, 1024);
        EXPECT_EQ(r.status, c.status) << c.file;
        if (c.status != Status::Read) {
            EXPECT_FALSE(r.reason.empty()) << c.file;
        }
    }
    EXPECT_EQ(native::read_outside_file(at("small")).text, "[save]\npotato=1\n");
}

TEST(OutsideFile, ReadErrorHalfWayIsAFailureNotAShortFile) {
    SaveFolderFixture dir;
    SaveFolderFixture::put(dir.root() / "f", std::string(4000, 'x'));
    FaultyFileSystem fs;
    fs.fail({FaultyFileSystem::Call::Read, EIO, "", 1000});
    auto r = native::read_outside_file(fs, dir.root() / "f");
    EXPECT_EQ(r.status, Status::Failed);
    // The bytes read before the error must not come back, or a caller could take them for a
    // complete, shorter file.
    EXPECT_TRUE(r.text.empty());
}

}  // namespace

namespace {

// A file that says it is small, then grows while it is read (a log someone appends to, a
// file still being copied in).
class GrowingFileSystem final : public native::PosixFileSystem {
public:
    // Only the size is falsified: the file type and return code stay real, so the file still
    // passes as a regular one.
    int fstat(int fd, struct stat& st) override {
        int rc = PosixFileSystem::fstat(fd, st);
        // 10 is far below the 4096 cap, so a check of the reported size lets both files through
        // and only counting the bytes as they arrive can refuse the 5000.
        st.st_size = 10;
        return rc;
    }
};

TEST(OutsideFile, AFileThatGrowsPastTheCapWhileReadIsRefusedNotCut) {
    SaveFolderFixture dir;
    SaveFolderFixture::put(dir.root() / "grows", std::string(5000, 'x'));
    SaveFolderFixture::put(dir.root() / "fits", std::string(4096, 'x'));
    GrowingFileSystem fs;
    auto r = native::read_outside_file(fs, dir.root() / "grows", 4096);
    EXPECT_EQ(r.status, Status::TooLarge);
    EXPECT_TRUE(r.text.empty());
    // The reader must also go on past the reported 10 bytes to the real end, and a file of exactly
    // the cap must not be taken for one that outgrew it.
    EXPECT_EQ(native::read_outside_file(fs, dir.root() / "fits", 4096).text.size(), 4096u)
        << "up to the cap is read";
}

}  // namespace
