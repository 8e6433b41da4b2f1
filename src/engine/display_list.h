#pragma once
// What a frame draws and plays, as plain data. The front ends execute it; tests read it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's logical screen, in logical pixels: every front end scales it to fit.
inline constexpr int kScreenWidth = 360;
inline constexpr int kScreenHeight = 640;

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};

enum class Align { Left, Centre, Right };

struct DrawCommand {
    enum class Kind { Sprite, Text, Bar, Rect };
    Kind kind = Kind::Sprite;
    std::string name;  // sprite name, or the text itself
    int frame = 0;
    double x = 0, y = 0;    // sprite anchor, text anchor, or top-left corner
    double x2 = 0, y2 = 0;  // bottom-right corner of a bar or rectangle
    double angle = 0;       // degrees counter-clockwise
    double percent = 0;     // bar fill from the left, 0..100
    Align align = Align::Left;
    Color color = kBlack;   // text colour, bar fill, rectangle fill
    Color back = kWhite;    // bar background
    Color border = kBlack;  // bar border
    bool outline = false;   // rectangle drawn as an outline only
    double scale = 1;       // text drawn at this fraction of the font's size, about its anchor
    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

using DisplayList = std::vector<DrawCommand>;

struct SoundCommand {
    enum class Kind { Play, Loop, Stop };
    Kind kind = Kind::Play;
    std::string cue;
    friend bool operator==(const SoundCommand&, const SoundCommand&) = default;
};

using SoundList = std::vector<SoundCommand>;

// A message box put on the screen, told for logs and tests: the game draws its boxes itself,
// so a front end has nothing to do with these. `after` is how many sound commands the world
// had raised before it, so that a log can tell sounds and messages in the order they came.
struct ShownMessage {
    std::string text;
    std::size_t after = 0;
    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

using MessageList = std::vector<ShownMessage>;

// Cues named so are music: one tune at a time, which a front end keeps playing while the game
// is silent (hidden, or catching up), so that it is there on the return.
inline constexpr std::string_view kMusicCuePrefix = "sd_bgm";
inline bool is_music(std::string_view cue) {
    return cue.starts_with(kMusicCuePrefix);
}

// The drawing surface handed to draw handlers: it only appends commands.
class Canvas {
public:
    explicit Canvas(DisplayList& out) : out_(out) {}

    void sprite(std::string_view name, int frame, double x, double y, double angle = 0);
    void text(std::string_view text, double x, double y, Align align = Align::Left, Color color = kBlack);
    // A text that must stay inside a box `width` wide on its anchor: from x rightwards when
    // left-aligned, width / 2 either side when centred, leftwards from x when right-aligned.
    // Drawn smaller, on the same anchor, when at full size it would pass the box.
    void fitted_text(std::string_view text, double x, double y, double width, Align align = Align::Left,
                     Color color = kBlack);
    // A progress bar from (x1, y1) to (x2, y2), filled from the left; percent is clamped.
    void bar(double x1, double y1, double x2, double y2, double percent, Color fill, Color back = kWhite,
             Color border = kBlack);
    void rect(double x1, double y1, double x2, double y2, Color color, bool outline = false);

private:
    DisplayList& out_;
};

}  // namespace engine
