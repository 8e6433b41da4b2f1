#pragma once
// How wide the game's one font draws a text, without drawing it: the advance of every
// character the game writes, so that a text can be fitted to its box in the core and every
// front end draws it the same size.
#include <string_view>

namespace engine {

// The font's size in logical pixels, as every front end draws it at scale 1.
inline constexpr double kTextSize = 15;
// From one line's top to the next one's, in font sizes; and the height of one line.
inline constexpr double kTextLineSpacing = 1.25, kTextLineHeight = 1.2;

// The widest line of the text ('\n' parts lines), in logical pixels at scale 1: the sum of
// the font's advances of its characters. Hangul syllables are all one width; a character
// outside the table counts a full em.
double text_width(std::string_view utf8);
// The height of the block of lines, in logical pixels at scale 1.
double text_height(std::string_view utf8);

// The scale at which the text's widest line fits `width` (1 when it fits at full size).
double fitting_scale(std::string_view utf8, double width);

}  // namespace engine
