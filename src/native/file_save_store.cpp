#include "native/file_save_store.h"

#include <cstdlib>
#include <ostream>

#include "state/save_check.h"

namespace native {

namespace {

SaveFolder::LocalClock local_clock(SaveFolder::LocalClock given) {
    if (given) return given;
    return [] { return engine::SystemClock().now(); };
}

}  // namespace

FileSaveStore::FileSaveStore(std::filesystem::path folder, Options options)
    : fs_(options.fs ? *options.fs : real_file_system()),
      folder_(std::move(folder), fs_, local_clock(std::move(options.now))),
      file_(folder_.save_file()),
      backup_every_(options.backup_every) {
    open_save();
    newest_ = loaded_;
    last_backup_ = std::chrono::steady_clock::now();
    writer_ = std::thread([this] { writer_loop(); });
}

FileSaveStore::~FileSaveStore() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    writer_.join();
}

void FileSaveStore::open_save() {
    using Status = OutsideFile::Status;
    OutsideFile f = folder_.read_save();
    if (f.status == Status::Missing) return;  // a first start
    if (f.status != Status::Read) {
        load_backup_instead("cannot be read (" + f.reason + ")", false, {});
        return;
    }
    state::SaveCheck check = state::check_save(f.text);
    switch (check.verdict) {
        case state::SaveCheck::Verdict::Whole:
            loaded_ = std::move(f.text);
            backups_.push_back({"", loaded_});  // the start-up backup, written by the writer
            return;
        case state::SaveCheck::Verdict::Damaged:
            load_backup_instead("is damaged (" + check.reason + ")", true, f.text);
            return;
        case state::SaveCheck::Verdict::NotText:
            load_backup_instead("cannot be read (" + check.reason + ")", false, {});
            return;
    }
}

void FileSaveStore::load_backup_instead(const std::string& what_is_wrong, bool readable,
                                        const std::string& text) {
    const std::string about = file_.string() + " " + what_is_wrong;
    auto backup = folder_.newest_good_backup();
    if (!backup && !readable) {
        throw SaveFolderError(about + "; it was left as it is and there is no backup to load");
    }
    std::string error;
    auto aside = folder_.move_aside(error);
    if (!error.empty()) throw SaveFolderError(about + "; " + error);
    if (backup) {
        loaded_ = std::move(backup->text);
        post(engine::SaveNotice::Kind::Restored, about + "; it was kept as " + aside.string() +
                                                     " and the backup " + backup->file.string() +
                                                     " was loaded");
    } else {
        loaded_ = text;
        post(engine::SaveNotice::Kind::Damaged,
             about + "; it was kept as " + aside.string() +
                 "; with no backup to load, what could be read of it was loaded");
    }
}

void FileSaveStore::post(engine::SaveNotice::Kind kind, std::string detail) {
    notices_.push_back({kind, std::move(detail)});
}

void FileSaveStore::write(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        pending_ = text;
        newest_ = text;
    }
    wake_.notify_one();
}

void FileSaveStore::keep_restore_point(std::string_view reason) {
    {
        std::lock_guard lock(mutex_);
        backups_.push_back({std::string(reason), newest_});
    }
    wake_.notify_one();
}

void FileSaveStore::flush() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !pending_ && backups_.empty() && !busy_; });
}

std::optional<engine::SaveNotice> FileSaveStore::take_notice() {
    std::lock_guard lock(mutex_);
    if (notices_.empty()) return std::nullopt;
    engine::SaveNotice n = std::move(notices_.front());
    notices_.pop_front();
    return n;
}

std::optional<std::string> FileSaveStore::last_save_failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

bool FileSaveStore::tell_last_save_failure(std::ostream& err) const {
    auto failure = last_save_failure();
    if (failure) {
        err << "potatofarm: the last save failed, so the play since the last good save is lost: " << *failure
            << "\n";
    }
    return failure.has_value();
}

void FileSaveStore::writer_loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return pending_ || !backups_.empty() || stopping_; });
        // Backups first: they are rare, and saves on every frame would never let one through.
        if (!backups_.empty()) {
            BackupJob job = std::move(backups_.front());
            backups_.pop_front();
            busy_ = true;
            lock.unlock();
            write_backup(job);
            lock.lock();
        } else if (pending_) {
            std::string text = std::move(*pending_);
            pending_.reset();
            busy_ = true;
            lock.unlock();
            write_save(text);
            lock.lock();
        } else {
            break;  // stopping, and nothing left to write
        }
        busy_ = false;
        done_.notify_all();
    }
}

// Runs on the writer thread.
void FileSaveStore::write_save(const std::string& text) {
    std::string error = folder_.write_save(text);
    std::lock_guard lock(mutex_);
    if (!error.empty()) {
        if (!failure_) post(engine::SaveNotice::Kind::WriteFailed, "the game could not be saved: " + error);
        failure_ = error;
        return;
    }
    if (failure_)
        post(engine::SaveNotice::Kind::WriteRecovered, "the game is saved again in " + file_.string());
    failure_.reset();
    auto now = std::chrono::steady_clock::now();
    if (now - last_backup_ >= backup_every_) {
        last_backup_ = now;
        backups_.push_back({"", text});
    }
}

// Runs on the writer thread.
void FileSaveStore::write_backup(const BackupJob& job) {
    std::string error = folder_.write_backup(job.reason, job.text);
    if (error.empty()) return;
    std::lock_guard lock(mutex_);
    if (backup_failure_told_) return;
    backup_failure_told_ = true;
    post(engine::SaveNotice::Kind::BackupFailed, "a backup could not be written: " + error);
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

}  // namespace native
