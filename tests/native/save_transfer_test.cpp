// Export and import of a save while no game runs on the folder.
#include <gtest/gtest.h>

#include "native/file_save_store.h"
#include "native/save_transfer.h"
#include "save_folder_fixture.h"

namespace {

TEST(SaveTransfer, ExportThenImportRoundTrip) {
    SaveFolderFixture dir;
    const std::string save = save_with_potatoes(4242);
    SaveFolderFixture::put(dir.save(), save);
    native::export_save(dir.folder(), dir.root() / "copy.ini");
    EXPECT_EQ(SaveFolderFixture::bytes(dir.root() / "copy.ini"), save);

    SaveFolderFixture::put(dir.save(), save_with_potatoes(1));  // played on, then regretted
    native::import_save(dir.folder(), dir.root() / "copy.ini", native::real_file_system(), dir.clock());
    EXPECT_EQ(SaveFolderFixture::bytes(dir.save()), save);
    auto kept = SaveFolderFixture::names(dir.folder() / "backups");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].ends_with("-before-import.ini")) << kept[0];
    EXPECT_EQ(potatoes_in(SaveFolderFixture::bytes(dir.folder() / "backups" / kept[0])), 1);
}

TEST(SaveTransfer, DamagedOrUnreadableFilesAreRefusedAndNothingChanges) {
    SaveFolderFixture dir;
    const std::string save = save_with_potatoes(9);
    SaveFolderFixture::put(dir.save(), save);
    std::string cut = save.substr(0, save.size() / 2);
    SaveFolderFixture::put(dir.root() / "cut.ini", cut);
    std::filesystem::create_directory(dir.root() / "folder.ini");
    for (const char* name : {"cut.ini", "folder.ini", "missing.ini"}) {
        EXPECT_THROW(native::import_save(dir.folder(), dir.root() / name), native::SaveFolderError) << name;
        EXPECT_EQ(SaveFolderFixture::bytes(dir.save()), save) << name;
        EXPECT_FALSE(std::filesystem::exists(dir.folder() / "backups")) << name;
    }
    // A damaged save is not exported as if it were good.
    SaveFolderFixture::put(dir.save(), cut);
    EXPECT_THROW(native::export_save(dir.folder(), dir.root() / "out.ini"), native::SaveFolderError);
    EXPECT_FALSE(std::filesystem::exists(dir.root() / "out.ini"));
}

TEST(SaveTransfer, RefusedWhileAGameRunsOnTheFolder) {
    SaveFolderFixture dir;
    SaveFolderFixture::put(dir.save(), save_with_potatoes(9));
    SaveFolderFixture::put(dir.root() / "other.ini", save_with_potatoes(1));
    native::FileSaveStore running(dir.folder());
    EXPECT_THROW(native::import_save(dir.folder(), dir.root() / "other.ini"), native::SaveFolderError);
    EXPECT_THROW(native::export_save(dir.folder(), dir.root() / "out.ini"), native::SaveFolderError);
    EXPECT_EQ(potatoes_in(SaveFolderFixture::bytes(dir.save())), 9);
}

}  // namespace
