// Saves outlive versions: a save of every format this game has written loads to the state it
// was written with, and a key added to the table leaves each of them loading clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/services.h"
#include "state/game_state.h"
#include "state/ini.h"
#include "state/save_check.h"
#include "state/save_file.h"

namespace {

const std::filesystem::path kCorpus = std::filesystem::path(__FILE__).parent_path() / "saves";

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each save of the corpus beside what it must load to: NAME.ini and NAME.expect, whose [check]
// names the format and whether it is newer than the game's, and [state] every saved key's value.
struct CorpusSave {
    std::string name, text;
    state::IniDocument expect;
};

std::vector<CorpusSave> corpus() {
    std::vector<CorpusSave> out;
    for (const auto& e : std::filesystem::directory_iterator(kCorpus)) {
        if (e.path().extension() != ".ini") continue;
        auto expect = e.path();
        expect.replace_extension(".expect");
        out.push_back(
            {e.path().stem().string(), read_file(e.path()), state::IniDocument::parse(read_file(expect))});
    }
    return out;
}

state::GameState loaded(const std::string& text, std::span<const state::Key> table) {
    const state::IniDocument doc = state::IniDocument::parse(text);
    state::GameState s;
    state::load_keys(doc, s, state::Group::Game, table);
    state::load_keys(doc, s, state::Group::Time, table);
    return s;
}

std::string expected(const CorpusSave& c, std::string_view section, std::string_view key) {
    return c.expect.get(section, key).value_or("(not in " + c.name + ".expect)");
}

TEST(SaveFormats, EverySaveOfTheCorpusLoadsToItsState) {
    const auto saves = corpus();
    ASSERT_GE(saves.size(), 4u) << "a save of every format, at " << kCorpus;
    for (const CorpusSave& c : saves) {
        SCOPED_TRACE(c.name);
        const state::SaveCheck check = state::check_save(c.text);
        EXPECT_TRUE(check.whole()) << check.reason;
        EXPECT_EQ(std::to_string(check.format), expected(c, "check", "format"));
        EXPECT_EQ(check.newer ? "1" : "0", expected(c, "check", "newer"));
        state::GameState s = loaded(c.text, state::keys());
        for (const state::Key& k : state::keys()) {
            if (k.saved()) {
                EXPECT_EQ(state::format_number(k.field(s)), expected(c, "state", k.name)) << k.name;
            }
        }
    }
}

double ninth_on = 0, ninth_get = 0;

// The game's table with a ninth animal, added as the next format's keys: at the end.
std::vector<state::Key> with_ninth_animal() {
    std::vector<state::Key> table(state::keys().begin(), state::keys().end());
    auto last_saved = table.begin();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it->saved()) last_saved = it + 1;
    }
    const int next = state::kSaveFormat + 1;
    table.insert(
        last_saved,
        {{"ani9on", [](state::GameState&) -> double& { return ninth_on; }, 0, state::Group::Game, next},
         {"ani9get", [](state::GameState&) -> double& { return ninth_get; }, 0, state::Group::Game, next}});
    return table;
}

TEST(SaveFormats, ANewKeyLeavesEveryOlderSaveLoadingClean) {
    const std::vector<state::Key> table = with_ninth_animal();
    const state::KeyTable ninth{table, state::kSaveFormat + 1};
    ASSERT_TRUE(state::in_save_order(table, ninth.format));
    for (const CorpusSave& c : corpus()) {
        SCOPED_TRACE(c.name);
        const state::SaveCheck check = state::check_save(c.text, ninth);
        EXPECT_TRUE(check.whole()) << check.reason;
        EXPECT_FALSE(check.newer);
        ninth_on = ninth_get = -1;
        state::GameState s = loaded(c.text, table);
        for (const state::Key& k : state::keys()) {
            if (k.saved()) {
                EXPECT_EQ(state::format_number(k.field(s)), expected(c, "state", k.name)) << k.name;
            }
        }
        // The new keys: what the save holds (a save of the ninth animal's own format), else
        // their start values.
        const bool has_ninth = check.format > state::kSaveFormat;
        EXPECT_EQ(ninth_get, has_ninth ? 3 : 0);
        EXPECT_EQ(ninth_on, has_ninth ? 1 : 0);
    }
    // A save of the new format lacking a key of it is damaged, as one of today's is.
    std::string text = read_file(kCorpus / "format2.ini");
    text.erase(text.find("ani9get=3\n"), 10);
    EXPECT_EQ(state::check_save(text, ninth).verdict, state::SaveCheck::Verdict::Damaged);
    EXPECT_TRUE(state::check_save(text).whole()) << "the game of today never knew the key";
}

// The save code stores values by position in the table's order: a key of a new format put
// anywhere but after every saved key would shift the values of every older code.
TEST(SaveFormats, AKeyInTheWrongPlaceBreaksTheSaveOrder) {
    std::vector<state::Key> table = with_ninth_animal();
    const int next = state::kSaveFormat + 1;
    EXPECT_FALSE(state::in_save_order(table, state::kSaveFormat)) << "a key of a format the table is not of";
    std::vector<state::Key> beside_its_kin(state::keys().begin(), state::keys().end());
    const auto eighth = std::find_if(beside_its_kin.begin(), beside_its_kin.end(),
                                     [](const state::Key& k) { return k.name == "ani8get"; });
    ASSERT_NE(eighth, beside_its_kin.end());
    beside_its_kin.insert(eighth + 1, *std::find_if(table.begin(), table.end(),
                                                    [](const state::Key& k) { return k.name == "ani9get"; }));
    EXPECT_FALSE(state::in_save_order(beside_its_kin, next)) << "the ninth animal beside the eighth";
    // An unsaved field may stand anywhere.
    table.insert(table.begin(), {"scratch", nullptr, 0, state::Group::None, 0});
    EXPECT_TRUE(state::in_save_order(table, next));
}

// A save from a newer game is loaded as far as this game knows it, and the keys it does not
// know are written back as they were, so going back to the newer game loses nothing.
TEST(SaveFormats, ASaveFromANewerGameKeepsWhatThisGameDoesNotKnow) {
    engine::MemorySaveStore store;
    store.set_text(read_file(kCorpus / "format2.ini"));
    state::SaveFile file(store);
    EXPECT_TRUE(file.from_newer_game());
    state::GameState s;
    file.gameload(s);
    file.timeload(s);
    s.potato += 1;
    file.gamesave(s);
    file.timesave(s);
    const std::string written = store.text();
    EXPECT_NE(written.find("\nani9on=1\nani9get=3\n"), std::string::npos) << written;
    EXPECT_TRUE(written.starts_with(state::save_first_line(state::kSaveFormat)))
        << "told as what this game wrote";
    EXPECT_TRUE(state::check_save(written).whole());
}

}  // namespace
