// A save replaced by the player's choice, over a storage in memory: an import, a kept copy
// restored, a new game. Each keeps the save it replaces first, and takes only a whole save.
#include <gtest/gtest.h>

#include <optional>

#include "memory_storage.h"
#include "save/kept_names.h"
#include "save/save_keeper.h"
#include "state/save_check.h"

namespace {

using Start = save::SaveKeeper::Start;
const std::string kSave(save::kSaveName);

// Two imports within one second keep two restore points, each of the save it replaced.
TEST(KeeperReplace, EachImportKeepsTheSaveItReplaces) {
    Keeper k;
    k.storage.texts[kSave] = save_with_floor(12);
    auto keeper = k.open();
    keeper.write(save_with_floor(13));
    std::string why;
    ASSERT_TRUE(keeper.import_save(save_with_floor(98), why)) << why;
    ASSERT_TRUE(keeper.import_save(save_with_floor(99), why)) << why;
    EXPECT_EQ(floor_in(k.storage.texts.at(kSave)), 99);
    const auto points = k.storage.names("-before-import.ini");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(floor_in(k.storage.texts.at(points[0])), 13);
    EXPECT_EQ(floor_in(k.storage.texts.at(points[1])), 98);
}

// An import is refused unless it is a whole save; a refused one, or one whose save there
// cannot be kept first, changes nothing.
TEST(KeeperReplace, AnImportIsRefusedUnlessItIsASaveAndKeepsTheOldSaveFirst) {
    Keeper k;
    k.storage.texts[kSave] = save_with_floor(12);
    auto keeper = k.open();
    keeper.flush();
    const auto before = k.storage.texts;
    std::string why;
    const std::string whole = save_with_floor(98);
    const std::string refused[] = {"",
                                   "shopping: potatoes\n",
                                   "[settings]\ntime_server=x\n",
                                   whole.substr(0, whole.size() - 4),
                                   std::string("\x89PNG\r\n\x1a\n\0\0", 10),
                                   whole + std::string(state::kSaveSizeCap, ';')};
    using Refusal = save::SaveKeeper::Refusal;
    for (const std::string& not_a_save : refused) {
        Refusal kind = Refusal::NotStored;
        EXPECT_FALSE(keeper.import_save(not_a_save, why, &kind)) << not_a_save.substr(0, 40);
        EXPECT_NE(why.find("not a whole save"), std::string::npos) << why;
        EXPECT_EQ(kind, Refusal::NotASave) << not_a_save.substr(0, 40);
    }
    EXPECT_EQ(k.storage.texts, before);

    ASSERT_TRUE(keeper.import_save(whole, why)) << why;
    EXPECT_EQ(floor_in(k.storage.texts.at(kSave)), 98);
    const auto imported = k.storage.texts;
    k.storage.refuse_puts = true;
    Refusal kind = Refusal::NotASave;
    EXPECT_FALSE(keeper.import_save(save_with_floor(97), why, &kind));
    EXPECT_NE(why.find("could not be kept first"), std::string::npos) << why;
    EXPECT_EQ(kind, Refusal::NotStored);
    EXPECT_EQ(k.storage.texts, imported);
}

// The menu's list: every kept copy with an id, a date and its reason, newest first; a copy is
// restored through the import's checks, the save there kept first.
TEST(KeeperReplace, KeptCopiesAreListedAndOneIsRestored) {
    Keeper k;
    k.storage.texts[kSave] = save_with_floor(12);
    k.storage.texts["backups/save-20261220-080000.ini"] = save_with_floor(5);
    k.storage.texts["save.ini.damaged-20261219-070000"] = "[save]\nf=";
    auto keeper = k.open();
    keeper.write(save_with_floor(60));
    keeper.flush();
    const auto copies = keeper.kept_copies();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0].id, "backups/save-20261222-120000-000001.ini");
    EXPECT_EQ(copies[0].label, "2026-12-22 12:00:00");
    EXPECT_EQ(copies[0].reason, "backup");
    EXPECT_EQ(copies[1].id, "backups/save-20261220-080000.ini");
    EXPECT_EQ(copies[1].label, "2026-12-20 08:00:00");
    EXPECT_EQ(copies[2].reason, "damaged");

    std::string why;
    using Refusal = save::SaveKeeper::Refusal;
    Refusal kind = Refusal::NotStored;
    EXPECT_FALSE(keeper.restore_copy(copies[2].id, why, &kind));
    EXPECT_NE(why.find("not a whole save"), std::string::npos) << why;
    EXPECT_EQ(kind, Refusal::CopyUnreadable);
    EXPECT_FALSE(keeper.restore_copy("save.ini", why, &kind)) << "only kept copies";
    EXPECT_EQ(kind, Refusal::NoSuchCopy);
    k.storage.unreadable.insert(copies[1].id);
    EXPECT_FALSE(keeper.restore_copy(copies[1].id, why, &kind));
    EXPECT_EQ(kind, Refusal::CopyUnreadable);
    EXPECT_NE(why.find("mem/" + copies[1].id + " cannot be read"), std::string::npos) << why;
    EXPECT_EQ(floor_in(k.storage.texts.at(kSave)), 60) << "nothing restored";
    k.storage.unreadable.clear();
    ASSERT_TRUE(keeper.restore_copy(copies[1].id, why)) << why;
    EXPECT_EQ(floor_in(k.storage.texts.at(kSave)), 5);
    EXPECT_EQ(floors_of(k, keeper, "before-restore"), std::vector<double>{60});
}

