#pragma once
// The save keeper's storage in the save folder: its names are paths under the folder, and
// "save.ini" is written through a link to the file the link points to.
#include "native/save_folder.h"
#include "save/storage.h"

namespace native {

class FolderStorage final : public save::Storage {
public:
    explicit FolderStorage(SaveFolder& folder) : folder_(folder), fs_(folder.file_system()) {}

    save::Stored read(const std::string& name) override;
    std::string put(const std::string& name, std::string_view text) override;
    std::string move(const std::string& from, const std::string& to) override;
    void remove(const std::string& name) override;
    save::Listing list(const std::string& folder) override;
    std::string describe(const std::string& name) const override { return path(name).string(); }

private:
    std::filesystem::path path(const std::string& name) const { return folder_.folder() / name; }

    SaveFolder& folder_;
    FileSystem& fs_;
};

}  // namespace native
