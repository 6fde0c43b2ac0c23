// Every byte of the upper half of the game's code page: the character the game-text table gives it,
// and the byte the bitmap fonts draw that character with.
#include "platform/code_pages.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace game_text_bytes_test {

namespace {

// Windows-1250 from 0x80 to 0xFF, one row of sixteen bytes a line; 0 where it defines no character.
constexpr char16_t windows_1250[128] = {
	0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
	0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
	0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
	0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
	0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
	0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
	0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
	0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The game's table: Windows-1250, with a space for the undefined bytes and five bytes of its own.
char16_t game_text(uint8_t byte) {
	switch(byte) {
	case 0xA3:
		return 0x00A2; // cent sign
	case 0xA4:
		return 0x00A3; // pound sign
	case 0xAD:
		return 0x002D; // hyphen-minus
	case 0xE0:
		return 0x0115; // e with breve
	case 0xE8:
		return 0x00E8; // e with grave
	default: {
		char16_t const c = windows_1250[byte - 0x80];
		return c == 0 ? u' ' : c;
	}
	}
}

// The glyph the byte's character is drawn with: its own, but for the bytes whose character is
// a space or a hyphen, and the cent and pound signs, which sit at their Latin-1 places.
uint8_t drawn_with(uint8_t byte) {
	switch(byte) {
	case 0x81: case 0x83: case 0x88: case 0x90: case 0x98:
		return 0x20;
	case 0xAD:
		return 0x2D;
	case 0xA3:
		return 0xA2;
	case 0xA4:
		return 0xA3;
	default:
		return byte;
	}
}

TEST(game_text_bytes, every_upper_byte_gives_its_character_and_is_drawn_with_its_own_glyph) {
	for(int32_t b = 0x80; b <= 0xFF; ++b) {
		auto const byte = uint8_t(b);
		char16_t const c = game_text(byte);
		EXPECT_EQ(text::win1250_code_unit(byte), c) << "byte " << b;
		EXPECT_EQ(text::bitmap_glyph_byte(c), drawn_with(byte)) << "byte " << b;
	}
	// The cases seen: r with caron (0xF8) was drawn with the glyph of "Y" (0x59), o with diaeresis
	// (0xF6) right.
	EXPECT_EQ(text::bitmap_glyph_byte(0x0159), 0xF8);
	EXPECT_EQ(text::bitmap_glyph_byte(0x00F6), 0xF6);
	// Characters no byte gives keep their low byte; the lower half is its own byte.
	EXPECT_EQ(text::bitmap_glyph_byte(0x0141), 0x41);
	EXPECT_EQ(text::bitmap_glyph_byte(0x00F8), 0xF8);
	EXPECT_EQ(text::bitmap_glyph_byte(0x1F600), 0x00);
	for(char32_t c = 0; c < 0x80; ++c)
		EXPECT_EQ(text::bitmap_glyph_byte(c), uint8_t(c));
}

} // namespace

} // namespace game_text_bytes_test
