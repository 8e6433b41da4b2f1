// The browser's save store: the keeper's names as keys of a storage whose keys come back in no
// sorted order (Chromium's do not), and what reaches the storage, when. The keeper's own rules
// are tested over a storage in memory (tests/save/).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/services.h"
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
    // The keys of backups and restore points, sorted.
    std::vector<std::string> kept() {
        std::vector<std::string> out;
        for (const auto& [k, text] : texts()) {
            if (k.starts_with(web::kBackupPrefix)) out.push_back(k);
        }
        return out;
    }
};

// Each name is a key under the game's prefix; a folder lists its own names only, whatever the
// order of the keys; a move is a put and a remove, never onto a name that is there; a refused
// put names its key and changes nothing.
TEST(KeyValueStorage, TheKeepersNamesAreKeysUnderTheGamesPrefix) {
    ShuffledStorage kv;
    kv.texts.texts = {{"potatofarm/save.ini", "a"},
                      {"potatofarm/save.ini.damaged-1", "b"},
                      {"potatofarm/backups/save-1.ini", "c"},
                      {"potatofarm/backups/old/deep.ini", "d"},
                      {"another-game/save.ini", "e"}};
    web::KeyValueStorage storage(kv);
    auto listed = [&](const std::string& folder) {
        save::Listing l = storage.list(folder);
        EXPECT_TRUE(l.ok());
        std::sort(l.names.begin(), l.names.end());
        return l.names;
    };
    EXPECT_EQ(listed(""), (std::vector<std::string>{"save.ini", "save.ini.damaged-1"}));
    EXPECT_EQ(listed("backups"), std::vector<std::string>{"save-1.ini"});
    EXPECT_EQ(storage.read("backups/save-1.ini").text, "c");
    EXPECT_EQ(storage.read("save-1.ini").status, save::Stored::Status::Missing);
    EXPECT_EQ(storage.describe("save.ini"), "potatofarm/save.ini");

    EXPECT_EQ(storage.move("save.ini", "save.ini.damaged-2"), "");
    EXPECT_FALSE(kv.get("potatofarm/save.ini"));
    EXPECT_EQ(kv.get("potatofarm/save.ini.damaged-2"), "a");
    EXPECT_NE(storage.move("save.ini", "save.ini.damaged-3"), "") << "nothing to move";
    EXPECT_NE(storage.move("backups/save-1.ini", "save.ini.damaged-1"), "") << "onto a name set aside";
    EXPECT_EQ(kv.get("potatofarm/save.ini.damaged-1"), "b");
    EXPECT_EQ(kv.get("potatofarm/backups/save-1.ini"), "c");
    storage.remove("save.ini.damaged-1");
    EXPECT_FALSE(kv.get("potatofarm/save.ini.damaged-1"));

    kv.texts.refuse_puts = true;
    const auto before = kv.texts.texts;
    EXPECT_NE(storage.put("save.ini", "z").find("potatofarm/save.ini"), std::string::npos);
    EXPECT_NE(storage.move("backups/save-1.ini", "save.ini.damaged-4"), "");
    EXPECT_EQ(kv.texts.texts, before);
    EXPECT_EQ(kv.texts.texts.at("another-game/save.ini"), "e");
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

// The page's store is the keeper with the page's period and start: a backup each ten minutes of
// play, the menu's ids its keys less the prefix, and save=fresh keeping the save there first.
TEST(BrowserSaveStore, KeepsTheKeepersCopiesUnderItsKeys) {
    Page page;
    page.texts()[kSave] = save_with_floor(12);
    {
        auto store = page.open();
        EXPECT_EQ(page.kept(),
                  std::vector<std::string>{"potatofarm/backups/save-20261222-120000-000001.ini"});
        page.seconds = web::kBackupEvery - 1;
        store.write(save_with_floor(13));
        store.flush();
        EXPECT_EQ(page.kept().size(), 1u) << "within the first period";
        page.seconds = web::kBackupEvery;
        store.write(save_with_floor(14));
        store.flush();
        ASSERT_EQ(page.kept().size(), 2u);
        for (const save::KeptCopy& c : store.kept_copies())
            EXPECT_TRUE(page.texts().contains(std::string(web::kKeyPrefix) + c.id)) << c.id;
        store.write(save_with_floor(15));
        store.flush();
    }
    auto fresh = page.open(/*fresh=*/true);
    EXPECT_EQ(fresh.read(), "");
    EXPECT_EQ(page.storage.get("potatofarm/backups/save-20261222-120000-000003-before-fresh.ini"),
              save_with_floor(15));
}

}  // namespace
