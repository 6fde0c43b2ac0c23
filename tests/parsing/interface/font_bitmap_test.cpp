// Bitmap font descriptions: glyph fields, kerning pairs, line height and what only adds messages.
#include <gtest/gtest.h>

#include <string>

#include "parsing/interface/bitmap_font.hpp"
#include "tests/support/temp_dir.hpp"

namespace interface_font_bitmap_test {

namespace {

TEST(font_bitmap, description_fills_glyphs_kernings_and_line_height) {
	auto text = test_support::read_file(test_support::data_path("interface/fonts/test_font.fnt"));
	text::bitmap_font font;
	// The context points at the font, so everything the reader finds goes straight into it.
	parsers::bitmap_font_context ctx{&font};
	parsers::error_handler err("test_font.fnt");
	parsers::token_generator gen(text);
	parsers::parse_bitmap_font(gen, err, ctx);

	auto const& a = font.glyphs[66];
	EXPECT_EQ(a.x, 10);
	EXPECT_EQ(a.y, 20);
	EXPECT_EQ(a.width, 8);
	EXPECT_EQ(a.height, 12);
	EXPECT_EQ(a.x_offset, -1);
	EXPECT_EQ(a.y_offset, 3);
	EXPECT_EQ(a.x_advance, 9);
	// id 321 is glyph 65 (low 8 bits)
	EXPECT_EQ(font.glyphs[65].x, 1);
	// 321 - 256 = 65, so a large id fills the glyph of its low byte instead of running past the
	// table.
	EXPECT_EQ(font.glyphs[65].x_advance, 5);
	EXPECT_EQ(font.line_height, 19);
	ASSERT_EQ(font.kernings.size(), 1u);
	// A pair is one 16-bit key with one glyph in the high byte and the other in the low byte: 65 x
	// 256 + 86 = 16726. Swapping the two would make another key.
	EXPECT_EQ(font.kernings.at(uint16_t(65 * 256 + 86)), -2);
	EXPECT_EQ(font.glyphs[0].page, 0);

	// line heads and the second numbers of comma lists are free values; unknown keys are reported
	EXPECT_NE(err.errors().find("unexpected free value info found on line 1 of file test_font.fnt\n"),
		std::string::npos);
	// Parts of the report are searched for instead of comparing all of it, because the line heads
	// and comma lists add many more messages.
	EXPECT_NE(err.errors().find("unexpected value key unicode found on line 1"), std::string::npos);
	EXPECT_NE(err.errors().find("unexpected free value 0 found on line 1"), std::string::npos);
	EXPECT_NE(err.errors().find("unexpected value key file found on line 3"), std::string::npos);
	EXPECT_EQ(err.errors().find("aa"), std::string::npos);
}

TEST(font_bitmap, fields_before_the_first_id_fill_glyph_zero) {
	text::bitmap_font font;
	parsers::bitmap_font_context ctx{&font};
	parsers::error_handler err("f");
	// Values go to the glyph of the latest id, and before any id that is glyph 0. So x lands in
	// glyph 0 and y in glyph 2. The bad width is reported and stored as 0, and reading goes on.
	parsers::token_generator gen("x=4 width=bad id=2 y=3");
	parsers::parse_bitmap_font(gen, err, ctx);
	EXPECT_EQ(font.glyphs[0].x, 4);
	EXPECT_EQ(font.glyphs[0].width, 0);
	EXPECT_EQ(font.glyphs[2].y, 3);
	EXPECT_EQ(err.errors(), "tried to parse  bad as an integer on line 1 of file f\n");
}

} // namespace

} // namespace interface_font_bitmap_test
