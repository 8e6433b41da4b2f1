#pragma once
// What the window itself draws over the game's picture: the save's code (T), the panel of the
// window's keys (F1 or ?), and the state of a recording being watched. They are display-list
// commands put after the game's by the window alone, so no dump, recording or headless
// screenshot ever holds them.
#include <SDL.h>

#include <functional>
#include <string>

#include "engine/display_list.h"
#include "engine/world.h"

namespace sdl {

// The panel of every key of the window and what it does; with the keys of watching a
// recording in place of the game's own when `watching`.
engine::DisplayList keys_panel(bool watching);

class WindowOverlay {
public:
    // T: the card `make` draws up, or away again.
    void toggle_card(const std::function<engine::DisplayList()>& make);
    // F1 or ?: the panel of keys up, or away again.
    void toggle_keys(bool watching);
    bool card_up() const { return !card_.empty(); }
    bool keys_up() const { return !keys_.empty(); }

    // A key pressed while the panel of keys is up closes it, and is taken; but Backspace, the
    // back key and closing the window are never taken: they end the game, saving, whatever is up.
    bool key_closes(const SDL_Event& event);
    // A tap while the card or the panel is up takes it away and is not the game's; a key press
    // is never taken.
    bool tap_closes(const engine::InputEvent& in);

    // The line a watched recording shows at the top; empty for none.
    void set_banner(const std::string& text);

    // The game's picture with what is up drawn over it (the game's own list when nothing is).
    const engine::DisplayList& over(const engine::DisplayList& game);

private:
    engine::DisplayList card_, keys_, banner_, combined_;
    std::string banner_text_;
};

}  // namespace sdl
