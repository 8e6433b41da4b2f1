#pragma once
// What the window shows on T, over the game: the save's code as a QR code of the page's import
// link (the page's address with "#import=CODE" after it, which never reaches a server), and the
// code as text below it; without a page address, the code as text alone.
#include <optional>
#include <string>

#include "engine/display_list.h"

namespace sdl {

// The card as display-list commands on the 360 x 640 screen (they cover it whole).
engine::DisplayList code_card(const std::string& code, const std::optional<std::string>& web_address);

// The link the QR code holds.
std::string import_link(const std::string& web_address, const std::string& code);

}  // namespace sdl