// A new game keeps the save there first: a whole one as a restore point (save.ini stays until
// the new game's first save), one that cannot be read moved aside; where it cannot be kept,
// the new game does not start and nothing changes.
TEST(KeeperReplace, AFreshStartKeepsTheSaveThereWasFirst) {
    {
        Keeper k;
        k.storage.texts[kSave] = save_with_floor(12);
        auto keeper = k.open(Start::Fresh);
        EXPECT_EQ(keeper.read(), "");
        EXPECT_EQ(floors_of(k, keeper, "before-fresh"), std::vector<double>{12});
        EXPECT_EQ(floor_in(k.storage.texts.at(kSave)), 12) << "kept until the first save";
        keeper.write(save_with_floor(1));
        keeper.flush();
        EXPECT_EQ(floor_in(k.storage.texts.at(kSave)), 1);
    }
    {
        Keeper k;
        k.storage.texts[kSave] = save_with_floor(12);
        k.storage.unreadable.insert(kSave);
        auto keeper = k.open(Start::Fresh);
        EXPECT_EQ(keeper.read(), "");
        EXPECT_FALSE(k.storage.texts.contains(kSave));
        EXPECT_EQ(k.storage.with_prefix(save::kAsidePrefix).size(), 1u);
    }
    {
        Keeper k;
        k.storage.texts[kSave] = save_with_floor(12);
        k.storage.refuse_puts = true;
        const auto before = k.storage.texts;
        try {
            auto keeper = k.open(Start::Fresh);
            ADD_FAILURE() << "a new game started without keeping the old";
        } catch (const save::SaveError& e) {
            EXPECT_NE(std::string(e.what()).find("could not be kept first"), std::string::npos) << e.what();
        }
        EXPECT_EQ(k.storage.texts, before);
    }
}

}  // namespace

// What the menu shows before the player is asked: the text an import or a restore would take,
// or the refusal it would give, with nothing written, not even a restore point.
TEST(KeeperReplace, ACheckBeforeAskingSaysWhatWouldBeTakenAndWritesNothing) {
    Keeper k;
    k.storage.texts[kSave] = save_with_floor(12);
    k.storage.texts["backups/save-20261220-080000.ini"] = save_with_floor(5);
    k.storage.texts["backups/save-20261221-080000.ini"] = save_with_floor(6);
    k.storage.texts["save.ini.damaged-20261219-070000"] = "[save]\nf=";
    k.storage.unreadable.insert("backups/save-20261221-080000.ini");
    auto keeper = k.open();
    keeper.flush();
    const auto before = k.storage.texts;
    using Refusal = save::SaveKeeper::Refusal;
    struct Case {
        std::string id;
        std::optional<Refusal> refusal;  // none: taken
    };
    const Case cases[] = {{"backups/save-20261220-080000.ini", std::nullopt},
                          {"backups/save-20261221-080000.ini", Refusal::CopyUnreadable},
                          {"save.ini.damaged-20261219-070000", Refusal::CopyUnreadable},
                          {"backups/save-20991231-000000.ini", Refusal::NoSuchCopy},
                          {"save.ini", Refusal::NoSuchCopy}};
    for (const Case& c : cases) {
        std::string why;
        Refusal kind = Refusal::NotStored;
        const std::optional<std::string> text = keeper.checked_copy(c.id, why, &kind);
        EXPECT_EQ(text.has_value(), !c.refusal) << c.id << ": " << why;
        if (c.refusal) {
            EXPECT_EQ(kind, *c.refusal) << c.id;
        } else if (text) {
            EXPECT_EQ(*text, before.at(c.id));
        }
    }
    std::string why;
    EXPECT_EQ(save::SaveKeeper::checked_import(save_with_floor(40), why), save_with_floor(40));
    Refusal kind = Refusal::NotStored;
    EXPECT_FALSE(save::SaveKeeper::checked_import("[save]\nf=4", why, &kind));
    EXPECT_EQ(kind, Refusal::NotASave);
    EXPECT_EQ(k.storage.texts, before) << "a check writes nothing";
}
