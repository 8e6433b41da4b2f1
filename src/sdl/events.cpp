/*
 * Sorts a single SDL event in three independent ways: as input for the game, as a command to the
 * window, or as a control for a watched replay. Each function keeps no state and answers nullopt
 * for what it does not use, so the caller picks which to ask. The game's keys and the window's do
 * not overlap, but Backspace and closing the window mean the back key to translate() and End to
 * watch_command().
 */
#include "sdl/events.h"

#include "sdl/renderer.h"

namespace sdl {

std::optional<engine::InputEvent> translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            // Touches come through SDL_FINGERUP; a mouse event made from one would be a second tap.
            if (b.button != SDL_BUTTON_LEFT || b.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            const bool on_screen = b.x >= 0 && b.y >= 0 && b.x < kScreenWidth && b.y < kScreenHeight;
            if (!on_screen) return std::nullopt;
            return engine::InputEvent::release(b.x, b.y);
        }
        case SDL_FINGERUP: {
            // The window has already made these fractions of the screen, and pinned a finger
            // in the bars to exactly 0 or 1: those are the ones to drop.
            const SDL_TouchFingerEvent& f = event.tfinger;
            // Strict on both ends, so a pinned 0 or 1 fails; a finger at x = 0.5 passes and lands
            // on 0.5 * kScreenWidth.
            if (!(f.x > 0 && f.x < 1 && f.y > 0 && f.y < 1)) return std::nullopt;
            return engine::InputEvent::release(f.x * kScreenWidth, f.y * kScreenHeight);
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            const bool back = key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
            if (!back || event.key.repeat) return std::nullopt;
            return engine::InputEvent::key_press(engine::kBackKey);
        }
        case SDL_QUIT: return engine::InputEvent::key_press(engine::kBackKey);
        default: return std::nullopt;
    }
}

std::optional<WindowCommand> window_command(const SDL_Event& event) {
    // The type is tested first because SDL_Event is a union: `key` holds meaningful data only for
    // keyboard events.
    if (event.type != SDL_KEYDOWN || event.key.repeat) return std::nullopt;
    const SDL_Keysym& k = event.key.keysym;
    const bool alt = (k.mod & KMOD_ALT) != 0;
    if (k.sym == SDLK_F11 || (alt && (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER)))
        return WindowCommand::ToggleFullscreen;
    if (k.sym == SDLK_F12) return WindowCommand::Screenshot;
    if (k.sym == SDLK_F9) return WindowCommand::SaveRecording;
    // Depending on the keyboard layout, "?" arrives as its own keycode or as slash with Shift
    // held.
    if (k.sym == SDLK_F1 || k.sym == SDLK_QUESTION || (k.sym == SDLK_SLASH && (k.mod & KMOD_SHIFT)))
        return WindowCommand::ShowKeys;
    // Shift and Caps Lock do not matter here, but Ctrl, Alt or GUI with the letter is left alone.
    if (k.sym == SDLK_t && !(k.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) return WindowCommand::ShowCode;
    if (k.sym == SDLK_m && !(k.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) return WindowCommand::ToggleMute;
    return std::nullopt;
}

std::optional<WatchCommand> watch_command(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return WatchCommand::End;
    if (event.type != SDL_KEYDOWN) return std::nullopt;
    const SDL_Keycode key = event.key.keysym.sym;
    // Must come before the repeat test, so that holding Right keeps stepping.
    if (key == SDLK_RIGHT) return WatchCommand::Step;
    if (event.key.repeat) return std::nullopt;
    switch (key) {
        case SDLK_SPACE: return WatchCommand::Pause;
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS: return WatchCommand::Faster;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: return WatchCommand::Slower;
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: return WatchCommand::End;
        default: return std::nullopt;
    }
}

}  // namespace sdl
