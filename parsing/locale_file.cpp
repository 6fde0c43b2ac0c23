// Reading of the locale description file.
#include "parsing/locale_file.hpp"

namespace parsers {

uint32_t opentype_tag_from_text(std::string_view text) noexcept {
	if(text.empty() || text[0] == 0)
		return 0;
	// Starting from spaces pads short text: "a" gives 0x61202020. Empty text, or text starting
	// with NUL, has already returned 0 instead of four spaces.
	unsigned char tag[4] = {' ', ' ', ' ', ' '};
	for(size_t i = 0; i < 4 && i < text.size() && text[i] != 0; ++i)
		tag[i] = uint8_t(text[i]);
	return (uint32_t(tag[0]) << 24) | (uint32_t(tag[1]) << 16) | (uint32_t(tag[2]) << 8) | uint32_t(tag[3]);
}

} // namespace parsers
