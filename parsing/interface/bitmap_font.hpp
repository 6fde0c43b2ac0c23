// Bitmap font data (256 glyphs, kerning pairs, line height) and the reader of its text description.
#pragma once
#include <array>
#include <cstdint>
#include <unordered_map>

#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"

namespace text {

struct bitmap_font_glyph {
	int32_t x = 0;
	int32_t y = 0;
	int32_t width = 0;
	int32_t height = 0;
	int32_t x_offset = 0;
	int32_t y_offset = 0;
	int32_t x_advance = 0;
	int32_t page = 0;
};

struct bitmap_font {
	std::array<bitmap_font_glyph, 256> glyphs{};
	std::unordered_map<uint16_t, int32_t> kernings; // first * 256 + second -> amount; looked up only
	int32_t line_height = 0;
};

} // namespace text

namespace parsers {

// Per-file record of the description reader: the glyph and kerning pair that later keys apply to.
struct bitmap_font_context {
	text::bitmap_font* font = nullptr;
	uint8_t current_glyph = 0;
	int32_t kerning_first = 0;
	int32_t kerning_second = 0;
};

// Reads a whole description: glyph fields go to the glyph of the latest "id", kerning amounts to the
// latest "first" and "second" pair.
void parse_bitmap_font(token_generator& gen, error_handler& err, bitmap_font_context& context);

} // namespace parsers
