#pragma once
// gameload / gamesave / timeload / timesave: the record to and from "save.ini", section "save".
#include <optional>

#include "engine/services.h"
#include "state/game_state.h"
#include "state/ini.h"

namespace state {

inline constexpr std::string_view kSaveSection = "save";

// The number a save writes for a field: itself, the largest number for one that grew past it,
// and none (the key keeps its last value) for one that is not a number.
std::optional<double> savable(double v);

// The whole file of a save's document: the game's first line, the document, the end line.
std::string save_text(const IniDocument& doc);

// Puts each key of group `g` of `table` from the document into the record: its value, or its
// load default where the save has none (a save of an older format, or a key not a number).
void load_keys(const IniDocument& doc, GameState& s, Group g, std::span<const Key> table = keys());

class SaveFile {
public:
    explicit SaveFile(engine::SaveStore& store) : store_(store) {}

    void gameload(GameState& s) { load(s, Group::Game); }
    void gamesave(const GameState& s) { save(s, Group::Game); }
    void timeload(GameState& s) { load(s, Group::Time); }
    void timesave(const GameState& s) { save(s, Group::Time); }
    // The save read was written by a newer game, in a format this one does not know: loaded
    // as far as this game knows it, its other keys kept as they were.
    bool from_newer_game() {
        document();
        return read_format_ > kSaveFormat;
    }

private:
    // Each routine reads or writes only the keys of its group (daytime belongs to both),
    // and every save writes the whole file, so the other group's keys stay as they were.
    void load(GameState& s, Group g);
    void save(const GameState& s, Group g);
    IniDocument& document();

    engine::SaveStore& store_;
    std::optional<IniDocument> doc_;  // read from the store once, then kept in memory
    int read_format_ = 0;             // the save format of the text read
};

}  // namespace state
