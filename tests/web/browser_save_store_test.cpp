// The browser's save store over a storage in memory: what reaches the storage, when, and what
// is kept beside the save.
#include <gtest/gtest.h>

#include <string>

#include "web/browser_save_store.h"

namespace {

const std::string kSave(web::kSaveKey);
constexpr const char* kGame = "[save]\nf=12\npotato=300\n";

struct Page {
    web::MemoryKeyValueStore storage;
    engine::LocalTime time{2026, 12, 22, 12, 0, 0};
    double seconds = 0;

    web::BrowserSaveStore open(bool fresh = false) {
        return web::BrowserSaveStore(
            storage, [this] { return time; }, [this] { return seconds; }, {.fresh = fresh});
    }
    std::vector<std::string> backups() { return storage.keys(std::string(web::kBackupPrefix)); }
};

TEST(BrowserSaveStore, SavesOfOneBatchAreOnePutAtItsEnd) {
    Page page;
    auto store = page.open();
    store.write("[save]\nf=1\n");
    store.write("[save]\nf=2\n");
    EXPECT_FALSE(page.storage.get(kSave)) << "put before the batch ended";
    EXPECT_EQ(store.read(), "") << "the game reads the text it started from";
    store.flush();
    EXPECT_EQ(page.storage.get(kSave), "[save]\nf=2\n");
}

TEST(BrowserSaveStore, ARefusedPutKeepsTheOldSaveAndIsMadeAgainByTheNextFlush) {
    Page page;
    page.storage.texts[kSave] = kGame;
    auto store = page.open();
    store.write("[save]\nf=13\n");
    page.storage.refuse_puts = true;
    store.flush();
    EXPECT_TRUE(store.failing());
    EXPECT_EQ(page.storage.get(kSave), kGame);
    page.storage.refuse_puts = false;
    store.flush();
    EXPECT_FALSE(store.failing());
    EXPECT_EQ(page.storage.get(kSave), "[save]\nf=13\n");
}

TEST(BrowserSaveStore, BacksUpAtStartAndEveryTenMinutesOfPlayKeepingTheNewestTen) {
    Page page;
    page.storage.texts[kSave] = kGame;
    auto store = page.open();
    ASSERT_EQ(page.backups(), std::vector<std::string>{"potatofarm/backups/save-20261222-120000.ini"});
    EXPECT_EQ(page.storage.texts.at(page.backups()[0]), kGame);

    for (int n = 1; n <= 12; ++n) {
        page.seconds = n * web::kBackupEvery - 1;
        page.time.minute = n;
        store.write("[save]\nf=" + std::to_string(n) + "\n");
        store.flush();  // a minute short of ten: no backup
        page.seconds += 1;
        store.flush();  // nothing waiting: no put, no backup
        store.write("[save]\nf=" + std::to_string(n) + "\n");
        store.flush();
    }
    const auto kept = page.backups();
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(web::kBackupsKept));
    EXPECT_EQ(kept.front(), "potatofarm/backups/save-20261222-120300.ini");
    EXPECT_EQ(page.storage.texts.at(kept.back()), "[save]\nf=12\n");
}

TEST(BrowserSaveStore, AFreshStartKeepsTheSaveThereWasAsARestorePoint) {
    Page page;
    page.storage.texts[kSave] = kGame;
    auto store = page.open(/*fresh=*/true);
    EXPECT_EQ(store.read(), "");
    EXPECT_FALSE(page.storage.get(kSave));
    EXPECT_EQ(page.storage.get("potatofarm/backups/save-20261222-120000-before-fresh.ini"), kGame);
}

TEST(BrowserSaveStore, AnImportIsRefusedUnlessItIsASaveAndKeepsTheOldSaveFirst) {
    Page page;
    page.storage.texts[kSave] = kGame;
    auto store = page.open();
    std::string why;
    for (const char* not_a_save :
         {"", "shopping: potatoes\n", "[settings]\ntime_server=x\n", "[save]\nf=lots\n"}) {
        EXPECT_FALSE(store.import_save(not_a_save, why)) << not_a_save;
        EXPECT_NE(why.find("not a save"), std::string::npos);
    }
    EXPECT_EQ(page.storage.get(kSave), kGame);

    const std::string other = "[save]\nf=99\n";
    page.time.second = 5;
    ASSERT_TRUE(store.import_save(other, why)) << why;
    EXPECT_EQ(page.storage.get(kSave), other);
    EXPECT_EQ(page.storage.get("potatofarm/backups/save-20261222-120005-before-import.ini"), kGame);
}

}  // namespace
