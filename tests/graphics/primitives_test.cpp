// The primitives' values on the CPU: colour treatments, frames, quads, glyph cells, line points,
// bitmap characters and rows, icon places and the guards on outside settings.
#include "graphics/primitives.hpp"
#include "graphics/renderer.hpp"

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/interface/renderer_data.hpp"

namespace primitives_test {

// Calls the helpers that turn drawing arguments into routine numbers, texture spans, vertices and
// positions, and compares their results with worked values, without drawing anything. Most tests
// walk a table of cases that mixes ordinary input with the edges: counts of zero, frames past the
// end, NaN, empty runs. The tests share no state and can run in any order; only the line points
// keep data between calls, set first and then read back.
TEST(primitives, colour_modifications_choose_the_treatment) {
	// Modification 1 greys, 2 lightens and 3 does both; a value without a treatment of its own,
	// such as 4 or 255, falls back to routine 4, the one for 0.
	struct {
		uint8_t modification;
		uint32_t routine;
	} const cases[] = { { 0, 4 }, { 1, 3 }, { 2, 13 }, { 3, 14 }, { 4, 4 }, { 255, 4 } };
	for(auto const& c : cases)
		EXPECT_EQ(ogl::modification_routine(c.modification), c.routine) << int(c.modification);
}

TEST(primitives, sprite_frames_with_counts_and_frames_out_of_range) {
	struct {
		// The count is raised to at least 1 before the frame is clamped to 0..count - 1, since
		// both the limit and the division depend on it. Frame 90 of 4 becomes 3, so offset 3/4 and
		// width 1/4; frame 3 of -5 becomes frame 0 of 1, the whole strip.
		int32_t frame;
		int32_t count;
		float offset;
		float width;
	} const cases[] = {
		{ 0, 1, 0.0f, 1.0f },    // one frame: the whole strip
		{ 2, 4, 0.5f, 0.25f },
		{ 3, 4, 0.75f, 0.25f },
		{ 4, 4, 0.75f, 0.25f },  // at the count: the last frame
		{ 90, 4, 0.75f, 0.25f }, // past it
		{ -1, 4, 0.0f, 0.25f },
		{ 0, 0, 0.0f, 1.0f },    // no count counts as one
		{ 3, -5, 0.0f, 1.0f },
	};
	for(auto const& c : cases) {
		auto const s = ogl::sprite_frame_span(c.frame, c.count);
		EXPECT_FLOAT_EQ(s.offset, c.offset) << c.frame << " of " << c.count;
		EXPECT_FLOAT_EQ(s.width, c.width) << c.frame << " of " << c.count;
	}
}

TEST(primitives, each_rotation_flip_and_direction_has_its_own_quad) {
	std::set<int> seen;
	for(uint8_t rotation : { 0, 8, 16 })
		for(bool flipped : { false, true })
			for(bool rtl : { false, true }) {
				int const i = ogl::quad_buffer_index(rotation, flipped, rtl);
				EXPECT_GE(i, 0);
				EXPECT_LT(i, ogl::quad_buffer_count);
				seen.insert(i);
			}
	// Three rotations, two flips and two directions make 12; a shared index would leave the set
	// smaller.
	EXPECT_EQ(seen.size(), 12u);
	EXPECT_EQ(ogl::quad_buffer_index(0, false, false), 0); // the plain square
	// Any rotation but 0, 8 and 16 tried here gives -1, which must not be used as an index.
	for(uint8_t rotation : { 1, 4, 24, 255 })
		EXPECT_EQ(ogl::quad_buffer_index(rotation, false, false), -1) << int(rotation);
	// Every quad covers the unit square with the four corners of the texture.
	for(auto const& q : ogl::quad_vertex_tables()) {
		// Sets drop duplicates, so a repeated corner would leave fewer than four. This does not
		// check which texel sits on which corner.
		std::set<std::pair<int, int>> corners;
		std::set<std::pair<int, int>> texels;
		for(auto const& v : q) {
			corners.insert({ v.x, v.y });
			texels.insert({ v.u, v.v });
		}
		EXPECT_EQ(corners.size(), 4u);
		EXPECT_EQ(texels.size(), 4u);
	}
}

TEST(primitives, glyph_cells_cover_their_eighth_of_the_atlas) {
	// Cells run row by row, eight to a row, in 16-bit coordinates where 65535 is the full width.
	// Edges are truncated: 7/8 of 65535 is 57343.125, giving 57343, and 1/8 is 8191.875, giving
	// 8191, so cell 0 ends exactly where column 1 starts.
	auto const last = ogl::glyph_cell_vertices(63);
	EXPECT_EQ(last[0].u, 57343);
	EXPECT_EQ(last[0].v, 57343);
	EXPECT_EQ(last[2].u, 65535);
	EXPECT_EQ(last[2].v, 65535);
	auto const first = ogl::glyph_cell_vertices(0);
	EXPECT_EQ(first[0].u, 0);
	EXPECT_EQ(first[2].u, 8191);
	// Cell 9: column 1, row 1.
	auto const nine = ogl::glyph_cell_vertices(9);
	EXPECT_EQ(nine[0].u, 8191);
	EXPECT_EQ(nine[0].v, 8191);
	EXPECT_EQ(nine[2].u, 16383);
	EXPECT_EQ(nine[1].x, 0);
	EXPECT_EQ(nine[1].y, 65535);
}

TEST(primitives, line_points_spread_over_the_width_with_heights_kept_in_range) {
	float const nan = std::numeric_limits<float>::quiet_NaN();
	float const inf = std::numeric_limits<float>::infinity();
	struct {
		// Heights are clamped to 0..1, so -2 becomes 0 and both 3 and infinity become 1, while NaN
		// becomes 0.5. With no values at all, every point gets 0.5.
		std::vector<float> values;
		uint32_t points;
		std::vector<float> xs;
		std::vector<float> heights;
	} const cases[] = {
		{ { 0.0f, 0.25f, 1.0f }, 3, { 0.0f, 0.5f, 1.0f }, { 0.0f, 0.25f, 1.0f } },
		{ { 0.7f }, 1, { 0.0f }, { 0.7f } },                                  // one point sits at x 0
		{ { -2.0f, 3.0f, nan, inf }, 4, { 0.0f, 1.0f / 3, 2.0f / 3, 1.0f }, { 0.0f, 1.0f, 0.5f, 1.0f } },
		{ { 0.2f }, 3, { 0.0f, 0.5f, 1.0f }, { 0.2f, 0.2f, 0.2f } },          // missing values repeat the last
		{ {}, 2, { 0.0f, 1.0f }, { 0.5f, 0.5f } },
	};
	for(auto const& c : cases) {
		ogl::lines l(c.points);
		l.set_y(c.values);
		ASSERT_EQ(l.vertices().size(), size_t(c.points) * 4);
		EXPECT_TRUE(l.upload_pending());
		for(uint32_t i = 0; i < c.points; ++i) {
			// Four floats per point: x as i / (points - 1), the height flipped because y runs
			// downwards, a constant 0.5, and the height unflipped. Height 0.25 is stored as y
			// 0.75.
			auto const* p = l.vertices().data() + i * 4;
			EXPECT_FLOAT_EQ(p[0], c.xs[i]) << "point " << i << " of " << c.points;
			EXPECT_FLOAT_EQ(p[1], 1.0f - c.heights[i]) << "point " << i << " of " << c.points;
			EXPECT_FLOAT_EQ(p[2], 0.5f);
			EXPECT_FLOAT_EQ(p[3], c.heights[i]) << "point " << i << " of " << c.points;
		}
	}
}

TEST(primitives, bitmap_runs_draw_the_pound_sign_once_inside_the_text) {
	struct {
		// C2 A3 is the UTF-8 pound sign; past the start of a run its C2 is dropped and A3 drawn
		// alone, and A4 is drawn as A3 too. The literals are split before "b" because a hex escape
		// would take it as another digit.
		std::string bytes;
		std::string drawn;
	} const cases[] = {
		{ "ab", "ab" },
		{ "a\xC2\xA3" "b", "a\xA3" "b" },      // inside: one pound
		{ "\xC2\xA3" "ab", "\xC2\xA3" "ab" },  // at the start: both bytes
		{ "ab\xC2\xA3", "ab\xA3" },            // the pair ends the run: still one
		{ "\xA4", "\xA3" },
		{ "x\xA4y", "x\xA3y" },
		{ "", "" },
	};
	for(auto const& c : cases) {
		std::string drawn;
		std::span<uint8_t const> const bytes(reinterpret_cast<uint8_t const*>(c.bytes.data()), c.bytes.size());
		ogl::for_each_bitmap_character(bytes, [&](uint8_t ch) { drawn.push_back(char(ch)); });
		EXPECT_EQ(drawn, c.drawn) << c.bytes;
	}
}

TEST(primitives, bitmap_rows_are_fractions_of_the_sheet_height_and_a_sheet_without_size_draws_nothing) {
	ogl::bitmap_glyph const g{ 32, 64, 16, 32, 0, 0, 16 };
	std::array<float, 4> sub = {};
	// The result is ordered x, width, y, height: columns are divided by 256, rows by 128. Dividing
	// rows by the width would give 0.25 for y instead of 0.5.
	ASSERT_TRUE(ogl::bitmap_subrect(g, 256, 128, sub));
	EXPECT_FLOAT_EQ(sub[0], 32.0f / 256);
	EXPECT_FLOAT_EQ(sub[1], 16.0f / 256);
	EXPECT_FLOAT_EQ(sub[2], 64.0f / 128);
	EXPECT_FLOAT_EQ(sub[3], 32.0f / 128);
	EXPECT_FALSE(ogl::bitmap_subrect(g, 0, 128, sub));
	EXPECT_FALSE(ogl::bitmap_subrect(g, 256, 0, sub));
}

TEST(primitives, text_icons_sit_on_the_line_with_their_texture) {
	// size 20, ascender 48 (atlas units): the line top is 48 x 20 / 64 + 100 - 20 = 95.
	struct {
		// The check and the cross sit 2 below the line top, at 97; the army and navy icons stay at
		// 95 but grow to 1.3 times the size, 26. An unknown icon keeps 95 and 20 with texture -1,
		// which is no valid index.
		int32_t icon;
		int32_t colour_blind;
		float y;
		float side;
		int32_t texture;
	} const cases[] = {
		{ 0, 0, 97.0f, 20.0f, ogl::fixed_texture::check_mark },
		{ 1, 0, 97.0f, 20.0f, ogl::fixed_texture::cross },
		{ 1, 1, 97.0f, 20.0f, ogl::fixed_texture::colour_blind_cross },
		{ 1, 2, 97.0f, 20.0f, ogl::fixed_texture::colour_blind_cross },
		{ 1, 3, 97.0f, 20.0f, ogl::fixed_texture::cross },
		{ 2, 0, 95.0f, 26.0f, ogl::fixed_texture::army_icon },
		{ 3, 0, 95.0f, 26.0f, ogl::fixed_texture::navy_icon },
		{ 9, 0, 95.0f, 20.0f, -1 },
	};
	for(auto const& c : cases) {
		auto const p = ogl::text_icon_placement(c.icon, 10.0f, 100.0f, 20.0f, 48.0f, sys::colour_blind_mode(c.colour_blind));
		EXPECT_FLOAT_EQ(p.x, 10.0f);
		EXPECT_FLOAT_EQ(p.y, c.y) << c.icon;
		EXPECT_FLOAT_EQ(p.side, c.side) << c.icon;
		EXPECT_EQ(p.fixed_texture, c.texture) << c.icon << " in mode " << c.colour_blind;
	}
	// The flag starts 3 below the line top of 95 and is 18 high, 0.9 of the size, and half as wide
	// again.
	auto const flag = ogl::text_flag_rect(10.0f, 100.0f, 20.0f, 48.0f);
	EXPECT_FLOAT_EQ(flag[1], 98.0f);
	EXPECT_FLOAT_EQ(flag[2], 27.0f);
	EXPECT_FLOAT_EQ(flag[3], 18.0f);
}

TEST(primitives, shaped_glyph_places_and_sizes) {
	// A record offset of 2 px (512 / 256 at 64 units per em, size 64) and a glyph offset of 3 units.
	auto const o = ogl::glyph_square_origin(512, 256, 3.0f, -10.0f, 32.0f, 100.0f, 50.0f);
	EXPECT_FLOAT_EQ(o.x, (2.0f + 3.0f) * 32.0f / 64.0f + 100.0f);
	// The record's vertical offset is subtracted while the glyph's own is added: (-10 - 256/256) x
	// 32/64 + 50 = 44.5.
	EXPECT_FLOAT_EQ(o.y, (-10.0f - 1.0f) * 32.0f / 64.0f + 50.0f);
	EXPECT_FLOAT_EQ(ogl::glyph_advance(64 * 256, 32.0f), 32.0f);
	// Bit 7 chooses the ratio: 3/4 when set, 5/6 when clear.
	EXPECT_FLOAT_EQ(ogl::shaped_pixel_size(uint16_t(0x80 | 20)), 15.0f); // 20 x 3 / 4
	EXPECT_FLOAT_EQ(ogl::shaped_pixel_size(uint16_t(20)), 16.0f);        // 20 x 5 / 6, truncated
	EXPECT_FLOAT_EQ(ogl::shaped_pixel_size(uint16_t(0x40 | 7)), 5.0f);   // bit 6 is not the size
}

TEST(renderer, settings_that_are_not_positive_numbers_count_as_one) {
	float const nan = std::numeric_limits<float>::quiet_NaN();
	float const inf = std::numeric_limits<float>::infinity();
	// NaN fails every ordered comparison and -0.0 equals 0.0, so a test for greater than zero
	// rejects both; positive infinity passes it and has to be ruled out separately.
	for(float bad : { nan, inf, -inf, 0.0f, -0.0f, -2.0f })
		EXPECT_EQ(ogl::usable_positive(bad), 1.0f) << bad;
	EXPECT_EQ(ogl::usable_positive(2.2f), 2.2f);
	EXPECT_EQ(ogl::usable_positive(0.5f), 0.5f);
}

TEST(renderer, projections_name_their_texts) {
	EXPECT_EQ(ogl::projection_text(0), ogl::globe_text);
	EXPECT_EQ(ogl::projection_text(1), ogl::flat_text);
	EXPECT_EQ(ogl::projection_text(2), ogl::perspective_text);
	// Numbers outside 0 to 2 yield an empty optional, so callers must check before using the text.
	for(int p : { -1, 3, 255 })
		EXPECT_FALSE(ogl::projection_text(p).has_value()) << p;
	// Every header line ends with CR LF, the shared texts' with LF alone.
	EXPECT_EQ(ogl::shader_header.substr(ogl::shader_header.size() - 2), "\r\n");
	EXPECT_EQ(ogl::gamma_text.substr(ogl::gamma_text.size() - 3), "}\n\n");
	EXPECT_EQ(ogl::globe_text.find('\r'), std::string_view::npos);
}

} // namespace primitives_test
