/*
 * Saves text on one background thread. write() leaves the text in pending_ and wakes the thread,
 * which takes it out and does the slow file work with the lock released. mutex_ guards pending_,
 * busy_ and stopping_, through which the two sides meet. flush() waits until nothing is pending or
 * under way, and read() flushes first so that it does not overtake a queued save.
 */
#include "engine/file_save_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

// Writes all of `text` to a new file and forces it to disk; false on any failure.
bool write_file_synced(const std::filesystem::path& p, const std::string& text) {
    // O_TRUNC empties a leftover file of the same name, so an earlier interrupted attempt cannot
    // leave its tail behind the new text.
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        // write() may take fewer bytes than asked: with 100 left and 60 taken, the loop goes round
        // again for the last 40.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    bool ok = ::fsync(fd) == 0;
    // The file is closed even when fsync failed, so the descriptor does not leak; close can report
    // an error too, so both must succeed.
    return ::close(fd) == 0 && ok;
}

}  // namespace

FileSaveStore::FileSaveStore(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / "save.ini"), temp_(folder_ / "save.ini.tmp") {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec || !std::filesystem::is_directory(folder_)) {
        throw std::runtime_error("cannot create the save folder " + folder_.string() + ": " +
                                 (ec ? ec.message() : "not a folder"));
    }
    auto probe = folder_ / ".write-test";
    if (!write_file_synced(probe, "ok\n")) {
        throw std::runtime_error("cannot write in the save folder " + folder_.string() + ": " +
                                 std::strerror(errno));
    }
    std::filesystem::remove(probe, ec);
    // Started last: had the constructor thrown with the thread running, destroying a joinable
    // std::thread would end the program.
    writer_ = std::thread([this] { writer_loop(); });
}

FileSaveStore::~FileSaveStore() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the writer cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    writer_.join();
}

std::string FileSaveStore::read() {
    flush();
    std::ifstream in(file_, std::ios::binary);
    // A file that cannot be opened reads as empty text, as on a first start.
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void FileSaveStore::write(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        // Replaces a text the writer has not yet taken: of three quick saves during one slow
        // write, only the last is written next.
        pending_ = text;
    }
    wake_.notify_one();
}

void FileSaveStore::flush() {
    std::unique_lock lock(mutex_);
    // Both tests are needed: while a text is on its way to disk pending_ is already empty, and
    // only busy_ shows the work.
    done_.wait(lock, [this] { return !pending_ && !busy_; });
}

void FileSaveStore::writer_loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) break;  // stopping, and nothing left to write
        std::string text = std::move(*pending_);
        pending_.reset();
        // Set before the lock is released, so flush() never finds the store idle between taking
        // the text and writing it.
        busy_ = true;
        lock.unlock();
        write_now(text);
        lock.lock();
        busy_ = false;
        done_.notify_all();
    }
}

void FileSaveStore::write_now(const std::string& text) {
    // A failed write leaves the previous file in place; the next save tries again.
    if (!write_file_synced(temp_, text)) return;
    std::error_code ec;
    std::filesystem::rename(temp_, file_, ec);
    if (ec) return;
    // The rename changes the folder's entry, not the file's data, so the folder is synced as well
    // to make the new name last through a power loss.
    int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::filesystem::path default_save_folder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "potatofarm";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "potatofarm";
    }
    return std::filesystem::current_path() / "potatofarm";
}

}  // namespace engine
