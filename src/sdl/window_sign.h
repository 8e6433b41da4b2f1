#pragma once
// A short sign the window puts over the game's picture for a moment ("스크린샷 저장됨", the
// sound turned off or on). It belongs to the window, not the game: it is never part of the
// display list, so screenshots, dumps and the headless runner do not see it.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/display_list.h"

namespace sdl {

// Where the middle of a sign `w` by `h` logical pixels goes, from the screen's top: the middle
// of the screen, unless a pop-up's text lies there (a text drawn after the last rectangle that
// shades the whole screen, as a message box's or the code card's), then the first place above
// or below that is clear of every such text.
double sign_middle(const engine::DisplayList& list, double w, double h);

class WindowSign {
public:
    static constexpr std::uint64_t kShownMs = 2000;

    explicit WindowSign(std::filesystem::path font);
    ~WindowSign();
    WindowSign(const WindowSign&) = delete;
    WindowSign& operator=(const WindowSign&) = delete;

    // Puts up `text` (lines split by '\n') from `now_ms` for `shown_ms`, drawn at `scale` pixels
    // per logical pixel; a sign already up is replaced. Without a font there is no sign.
    void show(const std::string& text, float scale, std::uint64_t now_ms, std::uint64_t shown_ms = kShownMs);
    // Whether the sign is up and its time is up at `now_ms`.
    bool due(std::uint64_t now_ms) const { return picture_ && now_ms >= until_ms_; }
    // Takes the sign down once its time is up; true when it was up until now.
    bool expire(std::uint64_t now_ms);
    void clear();

    // The sign as a picture (ARGB8888, see-through round it), or nullptr when none is up.
    SDL_Surface* picture() const { return picture_; }
    const std::string& text() const { return text_; }

private:
    std::filesystem::path font_file_;
    bool ttf_ = false;
    SDL_Surface* picture_ = nullptr;
    std::string text_;
    std::uint64_t until_ms_ = 0;
};

}  // namespace sdl
