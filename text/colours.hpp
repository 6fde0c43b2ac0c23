// Text colours: the colour every laid-out chunk carries, and the letters of the colour codes that
// localised texts change colour with ("§R", "?R"; the letters are case-sensitive).
#pragma once
#include <cstdint>

namespace text {

// The values are fixed: chunks, layout parameters and the palette of the drawing code store them.
enum class text_colour : uint8_t {
	black = 0,       // b
	white = 1,       // W
	red = 2,         // R
	green = 3,       // G
	yellow = 4,      // Y
	unspecified = 5, // every byte that is not a colour letter
	blue = 6,        // B
	dark_blue = 7,   // g
	orange = 8,      // O
	lilac = 9,       // L
	grey = 10,       // l
	dark_red = 11,   // C
	dark_green = 12, // J
	tan = 13,        // no letter
	reset = 14,      // ! : back to the default colour of the text being written, never stored in a chunk
	brown = 15,      // I
};

// The colour a code letter names; any other byte gives `unspecified`.
[[nodiscard]] constexpr text_colour colour_code_to_colour(char letter) noexcept {
	switch(letter) {
	case 'b': return text_colour::black;
	case 'W': return text_colour::white;
	case 'R': return text_colour::red;
	case 'G': return text_colour::green;
	case 'Y': return text_colour::yellow;
	case 'B': return text_colour::blue;
	case 'g': return text_colour::dark_blue;
	case 'O': return text_colour::orange;
	case 'L': return text_colour::lilac;
	case 'l': return text_colour::grey;
	case 'C': return text_colour::dark_red;
	case 'J': return text_colour::dark_green;
	case '!': return text_colour::reset;
	case 'I': return text_colour::brown;
	default: return text_colour::unspecified;
	}
}

// Whether the byte is one of the fourteen code letters.
[[nodiscard]] constexpr bool is_colour_letter(char letter) noexcept {
	return colour_code_to_colour(letter) != text_colour::unspecified;
}

} // namespace text
