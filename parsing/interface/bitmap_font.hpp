// The reader of a bitmap font's text description into its record.
#pragma once
#include <cstdint>

#include "parsing/interface/bitmap_font_record.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"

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
