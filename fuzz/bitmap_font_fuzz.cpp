// Fuzz target: a bitmap font's description and sheet, then widths of text in the font read. The
// input is both the description and the sheet (a sheet seed reads as a faulty description, a
// description seed as an undecodable sheet).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "text/bitmap_fonts.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	std::span<uint8_t const> const bytes(data, size);
	text::bitmap_font font;
	text::load_bitmap_font(font, bytes, bytes, text::texture_sink{}, "fuzz.fnt");
	if(font.pixels.size() != size_t(font.texture_width) * size_t(font.texture_height) * 4)
		__builtin_trap();
	if((font.texture_width == 0) != (font.texture_height == 0))
		__builtin_trap();
	float const w = text::text_width(font, std::string_view(reinterpret_cast<char const*>(data), size));
	(void)w;
	return 0;
}
