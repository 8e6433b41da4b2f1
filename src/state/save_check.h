#pragma once
// Is this the text of a whole save? The game writes a first line that names the file and its
// save format, and an [end] line last, so a file cut off at any byte lacks its end. Saves of
// format 0, written before those lines existed, are checked by their shape instead. A save with
// the first line must also hold every game key of its own format, each a number: a save of an
// older format lacks the keys added since, and loads them at their start values. A save of a
// newer format than the game knows is checked for the keys the game knows, and loaded; the
// keys it does not know stay in the file. A file edited by hand in a text editor keeps both
// lines, its keys and its shape, and still counts as whole.
#include <optional>
#include <string>
#include <string_view>

#include "state/game_state.h"

namespace state {

// The first line of a save of format 1; a later format names itself in it (save_first_line).
inline constexpr std::string_view kSaveFirstLine = "; potatofarm save: the [end] line below is written last";
inline constexpr std::string_view kSaveEndLine = "[end]";
inline constexpr std::string_view kSaveEndSection = "end";
// No save the game writes is larger: larger files are refused unread.
inline constexpr std::size_t kSaveSizeCap = 1 << 20;

struct SaveCheck {
    enum class Verdict {
        Whole,    // written whole, by this game or an older one
        Damaged,  // a save, but cut off, without its [save] header, with binary bytes in it, or
                  // (with the first line) a game key missing or not a number
        NotText,  // not a text this game could have written at all (an image, UTF-16, ...)
    };
    Verdict verdict = Verdict::Whole;
    std::string reason;  // for Damaged and NotText: what is wrong, in a few words
    int format = 0;      // the save format the file says it is of
    bool newer = false;  // a format later than the game's own: loaded as far as the game knows it
    bool whole() const { return verdict == Verdict::Whole; }
};

SaveCheck check_save(std::string_view text, const KeyTable& table = key_table());

// The first line of a save of `format`, and the format a first line names (nullopt for a line
// that is not a save's first line, as in a save of format 0).
std::string save_first_line(int format);
std::optional<int> save_format_of_first_line(std::string_view line);
// The save format of a whole text: its first line's, or 0.
int save_format(std::string_view text);

}  // namespace state
