// The interface's drawing primitives: textured, tinted, masked and bordered quads, sprite frames,
// progress bars, pie charts, text icons and flags, shaped and bitmap glyph runs and line graphs.
// Each goes through the state's drawing seam (graphics/draw_sink.hpp): GL by default, a recording
// in tests. The caller has begun the interface pass (ogl::begin_interface_pass). Coordinates are
// interface pixels, x to the right and y downwards.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/settings/user_settings.hpp"
#include "parsing/interface/bitmap_font_record.hpp"

namespace sys {
struct state;
}

namespace ogl {

struct color3 {
	float r = 0.0f;
	float g = 0.0f;
	float b = 0.0f;
};

// Colour modifications of interface elements.
namespace color_modification {
inline constexpr uint8_t none = 0;
inline constexpr uint8_t disabled = 1;
inline constexpr uint8_t interactable = 2;
inline constexpr uint8_t interactable_disabled = 3;
} // namespace color_modification

// Values of the interface shader's "subroutines_index": first how the colour is treated, second how
// the texture is sampled.
namespace routine {
inline constexpr uint32_t plain_colour = 4;
inline constexpr uint32_t tint = 12;
inline constexpr uint32_t tint_frame = 16;
inline constexpr uint32_t font_glyph = 1;
inline constexpr uint32_t texture = 2;
inline constexpr uint32_t frame = 5;
inline constexpr uint32_t mask = 6;
inline constexpr uint32_t bordered = 7;
inline constexpr uint32_t progress = 8;
inline constexpr uint32_t vertical_progress = 10;
inline constexpr uint32_t piechart = 9;
inline constexpr uint32_t line = 11;
inline constexpr uint32_t coloured_line = 17;
inline constexpr uint32_t bitmap_glyph = 15;
} // namespace routine

// The colour treatment of a modification: 0 -> 4, 1 -> 3, 2 -> 13, 3 -> 14, anything else -> 4.
uint32_t modification_routine(uint8_t modification);

// Frame `frame` of a strip of `count`: where it starts and how wide it is, as fractions of the
// strip. A count of 0 or below counts as 1; a frame at or past the count is the last one.
struct frame_span {
	float offset = 0.0f;
	float width = 1.0f;
};
frame_span sprite_frame_span(int32_t frame, int32_t count);

// One glyph of a shaped run, placed: its atlas page and cell, and the top-left corner of its
// size x size square. A glyph without a tile (none in the face, or a failed copy) draws nothing.
struct glyph_quad {
	uint32_t page_texture = 0;
	uint8_t cell = 0;
	uint8_t has_tile = 0;
	float x = 0.0f;
	float y = 0.0f;
};
// A shaped run for drawing: its glyphs placed relative to the run's origin, the pixel size, and the
// run's text (for a recording; drawing does not read it).
struct glyph_run_view {
	std::span<glyph_quad const> glyphs;
	float pixel_size = 0.0f;
	std::string_view text;
};
// Where a shaped glyph's square goes: record offsets in 1/256 units, the glyph's own offset in atlas
// units of 1/64 em, the pen and the baseline in pixels.
struct glyph_origin {
	float x = 0.0f;
	float y = 0.0f;
};
glyph_origin glyph_square_origin(int32_t record_x_offset, int32_t record_y_offset, float glyph_x, float glyph_y,
		float pixel_size, float pen_x, float baseline);
// The pen's move after a glyph: x advance in 1/256 units, scaled to the pixel size.
float glyph_advance(int32_t record_advance, float pixel_size);
// The shaped pixel size of a font id: size bits 0-5, three quarters of it for kind 1 (bit 7), five
// sixths for kind 0 (integer division).
float shaped_pixel_size(uint16_t font_id);

// A bitmap font sheet: its texture and size, and one glyph record per character byte (the text
// library's record: rectangle, offsets, advance).
using bitmap_glyph = text::bitmap_font_glyph;
struct bitmap_sheet {
	uint32_t texture = 0;
	int32_t texture_width = 0;
	int32_t texture_height = 0;
	std::span<bitmap_glyph const> glyphs; // indexed by character; characters past it draw nothing
};
// The glyph's rectangle on the sheet as (x / W, width / W, y / H, height / H); false when the sheet
// has no size (it could not be decoded).
[[nodiscard]] bool bitmap_subrect(bitmap_glyph const& g, int32_t texture_width, int32_t texture_height,
		std::array<float, 4>& out);
// The characters a run of bytes draws: the pound sign's UTF-8 pair inside the run as one pound
// (0xA3), the byte 0xA4 as a pound, any other byte as itself. A run starting with the pair draws
// both bytes.
template<typename F>
void for_each_bitmap_character(std::span<uint8_t const> bytes, F&& f) {
	size_t const n = bytes.size();
	for(size_t i = 0; i < n; ++i) {
		uint8_t const b = bytes[i];
		if(i > 0 && i + 1 < n && b == 0xC2 && bytes[i + 1] == 0xA3) {
			f(uint8_t(0xA3));
			++i;
		} else if(b == 0xA4) {
			f(uint8_t(0xA3));
		} else {
			f(b);
		}
	}
}

// Text icons: the check mark, the cross, the army and the navy.
namespace text_icon {
inline constexpr int32_t check = 0;
inline constexpr int32_t cross = 1;
inline constexpr int32_t army = 2;
inline constexpr int32_t navy = 3;
} // namespace text_icon
// Where an icon of a text line goes, and which fixed texture it shows (-1 none). The line's top is
// ascender x size / 64 + y - size.
struct icon_placement {
	float x = 0.0f;
	float y = 0.0f;
	float side = 0.0f;
	int32_t fixed_texture = -1;
};
icon_placement text_icon_placement(int32_t icon, float x, float y, float size, float ascender,
		sys::colour_blind_mode color_blind_mode);
// A flag of a text line: its rectangle (x, y, width, height).
std::array<float, 4> text_flag_rect(float x, float y, float size, float ascender);

// A poly-line for line graphs: four floats per point (x, y, u, v), sent to GL as normalised 16-bit
// values when it is bound.
class lines {
public:
	explicit lines(uint32_t count);
	lines(lines const&) = delete;
	lines& operator=(lines const&) = delete;

