// The browser's save store over a storage in memory whose keys come back in no sorted order
// (Chromium's do not): what reaches the storage, when, and what is kept beside the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/services.h"
#include "state/save_check.h"
#include "state/save_file.h"
#include "web/browser_save_store.h"

namespace {

const std::string kSave(web::kSaveKey);

std::string save_with_floor(double f) {
    engine::MemorySaveStore store;
    state::SaveFile file(store);
    state::GameState s;
    s.f = f;
    file.gamesave(s);
    return store.text();
}

double floor_in(const std::string& text) {
    engine::MemorySaveStore store;
    store.set_text(text);
    state::GameState s;
    state::SaveFile(store).gameload(s);
    return s.f;
}

const std::string kGame = save_with_floor(12);

// Keys in a shuffled order, different at every call.
class ShuffledStorage final : public web::KeyValueStore {
public:
    std::optional<std::string> get(const std::string& key) override { return texts.get(key); }
    bool put(const std::string& key, const std::string& text) override { return texts.put(key, text); }
    void remove(const std::string& key) override { texts.remove(key); }
    std::vector<std::string> keys(const std::string& prefix) override {
        auto out = texts.keys(prefix);
        std::shuffle(out.begin(), out.end(), order_);
        return out;
    }
    web::MemoryKeyValueStore texts;

private:
    std::mt19937 order_{7};
};

struct Page {
    ShuffledStorage storage;
    engine::LocalTime time{2026, 12, 22, 12, 0, 0};
    double seconds = 0;

