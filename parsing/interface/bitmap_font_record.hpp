// The plain record of a bitmap font (256 glyphs, kerning pairs, line height, sheet size): what the
// description reader fills and the text library loads, measures and hands to the renderer.
#pragma once
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace text {

// One glyph of the sheet: its rectangle in the texture, where the rectangle is drawn relative to the
// pen and the line top, the pen advance and the texture page (only page 0 is loaded).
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

// Indexed by the character's byte. The texture is a GL name that the renderer's texture sink made
// (0 while none is installed, or when the sheet could not be decoded); the sheet's RGBA pixels stay
// in `pixels` until a sink takes them. No GL object is released here: the window's teardown deletes
// the textures while its context is current.
struct bitmap_font {
	std::array<bitmap_font_glyph, 256> glyphs{};
	std::unordered_map<uint16_t, int32_t> kernings; // first * 256 + second -> amount
	int32_t line_height = 0;
	int32_t texture_width = 0;  // 0 when the sheet could not be decoded
	int32_t texture_height = 0; // texture rows are divided by this, not by the width
	uint32_t texture = 0;
	std::vector<uint8_t> pixels; // texture_width x texture_height RGBA, top row first, until uploaded
};

} // namespace text
