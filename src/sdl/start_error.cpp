/*
 * Shows the message in an error box, waiting until it is dismissed.
 */
#include <SDL.h>

#include "sdl/front_end.h"

namespace sdl {

void show_start_error(const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "potatofarm", message.c_str(), nullptr);
}

}  // namespace sdl