    web::BrowserSaveStore open(bool fresh = false) {
        return web::BrowserSaveStore(
            storage, [this] { return time; }, [this] { return seconds; }, {.fresh = fresh});
    }
    std::map<std::string, std::string>& texts() { return storage.texts.texts; }
    // Keys that hold the given reason's copies ("-before-reset.ini", or ".ini" for any), sorted.
    std::vector<std::string> kept(const std::string& ending = ".ini") {
        std::vector<std::string> out;
        for (const auto& [k, text] : texts()) {
            if (k.starts_with(web::kBackupPrefix) && k.ends_with(ending)) out.push_back(k);
        }
        return out;
    }
    std::vector<double> plain_backup_floors() {
        std::vector<double> out;
        for (const save::KeptCopy& c : store_copies()) {
            if (c.reason == "backup") out.push_back(floor_in(texts().at("potatofarm/" + c.id)));
        }
        return out;
    }
    std::vector<save::KeptCopy> store_copies() { return open_for_listing().kept_copies(); }
    web::BrowserSaveStore open_for_listing() { return open(); }
};

std::optional<engine::SaveNotice::Kind> notice(web::BrowserSaveStore& store) {
    auto n = store.take_notice();
    if (!n) return std::nullopt;
    return n->kind;
}

TEST(BrowserSaveStore, SavesOfOneBatchAreOnePutAtItsEnd) {
    Page page;
    auto store = page.open();
    store.write(save_with_floor(1));
    store.write(save_with_floor(2));
    EXPECT_FALSE(page.storage.get(kSave)) << "put before the batch ended";
    EXPECT_EQ(store.read(), "") << "the game reads the text it started from";
    store.flush();
    EXPECT_EQ(page.storage.get(kSave), save_with_floor(2));
}

TEST(BrowserSaveStore, ARefusedPutKeepsTheOldSaveIsToldOnceAndIsMadeAgainByTheNextFlush) {
    Page page;
    page.texts()[kSave] = kGame;
    auto store = page.open();
    store.write(save_with_floor(13));
    page.storage.texts.refuse_puts = true;
    store.flush();
    store.write(save_with_floor(13));
    store.flush();
    EXPECT_TRUE(store.failing());
    EXPECT_EQ(page.storage.get(kSave), kGame);
    EXPECT_EQ(notice(store), engine::SaveNotice::Kind::WriteFailed);
    EXPECT_FALSE(store.take_notice()) << "told once";
    page.storage.texts.refuse_puts = false;
    store.write(save_with_floor(13));
    store.flush();
    EXPECT_FALSE(store.failing());
    EXPECT_EQ(page.storage.get(kSave), save_with_floor(13));
    EXPECT_EQ(notice(store), engine::SaveNotice::Kind::WriteRecovered);
}

// A full storage at start-up: the game starts from its save, and the player hears that saving
// is refused as of any refused save; the damaged save's copy waits for room too.
TEST(BrowserSaveStore, AFullStorageAtStartStartsTheGameAndSaysSavingIsRefused) {
    {
        Page page;
        page.texts()[kSave] = kGame;
        page.storage.texts.refuse_puts = true;
        auto store = page.open();
        EXPECT_EQ(store.read(), kGame);
        store.write(save_with_floor(13));
        store.flush();
        EXPECT_EQ(notice(store), engine::SaveNotice::Kind::BackupFailed);
        EXPECT_EQ(notice(store), engine::SaveNotice::Kind::WriteFailed);
    }
    {
        Page page;
        const std::string cut = kGame.substr(0, kGame.size() / 2);
        page.texts()[kSave] = cut;
        page.texts()["potatofarm/backups/save-20261221-090000.ini"] = save_with_floor(11);
        page.storage.texts.refuse_puts = true;
        auto store = page.open();
        EXPECT_EQ(floor_in(store.read()), 11);
        EXPECT_EQ(notice(store), engine::SaveNotice::Kind::Restored);
        EXPECT_EQ(notice(store), engine::SaveNotice::Kind::WriteFailed);
        EXPECT_EQ(page.storage.get(kSave), cut) << "not overwritten before its copy is kept";
        page.storage.texts.refuse_puts = false;
        store.write(save_with_floor(14));
        store.flush();
        EXPECT_EQ(floor_in(*page.storage.get(kSave)), 14);
        EXPECT_EQ(page.storage.get("potatofarm/" + store.kept_copies().front().id), cut);
    }
}

// A damaged save is copied aside and the newest good backup written in its place; with no
// backup, what can be read of it is loaded; one that is not a text at all, with no backup, is
// left as it is and the game does not start.
TEST(BrowserSaveStore, ADamagedSaveIsKeptAsideAndTheNewestGoodBackupLoaded) {
    const std::string cut = kGame.substr(0, kGame.size() - 6);
    {
        Page page;
        page.texts()[kSave] = cut;
        page.texts()["potatofarm/backups/save-20261221-090000.ini"] = save_with_floor(11);
        page.texts()["potatofarm/backups/save-20261222-110000-before-reset.ini"] = kGame;
        page.texts()["potatofarm/backups/save-20261222-115959.ini"] = cut;  // damaged too
        auto store = page.open();
        EXPECT_EQ(store.read(), kGame);
        EXPECT_EQ(page.storage.get(kSave), kGame) << "written before the game starts";
        EXPECT_EQ(page.storage.get("potatofarm/save.ini.damaged-20261222-120000-000001"), cut);
        auto told = store.take_notice();
        ASSERT_TRUE(told);
        EXPECT_EQ(told->kind, engine::SaveNotice::Kind::Restored);
        EXPECT_NE(told->detail.find("before-reset"), std::string::npos) << told->detail;
    }
    {
        Page page;
        page.texts()[kSave] = cut;
        auto store = page.open();
        EXPECT_EQ(store.read(), cut);
        EXPECT_EQ(notice(store), engine::SaveNotice::Kind::Damaged);
        EXPECT_EQ(page.kept(), std::vector<std::string>{}) << "no backup of a damaged save";
        EXPECT_EQ(page.texts().size(), 2u) << "the save and its copy aside";
    }
    {
        Page page;
        const std::string picture("\x89PNG\r\n\x1a\n\0\0\0", 11);
        page.texts()[kSave] = picture;
        EXPECT_THROW(page.open(), std::runtime_error);
        EXPECT_EQ(page.storage.get(kSave), picture);
        EXPECT_EQ(page.texts().size(), 1u) << "nothing else written";
    }
}

// Twelve ten-minute periods of play: a backup each, the newest ten kept, the newest good one
// chosen for a damaged save, whatever order the storage lists its keys in.
TEST(BrowserSaveStore, BacksUpEveryPeriodKeepsTheNewestTenAndRestoresTheNewestGood) {
    Page page;
    page.texts()[kSave] = kGame;
    {
        auto store = page.open();
        ASSERT_EQ(page.kept(),
                  std::vector<std::string>{"potatofarm/backups/save-20261222-120000-000001.ini"});
        for (int n = 1; n <= 12; ++n) {
            page.seconds = n * web::kBackupEvery;
            page.time.minute = n;
            store.write(save_with_floor(100 + n));
            store.flush();
        }
    }
    std::vector<double> expected;
    for (int f = 112; f >= 103; --f) expected.push_back(f);
    EXPECT_EQ(page.plain_backup_floors(), expected);

    page.texts()[page.kept().back()] = "; potatofarm save: the [end] line below is written last\n[sa";
    page.texts()[kSave] = "[save]\nf=";
    EXPECT_EQ(floor_in(page.open().read()), 111) << "the damaged newest backup passed over";
}

// save=fresh: the save there is kept first; it stays until the new game's first save.
TEST(BrowserSaveStore, AFreshStartKeepsTheSaveThereWasAsARestorePoint) {
    Page page;
    page.texts()[kSave] = kGame;
    auto store = page.open(/*fresh=*/true);
    EXPECT_EQ(store.read(), "");
    EXPECT_EQ(page.storage.get("potatofarm/backups/save-20261222-120000-000001-before-fresh.ini"), kGame);
    store.write(save_with_floor(1));
    store.flush();
    EXPECT_EQ(page.storage.get(kSave), save_with_floor(1));
}

// The old man's offer is taken in the same batch as the save before it: the restore point
// holds that save, which never reached the storage.
TEST(BrowserSaveStore, ARestorePointHoldsTheSaveNotYetWritten) {
    Page page;
    page.texts()[kSave] = kGame;
    auto store = page.open();
    store.write(save_with_floor(50));
    store.keep_restore_point("before-reset");
    store.write(save_with_floor(1));
    store.flush();
    const auto points = page.kept("-before-reset.ini");
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(floor_in(page.texts().at(points[0])), 50);
    EXPECT_EQ(floor_in(*page.storage.get(kSave)), 1);
}

TEST(BrowserSaveStore, AnImportIsRefusedUnlessItIsASaveAndKeepsTheOldSaveFirst) {
    Page page;
    page.texts()[kSave] = kGame;
    auto store = page.open();
    std::string why;
    const std::string refused[] = {"", "shopping: potatoes\n", "[settings]\ntime_server=x\n",
                                   kGame.substr(0, kGame.size() - 4),
                                   std::string("\x89PNG\r\n\x1a\n\0\0", 10)};
    using Refusal = save::SaveKeeper::Refusal;
    for (const std::string& not_a_save : refused) {
        Refusal kind = Refusal::NotStored;
        EXPECT_FALSE(store.import_save(not_a_save, why, &kind)) << not_a_save;
        EXPECT_NE(why.find("not a whole save"), std::string::npos) << why;
        EXPECT_EQ(kind, Refusal::NotASave) << not_a_save;
    }
    EXPECT_EQ(page.storage.get(kSave), kGame);

    ASSERT_TRUE(store.import_save(save_with_floor(98), why)) << why;
    EXPECT_EQ(floor_in(*page.storage.get(kSave)), 98);

    page.storage.texts.refuse_puts = true;
    Refusal kind = Refusal::NotASave;
    EXPECT_FALSE(store.import_save(save_with_floor(97), why, &kind)) << "the save there could not be kept";
    EXPECT_NE(why.find("could not be kept first"), std::string::npos) << why;
    EXPECT_EQ(kind, Refusal::NotStored);
}

// The page's menu: every kept copy with an id, a date and its reason, newest first; a copy is
// restored through the import's checks, the save there kept first.
TEST(BrowserSaveStore, KeptCopiesAreListedAndOneIsRestored) {
    Page page;
    page.texts()[kSave] = kGame;
    page.texts()["potatofarm/backups/save-20261220-080000.ini"] = save_with_floor(5);
    page.texts()["potatofarm/save.ini.damaged-20261219-070000"] = "[save]\nf=";
    auto store = page.open();
    store.write(save_with_floor(60));
    store.flush();
    const auto copies = store.kept_copies();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0].id, "backups/save-20261222-120000-000001.ini");
    EXPECT_EQ(copies[0].label, "2026-12-22 12:00:00");
    EXPECT_EQ(copies[0].reason, "backup");
    EXPECT_EQ(copies[1].label, "2026-12-20 08:00:00");
    EXPECT_EQ(copies[2].reason, "damaged");

    std::string why;
    using Refusal = save::SaveKeeper::Refusal;
    Refusal kind = Refusal::NotStored;
    EXPECT_FALSE(store.restore_copy(copies[2].id, why, &kind));
    EXPECT_NE(why.find("not a whole save"), std::string::npos) << why;
    EXPECT_EQ(kind, Refusal::CopyUnreadable);
    EXPECT_FALSE(store.restore_copy("save.ini", why, &kind)) << "only kept copies";
    EXPECT_EQ(kind, Refusal::NoSuchCopy);
    ASSERT_TRUE(store.restore_copy(copies[1].id, why)) << why;
    EXPECT_EQ(floor_in(*page.storage.get(kSave)), 5);
    const auto before = page.kept("-before-restore.ini");
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(floor_in(page.texts().at(before[0])), 60);
}

}  // namespace
