// The plain records that shaping writes and the renderer draws: shaped glyphs and the atlas place of
// each glyph of a vector font.
//
// Units. A vector font's face is set to 256 pixels per em. Shaped advances and offsets are HarfBuzz
// positions at that size in 26.6 fixed point: divided by 256 they are atlas units (pixels at 64
// pixels per em); multiplied further by the pixel size / 64 they are screen pixels. Glyph positions
// are in atlas units already.
//
// Atlas. Each glyph that has a tile owns one 64 x 64 cell of a 512 x 512 one-channel page: `slot`
// bits 0-2 are the cell column, bits 3-5 the cell row, bits 6 and up the page (an index into the
// font's `textures`). A texel of 128 is the outline, more is inside. Drawing a glyph: its quad's top
// left is pen + (bearing_x, bearing_y) scaled by pixel size / 64, its size 64 x 64 scaled the same.
#pragma once
#include <cstdint>
#include <vector>

namespace text {

// One shaped glyph, 24 bytes. `glyph` is the font's glyph id, or in per-character mode (bitmap
// fonts) the character itself with all four positions 0. `cluster` is where the glyph's cluster
// starts in the text shaped: a UTF-16 index for the UTF-16 shapers, a byte offset for UTF-8.
struct shaped_glyph {
	uint32_t glyph = 0;
	uint32_t cluster = 0;
	int32_t x_advance = 0;
	int32_t y_advance = 0;
	int32_t x_offset = 0;
	int32_t y_offset = 0;
};
static_assert(sizeof(shaped_glyph) == 24);

// A run of shaped glyphs as a chunk of a layout holds it: visual order, left to right.
using glyph_run = std::vector<shaped_glyph>;

// Where a glyph of a vector font sits in the atlas, in atlas units. `has_tile` is 0 for glyph 0 and
// for glyphs the face could not render: those are never drawn (the pen still moves by `advance`).
struct glyph_position {
	float bearing_x = 0.0f; // left edge of the 64 x 64 tile relative to the pen
	float bearing_y = 0.0f; // top edge of the tile relative to the baseline, y down
	float advance = 0.0f;
	uint16_t slot = 0;
	uint8_t has_tile = 0;
};

} // namespace text