	// Heights in 0..1 for each point, point i at x = i / (n - 1) (a single point at 0). Heights are
	// clamped to 0..1, NaN counts as 0.5 and missing values repeat the last one (0.5 when none).
	void set_y(std::span<float const> values);
	// Makes the GL buffer on first use, uploads pending points and binds it at binding point 0.
	void bind_buffer();
	// Deletes the GL buffer; the context must be current.
	void release();

	uint32_t count() const { return point_count; }
	std::span<float const> vertices() const { return points; }
	bool upload_pending() const { return pending; }

private:
	std::vector<float> points;
	std::vector<uint16_t> staged;
	uint32_t point_count = 0;
	uint32_t buffer = 0;
	bool pending = false;
};

// The primitives. Rotation is 0, 8 or 16 (quarter turns); other values bind no quad.
void draw_textured_quad(sys::state& state, uint8_t modification, float x, float y, float width, float height,
		uint32_t texture, uint8_t rotation, bool flipped, bool right_to_left);
// The texture (unit 0) up to `progress` of the width, the second texture (unit 1) beyond; a
// vertical bar fills `progress` of the height from the bottom up.
void draw_progress_quad(sys::state& state, uint8_t modification, float progress, float x, float y, float width,
		float height, uint32_t texture, uint32_t second_texture, uint8_t rotation, bool flipped, bool right_to_left,
		bool vertical = false);
// The same with whatever the caller bound to unit 1 beyond the progress.
void draw_progress_quad(sys::state& state, uint8_t modification, float progress, float x, float y, float width,
		float height, uint32_t texture, uint8_t rotation, bool flipped, bool right_to_left);
void draw_masked_quad(sys::state& state, uint8_t modification, float x, float y, float width, float height,
		uint32_t texture, uint32_t mask, uint8_t rotation, bool flipped, bool right_to_left);
void draw_tinted_quad(sys::state& state, float x, float y, float width, float height, float r, float g, float b,
		uint32_t texture, uint8_t rotation, bool flipped, bool right_to_left);
void draw_sprite_frame(sys::state& state, uint8_t modification, int32_t frame, int32_t count, float x, float y,
		float width, float height, uint32_t texture, uint8_t rotation, bool flipped, bool right_to_left);
void draw_tinted_sprite_frame(sys::state& state, int32_t frame, int32_t count, float x, float y, float width,
		float height, float r, float g, float b, uint32_t texture, uint8_t rotation, bool flipped,
		bool right_to_left);
// A disc of 200 slices from a one-texel-high texture.
void render_piechart(sys::state& state, float x, float y, float size, uint32_t byte_texture);
// The texture as a nine-slice: `border` pixels at each edge copied 1:1, the middle stretched.
void draw_bordered_rect(sys::state& state, uint8_t modification, float border, float x, float y, float width,
		float height, uint32_t texture, uint8_t rotation, bool flipped, bool right_to_left);
void render_text_icon(sys::state& state, int32_t icon, float x, float y, float size, float ascender,
		uint8_t modification);
void render_text_flag(sys::state& state, uint32_t flag_texture, float x, float y, float size, float ascender,
		uint8_t modification);
// Shaped glyphs at (x, y) + each glyph's place, without colour modification.
void render_new_text(sys::state& state, glyph_run_view const& run, float x, float y, color3 colour);
// Bitmap glyphs of the characters, the pen starting at x.
void render_classic_text(sys::state& state, std::span<uint8_t const> characters, float x, float y,
		uint8_t modification, color3 colour, bitmap_sheet const& sheet);
// The line graph's strip in (x, y, width, height) with a line routine (11 or 17).
void draw_line_strip(sys::state& state, lines& strip, float x, float y, float width, float height,
		uint32_t line_routine, color3 colour, float line_width);

} // namespace ogl
