#pragma once
// Is this the text of a whole save? The game writes a first line that names the file and an
// [end] line last, so a file cut off at any byte lacks its end. Saves written before the end
// line existed are checked by their shape instead. A save with the first line must also hold
// every game key, each a number. A file edited by hand in a text editor keeps both lines, its
// keys and its shape, and still counts as whole.
#include <string>
#include <string_view>

namespace state {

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
    bool whole() const { return verdict == Verdict::Whole; }
};

SaveCheck check_save(std::string_view text);

}  // namespace state
