// The browser's save store over a storage in memory: what reaches the storage, when, and what
// is kept beside the save.
#include <gtest/gtest.h>

#include <string>

#include "state/save_check.h"
#include "web/browser_save_store.h"

namespace {

const std::string kSave(web::kSaveKey);
const std::string kGame = std::string(state::kSaveFirstLine) + "\n[save]\nf=12\npotato=300\n[end]\n";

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

TEST(BrowserSaveStore, ARefusedPutKeepsTheOldSaveIsToldOnceAndIsMadeAgainByTheNextFlush) {
    Page page;
    page.storage.texts[kSave] = kGame;
    auto store = page.open();
    store.write("[save]\nf=13\n");
    page.storage.refuse_puts = true;
    store.flush();
    store.flush();
    EXPECT_TRUE(store.failing());
    EXPECT_EQ(page.storage.get(kSave), kGame);
    auto told = store.take_notice();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->kind, engine::SaveNotice::Kind::WriteFailed);
    EXPECT_FALSE(store.take_notice()) << "told once";
    page.storage.refuse_puts = false;
    store.flush();
    EXPECT_FALSE(store.failing());
    EXPECT_EQ(page.storage.get(kSave), "[save]\nf=13\n");
    told = store.take_notice();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->kind, engine::SaveNotice::Kind::WriteRecovered);
}

// A damaged save is kept aside, never overwritten, and the newest good backup is loaded; with
// no backup, what can be read of it; a save that is not a text at all, with no backup, is left
// as it is and the game does not start.
TEST(BrowserSaveStore, ADamagedSaveIsKeptAsideAndTheNewestGoodBackupLoaded) {
    const std::string cut = kGame.substr(0, kGame.size() - 6);
    const std::string older = std::string(state::kSaveFirstLine) + "\n[save]\nf=11\n[end]\n";
    const std::string aside = kSave + ".damaged-20261222-120000";
    {
        Page page;
        page.storage.texts[kSave] = cut;
        page.storage.texts["potatofarm/backups/save-20261221-090000.ini"] = older;
        page.storage.texts["potatofarm/backups/save-20261222-110000-before-reset.ini"] = kGame;
        page.storage.texts["potatofarm/backups/save-20261222-115959.ini"] = cut;  // damaged too
        auto store = page.open();
        EXPECT_EQ(store.read(), kGame);
        EXPECT_EQ(page.storage.get(aside), cut);
        auto told = store.take_notice();
        ASSERT_TRUE(told);
        EXPECT_EQ(told->kind, engine::SaveNotice::Kind::Restored);
        EXPECT_NE(told->detail.find("before-reset"), std::string::npos) << told->detail;
    }
    {
        Page page;
        page.storage.texts[kSave] = cut;
        auto store = page.open();
        EXPECT_EQ(store.read(), cut);
        EXPECT_EQ(page.storage.get(aside), cut);
        auto told = store.take_notice();
        ASSERT_TRUE(told);
        EXPECT_EQ(told->kind, engine::SaveNotice::Kind::Damaged);
    }
    {
        Page page;
        const std::string picture("\x89PNG\r\n\x1a\n\0\0\0", 11);
        page.storage.texts[kSave] = picture;
        EXPECT_THROW(page.open(), std::runtime_error);
        EXPECT_EQ(page.storage.get(kSave), picture);
        EXPECT_EQ(page.storage.texts.size(), 1u) << "nothing else written";
    }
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
    const std::string refused[] = {"", "shopping: potatoes\n", "[settings]\ntime_server=x\n",
                                   kGame.substr(0, kGame.size() - 4),
                                   std::string("\x89PNG\r\n\x1a\n\0\0", 10)};
    for (const std::string& not_a_save : refused) {
        EXPECT_FALSE(store.import_save(not_a_save, why)) << not_a_save;
        EXPECT_NE(why.find("not a whole save"), std::string::npos) << why;
    }
    EXPECT_EQ(page.storage.get(kSave), kGame);

    const std::string other = std::string(state::kSaveFirstLine) + "\n[save]\nf=99\n[end]\n";
    page.time.second = 5;
    ASSERT_TRUE(store.import_save(other, why)) << why;
    EXPECT_EQ(page.storage.get(kSave), other);
    EXPECT_EQ(page.storage.get("potatofarm/backups/save-20261222-120005-before-import.ini"), kGame);
}

// The menu lists every copy kept, newest first, with its date and reason, and restores any
// whole one, keeping the save not yet put as a "before-restore" restore point first.
TEST(BrowserSaveStore, KeptCopiesAreListedNewestFirstAndEachWholeOneRestores) {
    Page page;
    const std::string older = std::string(state::kSaveFirstLine) + "\n[save]\nf=11\n[end]\n";
    page.storage.texts[kSave] = kGame;
    page.storage.texts["potatofarm/backups/save-20261221-090000-before-reset.ini"] = older;
    page.storage.texts["potatofarm/backups/save-20261221-090000.2.ini"] = older;
    page.storage.texts["potatofarm/save.ini.damaged-20261220-080000"] = "[save]\nf=";
    page.storage.texts["potatofarm/backups/notes.txt"] = older;  // not ours: not listed
    auto store = page.open();                                    // backs up at 2026-12-22 12:00:00
    const std::string unsaved = std::string(state::kSaveFirstLine) + "\n[save]\nf=13\n[end]\n";
    store.write(unsaved);

    struct Row {
        std::string id, label, reason;
    };
    const Row expected[] = {
        {"potatofarm/backups/save-20261222-120000.ini", "2026-12-22 12:00:00", "backup"},
        {"potatofarm/backups/save-20261221-090000.2.ini", "2026-12-21 09:00:00", "backup"},
        {"potatofarm/backups/save-20261221-090000-before-reset.ini", "2026-12-21 09:00:00", "before-reset"},
        {"potatofarm/save.ini.damaged-20261220-080000", "2026-12-20 08:00:00", "damaged"},
    };
    const auto kept = store.kept_copies();
    ASSERT_EQ(kept.size(), std::size(expected));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].id, expected[i].id);
        EXPECT_EQ(kept[i].label, expected[i].label) << kept[i].id;
        EXPECT_EQ(kept[i].reason, expected[i].reason) << kept[i].id;
    }

    std::string why;
    EXPECT_FALSE(store.restore_copy("potatofarm/save.ini.damaged-20261220-080000", why));
    EXPECT_NE(why.find("not a whole save"), std::string::npos) << why;
    EXPECT_FALSE(store.restore_copy("potatofarm/backups/notes.txt", why));
    EXPECT_FALSE(store.restore_copy("potatofarm/backups/save-20990101-000000.ini", why));
    EXPECT_EQ(page.storage.get(kSave), kGame) << "a refused restore leaves the save";

    page.time.second = 7;
    ASSERT_TRUE(store.restore_copy("potatofarm/backups/save-20261221-090000-before-reset.ini", why)) << why;
    EXPECT_EQ(page.storage.get(kSave), older);
    EXPECT_EQ(page.storage.get("potatofarm/backups/save-20261222-120007-before-restore.ini"), unsaved);
    store.flush();
    EXPECT_EQ(page.storage.get(kSave), older) << "the unsaved text is not put over the restored save";
    EXPECT_EQ(store.kept_copies().front().reason, "before-restore");
}

}  // namespace
