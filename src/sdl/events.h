#pragma once
// SDL's events as the game's input. Everything the player can do arrives through here.
#include <SDL.h>

#include <optional>

#include "engine/world.h"

namespace sdl {

// The input for one SDL event, or nothing when the game has no use for it.
//  - a left mouse button or a finger let go: a release where it was let go, in logical
//    screen pixels (the window maps both into the 360 x 640 screen first: mouse positions in
//    its pixels, fingers in fractions of it, pinned to 0 or 1 in the bars); one let go in the
//    letterbox bars is no touch of the game's and is dropped;
//  - Backspace or the device's back key pressed (repeats ignored): the back key;
//  - the window closed: the back key too, so that closing saves and ends like it.
// A double tap or double click is simply two releases.
std::optional<engine::InputEvent> translate(const SDL_Event& event);

// What the window itself does for a key, outside the game (repeats ignored):
//   F11 or Alt+Enter   desktop fullscreen on or off
//   F12                a screenshot of the window as drawn
//   M                  all sound off or on
//   F9                 the recording of the game so far, to a file
//   T                  the save's code (and its QR code) over the game, or away again
//   F1 or ?            the panel of these keys over the game, or away again
enum class WindowCommand { ToggleFullscreen, Screenshot, ToggleMute, SaveRecording, ShowCode, ShowKeys };
std::optional<WindowCommand> window_command(const SDL_Event& event);

// The keys of a replay watched in the window, where the player's taps are not the game's
// (repeats ignored, but for Right):
//   space              pause, or play on
//   Right              one frame on, while paused
//   + (= too), -       faster, slower
//   Backspace          stop watching (so does closing the window)
enum class WatchCommand { Pause, Step, Faster, Slower, End };
std::optional<WatchCommand> watch_command(const SDL_Event& event);

}  // namespace sdl
