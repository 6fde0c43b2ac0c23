// The primitives drawn with GL into a framebuffer and probed: orientation of every quad, tints,
// colour treatments, masks, frames, progress bars, pie charts, borders, lines, glyphs and icons.
#include "graphics/primitives.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "graphics/renderer.hpp"
#include "tests/support/gl_frames.hpp"
#include "tests/support/gl_harness.hpp"

namespace primitives_gl_test {

namespace {

using gltest::rgba;

constexpr rgba red{ 255, 0, 0, 255 };
constexpr rgba green{ 0, 255, 0, 255 };
constexpr rgba blue{ 0, 0, 255, 255 };
constexpr rgba white{ 255, 255, 255, 255 };
constexpr rgba yellow{ 255, 255, 0, 255 };
constexpr rgba black{ 0, 0, 0, 255 };

// An RGBA texture of the given texels, top row first, sampled nearest.
GLuint make_texture(int w, int h, std::vector<rgba> const& texels, GLenum filter = GL_NEAREST) {
	GLuint t = 0;
	glGenTextures(1, &t);
	glBindTexture(GL_TEXTURE_2D, t);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(filter));
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(filter));
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	return t;
}

GLuint solid(rgba c) {
	return make_texture(1, 1, { c });
}

class primitives_gl : public ::testing::Test {
protected:
	static constexpr int size = 64;
	void SetUp() override {
		GL_TEST_REQUIRE_CONTEXT();
		state = sys::make_state();
		ASSERT_TRUE(state->file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
		ASSERT_TRUE(test_support::start_renderer(*state, test_support::texture_queries::none));
		target = std::make_unique<gltest::framebuffer>(size, size);
		clear();
		ogl::begin_interface_pass(*state, size, size);
	}
	void TearDown() override {
		for(auto t : textures)
			glDeleteTextures(1, &t);
		target.reset();
		if(state)
			ogl::release_renderer(*state);
	}
	void clear() {
		target->bind();
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
	}
	GLuint keep(GLuint t) {
		textures.push_back(t);
		return t;
	}
	rgba at(int x, int y) const { return target->pixel(x, y); }

	std::unique_ptr<sys::state> state;
	std::unique_ptr<gltest::framebuffer> target;
	std::vector<GLuint> textures;
};

TEST_F(primitives_gl, four_colours_land_in_their_quadrants_for_every_rotation_flip_and_direction) {
	// Texels: top-left red, top-right green, bottom-left blue, bottom-right white.
	GLuint const t = keep(make_texture(2, 2, { red, green, blue, white }));
	struct {
		uint8_t rotation;
		bool flipped;
		bool rtl;
		char const* corners; // on screen: top-left, top-right, bottom-left, bottom-right
	} const cases[] = {
		{ 0, false, false, "RGBW" },
		{ 0, false, true, "GRWB" },
		{ 0, true, false, "BWRG" },
		{ 0, true, true, "WBGR" },
		{ 8, false, false, "GWRB" },
		{ 8, false, true, "RBGW" },
		{ 8, true, false, "WGBR" },
		{ 8, true, true, "BRWG" },
		{ 16, false, false, "BRWG" },
		{ 16, false, true, "RBGW" },
		{ 16, true, false, "RBGW" },
		{ 16, true, true, "GWRB" },
	};
	auto colour = [](char c) {
		switch(c) {
		case 'R':
			return red;
		case 'G':
			return green;
		case 'B':
			return blue;
		default:
			return white;
		}
	};
	for(auto const& c : cases) {
		clear();
		ogl::draw_textured_quad(*state, 0, 0, 0, 32, 32, t, c.rotation, c.flipped, c.rtl);
		SCOPED_TRACE(testing::Message() << "rotation " << int(c.rotation) << " flipped " << c.flipped << " rtl " << c.rtl);
		EXPECT_TRUE(gltest::near(at(8, 8), colour(c.corners[0])));
		EXPECT_TRUE(gltest::near(at(24, 8), colour(c.corners[1])));
		EXPECT_TRUE(gltest::near(at(8, 24), colour(c.corners[2])));
		EXPECT_TRUE(gltest::near(at(24, 24), colour(c.corners[3])));
		EXPECT_TRUE(gltest::near(at(40, 40), black)); // outside the quad
	}
}

TEST_F(primitives_gl, tints_and_colour_modifications_change_the_texture_colour) {
	GLuint const w = keep(solid(white));
	ogl::draw_tinted_quad(*state, 0, 0, 16, 16, 1.0f, 0.5f, 0.0f, w, 0, false, false);
	EXPECT_TRUE(gltest::near(at(8, 8), { 255, 128, 0, 255 }));

	GLuint const r = keep(solid({ 200, 40, 40, 255 }));
	struct {
		uint8_t modification;
		int x;
	} const cases[] = { { 0, 16 }, { 1, 32 }, { 2, 48 } };
	for(auto const& c : cases)
		ogl::draw_textured_quad(*state, c.modification, float(c.x), 0, 16, 16, r, 0, false, false);
	auto const plain = at(24, 8);
	auto const disabled = at(40, 8);
	auto const highlighted = at(56, 8);
	EXPECT_TRUE(gltest::near(plain, { 200, 40, 40, 255 }));
	// Disabled is grey, highlighted lighter in every channel.
	EXPECT_NEAR(disabled.r, disabled.g, 2);
	EXPECT_NEAR(disabled.g, disabled.b, 2);
	EXPECT_GT(highlighted.r, plain.r);
	EXPECT_GT(highlighted.g, plain.g + 20);
	// Both: grey and lighter than plain grey.
	ogl::draw_textured_quad(*state, 3, 0, 16, 16, 16, r, 0, false, false);
	auto const both = at(8, 24);
	EXPECT_NEAR(both.r, both.b, 2);
	EXPECT_GT(both.r, disabled.r);
	// An unknown modification draws plainly.
	ogl::draw_textured_quad(*state, 9, 16, 16, 16, 16, r, 0, false, false);
	EXPECT_TRUE(gltest::near(at(24, 24), plain));
	// The tinted frame: frame 1 of a two-frame strip (green), tinted by half red and full green.
	GLuint const strip = keep(make_texture(2, 1, { white, green }));
	ogl::draw_tinted_sprite_frame(*state, 1, 2, 32, 16, 16, 16, 0.5f, 1.0f, 1.0f, strip, 0, false, false);
	EXPECT_TRUE(gltest::near(at(40, 24), green));
	ogl::draw_tinted_sprite_frame(*state, 0, 2, 48, 16, 16, 16, 0.5f, 1.0f, 0.0f, strip, 0, false, false);
	EXPECT_TRUE(gltest::near(at(56, 24), { 128, 255, 0, 255 }));
}

TEST_F(primitives_gl, a_mask_hides_where_its_alpha_is_zero) {
	GLuint const r = keep(solid(red));
	GLuint const mask = keep(make_texture(2, 1, { { 255, 255, 255, 0 }, { 255, 255, 255, 255 } }));
	ogl::draw_masked_quad(*state, 0, 0, 0, 32, 16, r, mask, 0, false, false);
	EXPECT_TRUE(gltest::near(at(8, 8), black));
	EXPECT_TRUE(gltest::near(at(24, 8), red));
	// Drawing goes on with unit 0: the next quad shows its own texture.
	ogl::draw_textured_quad(*state, 0, 32, 0, 16, 16, keep(solid(blue)), 0, false, false);
	EXPECT_TRUE(gltest::near(at(40, 8), blue));
}

TEST_F(primitives_gl, sprite_frames_show_one_frame_and_clamp_counts_and_frames) {
	GLuint const strip = keep(make_texture(4, 1, { red, green, blue, white }));
	struct {
		int32_t frame;
		int32_t count;
		rgba left;
		rgba right;
	} const cases[] = {
		{ 1, 4, green, green },
		{ 3, 4, white, white },
		{ 4, 4, white, white },  // at the count: the last
		{ 77, 4, white, white }, // past it
		{ 0, 0, red, white },    // no count: the whole strip
		{ 0, 1, red, white },
	};
	for(auto const& c : cases) {
		clear();
		ogl::draw_sprite_frame(*state, 0, c.frame, c.count, 0, 0, 64, 16, strip, 0, false, false);
		SCOPED_TRACE(testing::Message() << "frame " << c.frame << " of " << c.count);
		EXPECT_TRUE(gltest::near(at(4, 8), c.left));
		EXPECT_TRUE(gltest::near(at(60, 8), c.right));
	}
}

TEST_F(primitives_gl, a_progress_bar_shows_unit_0_up_to_the_progress_and_unit_1_beyond) {
	GLuint const full = keep(solid(green));
	GLuint const empty = keep(solid(red));
	glActiveTexture(GL_TEXTURE1);
	glBindTexture(GL_TEXTURE_2D, empty);
	glActiveTexture(GL_TEXTURE0);
	ogl::draw_progress_quad(*state, 0, 0.25f, 0, 0, 64, 16, full, 0, false, false);
	EXPECT_TRUE(gltest::near(at(4, 8), green));
	EXPECT_TRUE(gltest::near(at(14, 8), green));
	EXPECT_TRUE(gltest::near(at(18, 8), red));
	EXPECT_TRUE(gltest::near(at(60, 8), red));
	// Right to left fills from the right.
	ogl::draw_progress_quad(*state, 0, 0.25f, 0, 32, 64, 16, full, 0, false, true);
	EXPECT_TRUE(gltest::near(at(60, 40), green));
	EXPECT_TRUE(gltest::near(at(4, 40), red));
}

TEST_F(primitives_gl, a_pie_chart_runs_clockwise_from_the_left_and_is_clear_outside_its_disc) {
	// 200 slices: the first quarter red, then green, blue and white.
	std::vector<uint8_t> bytes(200 * 3);
	rgba const quarters[] = { red, green, blue, white };
	for(int i = 0; i < 200; ++i) {
		bytes[size_t(i) * 3 + 0] = quarters[i / 50].r;
		bytes[size_t(i) * 3 + 1] = quarters[i / 50].g;
		bytes[size_t(i) * 3 + 2] = quarters[i / 50].b;
	}
	GLuint t = 0;
	glGenTextures(1, &t);
	keep(t);
	glBindTexture(GL_TEXTURE_2D, t);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 200, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	ogl::render_piechart(*state, 0, 0, 64, t);
	EXPECT_TRUE(gltest::near(at(16, 16), red));   // upper left
	EXPECT_TRUE(gltest::near(at(48, 16), green)); // upper right
	EXPECT_TRUE(gltest::near(at(48, 48), blue));  // lower right
	EXPECT_TRUE(gltest::near(at(16, 48), white)); // lower left
	EXPECT_TRUE(gltest::near(at(1, 1), black));   // outside the disc
	EXPECT_TRUE(gltest::near(at(62, 62), black));
}

TEST_F(primitives_gl, a_bordered_rect_keeps_its_border_pixels_and_stretches_the_middle) {
	// 8 x 8: a 2-texel red border round blue.
	std::vector<rgba> texels(64, blue);
	for(int y = 0; y < 8; ++y)
		for(int x = 0; x < 8; ++x)
			if(x < 2 || y < 2 || x >= 6 || y >= 6)
				texels[size_t(y * 8 + x)] = red;
	GLuint const t = keep(make_texture(8, 8, texels));
	ogl::draw_bordered_rect(*state, 0, 2, 0, 0, 40, 40, t, 0, false, false);
	EXPECT_TRUE(gltest::near(at(1, 20), red));
	EXPECT_TRUE(gltest::near(at(20, 1), red));
	EXPECT_TRUE(gltest::near(at(38, 20), red));
	EXPECT_TRUE(gltest::near(at(20, 38), red));
	// Stretched plainly the border would be 10 pixels wide.
	EXPECT_TRUE(gltest::near(at(5, 20), blue));
	EXPECT_TRUE(gltest::near(at(20, 20), blue));
	EXPECT_TRUE(gltest::near(at(34, 34), blue));
	// A quarter turn on a wide quad keeps the border 2 pixels on both axes.
	clear();
	ogl::draw_bordered_rect(*state, 0, 2, 0, 0, 60, 20, t, 8, false, false);
	EXPECT_TRUE(gltest::near(at(1, 10), red));
	EXPECT_TRUE(gltest::near(at(30, 1), red));
	EXPECT_TRUE(gltest::near(at(5, 10), blue));
	EXPECT_TRUE(gltest::near(at(30, 5), blue));
	EXPECT_TRUE(gltest::near(at(58, 10), red));
	// A border wider than half the quad is clamped: no middle, no garbage.
	clear();
	ogl::draw_bordered_rect(*state, 0, 50, 0, 0, 16, 16, t, 0, false, false);
	EXPECT_TRUE(gltest::near(at(1, 1), red));
}

TEST_F(primitives_gl, a_line_graph_draws_its_strip_through_the_points) {
	ogl::lines strip(3);
	float const heights[] = { 0.0f, 1.0f, 0.0f };
	strip.set_y(heights);
	ogl::draw_line_strip(*state, strip, 0, 0, 64, 64, ogl::routine::coloured_line, { 1, 1, 0 }, 2.0f);
	EXPECT_FALSE(strip.upload_pending());
	// Somewhere near the middle of the rising half the line is yellow; below it stays clear.
	auto lit_near = [&](int cx, int cy) {
		for(int y = std::max(cy - 2, 0); y <= std::min(cy + 2, size - 1); ++y)
			for(int x = std::max(cx - 2, 0); x <= std::min(cx + 2, size - 1); ++x)
				if(gltest::near(at(x, y), yellow, 40))
					return true;
		return false;
	};
	EXPECT_TRUE(lit_near(16, 32));
	EXPECT_TRUE(lit_near(48, 32));
	EXPECT_FALSE(lit_near(32, 56));
	// New heights are uploaded at the next bind.
	float const flat[] = { 0.5f, 0.5f, 0.5f };
	strip.set_y(flat);
	clear();
	ogl::draw_line_strip(*state, strip, 0, 0, 64, 64, ogl::routine::line, { 1, 1, 0 }, 2.0f);
	EXPECT_TRUE(lit_near(32, 32));
	EXPECT_FALSE(lit_near(8, 48));
	strip.release();
}

TEST_F(primitives_gl, glyphs_light_their_cell_and_glyphs_without_a_tile_draw_nothing) {
	// A 64 x 64 single-channel atlas page: cell 9 (column 1, row 1) inside the shape, the rest outside.
	std::vector<uint8_t> page(64 * 64, 0);
	for(int y = 8; y < 16; ++y)
		for(int x = 8; x < 16; ++x)
			page[size_t(y * 64 + x)] = 255;
	GLuint t = 0;
	glGenTextures(1, &t);
	keep(t);
	glBindTexture(GL_TEXTURE_2D, t);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 64, 64, 0, GL_RED, GL_UNSIGNED_BYTE, page.data());
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	std::array<ogl::glyph_quad, 3> const glyphs = { {
		{ t, 9, 1, 0, 0 },   // lit
		{ t, 9, 0, 20, 0 },  // no tile: skipped
		{ t, 0, 1, 40, 0 },  // cell 0: outside the shape
	} };
	ogl::render_new_text(*state, ogl::glyph_run_view{ glyphs, 16.0f, "abc" }, 2, 4, { 1, 1, 1 });
	EXPECT_TRUE(gltest::near(at(10, 12), white));
	EXPECT_TRUE(gltest::near(at(30, 12), black));
	EXPECT_TRUE(gltest::near(at(50, 12), black));
}

TEST_F(primitives_gl, bitmap_text_reads_rows_of_a_tall_sheet_and_a_sheet_without_size_draws_nothing) {
	// An 8 x 32 sheet: 'A' in rows 8 to 15, opaque; every other row clear. Its rows as fractions of
	// the width would fall past the sheet, on clear rows.
	std::vector<rgba> texels(8 * 32, { 255, 255, 255, 0 });
	for(int y = 8; y < 16; ++y)
		for(int x = 0; x < 8; ++x)
			texels[size_t(y * 8 + x)] = white;
	GLuint const t = keep(make_texture(8, 32, texels));
	std::vector<ogl::bitmap_glyph> glyphs(256);
	glyphs['A'] = { 0, 8, 8, 8, 1, 2, 10 };
	ogl::bitmap_sheet sheet{ t, 8, 32, glyphs };
	std::array<uint8_t, 2> const text = { 'A', 'A' };
	ogl::render_classic_text(*state, text, 0, 0, 0, { 0, 1, 0 }, sheet);
	// Each glyph at pen + x offset, y + y offset, 8 x 8; the pen moves 10.
	EXPECT_TRUE(gltest::near(at(4, 6), green));
	EXPECT_TRUE(gltest::near(at(14, 6), green));
	EXPECT_TRUE(gltest::near(at(10, 6), black)); // between the glyphs
	EXPECT_TRUE(gltest::near(at(4, 1), black));  // above the offset

	clear();
	sheet.texture_height = 0;
	ogl::render_classic_text(*state, text, 0, 0, 0, { 0, 1, 0 }, sheet);
	EXPECT_TRUE(gltest::near(at(4, 6), black));
}

TEST_F(primitives_gl, text_icons_show_their_fixed_texture_and_the_colour_blind_cross) {
	auto& fixed = state->gl_data.fixed_textures;
	fixed[ogl::fixed_texture::check_mark] = solid(green);
	fixed[ogl::fixed_texture::cross] = solid(red);
	fixed[ogl::fixed_texture::colour_blind_cross] = solid(blue);
	// Size 20, ascender 64: the line top is y; the check mark 2 pixels lower.
	ogl::render_text_icon(*state, ogl::text_icon::check, 0, 0, 20, 64, 0);
	EXPECT_TRUE(gltest::near(at(10, 12), green));
	EXPECT_TRUE(gltest::near(at(10, 1), black));
	ogl::render_text_icon(*state, ogl::text_icon::cross, 30, 0, 20, 64, 0);
	EXPECT_TRUE(gltest::near(at(40, 12), red));
	state->user_settings.color_blind_mode = sys::colour_blind_mode::deuteranopia;
	ogl::render_text_icon(*state, ogl::text_icon::cross, 30, 30, 20, 64, 0);
	EXPECT_TRUE(gltest::near(at(40, 42), blue));
	ogl::render_text_flag(*state, keep(solid(yellow)), 0, 30, 20, 64, 0);
	EXPECT_TRUE(gltest::near(at(12, 42), yellow)); // 27 x 18 from (0, 33)
	EXPECT_TRUE(gltest::near(at(12, 31), black));
}

TEST_F(primitives_gl, a_scene_of_every_primitive_written_to_look_at) {
	constexpr int w = 256, h = 128;
	gltest::framebuffer scene(w, h);
	glClearColor(0.1f, 0.1f, 0.15f, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	ogl::begin_interface_pass(*state, w, h);
	GLuint const four = keep(make_texture(2, 2, { red, green, blue, white }));
	ogl::draw_textured_quad(*state, 0, 8, 8, 32, 32, four, 0, false, false);
	ogl::draw_textured_quad(*state, 0, 48, 8, 32, 32, four, 8, false, false);
	ogl::draw_textured_quad(*state, 2, 88, 8, 32, 32, four, 16, false, false);
	ogl::draw_textured_quad(*state, 1, 128, 8, 32, 32, four, 0, true, true);
	std::vector<rgba> framed(64, blue);
	for(int y = 0; y < 8; ++y)
		for(int x = 0; x < 8; ++x)
			if(x < 2 || y < 2 || x >= 6 || y >= 6)
				framed[size_t(y * 8 + x)] = white;
	ogl::draw_bordered_rect(*state, 0, 2, 168, 8, 80, 32, keep(make_texture(8, 8, framed)), 0, false, false);
	std::vector<uint8_t> bytes(600);
	for(int i = 0; i < 200; ++i) {
		bytes[size_t(i) * 3 + 0] = uint8_t(i < 100 ? 220 : 40);
		bytes[size_t(i) * 3 + 1] = uint8_t(i < 60 ? 40 : 180);
		bytes[size_t(i) * 3 + 2] = uint8_t(i >= 150 ? 230 : 30);
	}
	GLuint pie = 0;
	glGenTextures(1, &pie);
	keep(pie);
	glBindTexture(GL_TEXTURE_2D, pie);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 200, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	ogl::render_piechart(*state, 8, 56, 64, pie);
	glActiveTexture(GL_TEXTURE1);
	glBindTexture(GL_TEXTURE_2D, keep(solid({ 60, 60, 60, 255 })));
	glActiveTexture(GL_TEXTURE0);
	ogl::draw_progress_quad(*state, 0, 0.6f, 88, 56, 96, 12, keep(solid(green)), 0, false, false);
	ogl::draw_tinted_quad(*state, 88, 76, 40, 12, 1.0f, 0.6f, 0.1f, keep(solid(white)), 0, false, false);
	ogl::lines strip(6);
	float const heights[] = { 0.1f, 0.6f, 0.3f, 0.9f, 0.5f, 0.8f };
	strip.set_y(heights);
	ogl::draw_line_strip(*state, strip, 88, 94, 160, 28, ogl::routine::coloured_line, { 1, 1, 0 }, 2.0f);
	strip.release();
	char const* path = std::getenv("PRIMITIVES_SCENE_PNG");
	std::string const out = path ? path : testing::TempDir() + "primitives_scene.png";
	EXPECT_TRUE(scene.write_png(out)) << out;
	// The plain quad's top-left texel and the pie's upper left.
	EXPECT_TRUE(gltest::near(scene.pixel(16, 16), red));
	EXPECT_TRUE(gltest::near(scene.pixel(24, 72), { 220, 40, 30, 255 }));
	target->bind();
}

} // namespace

} // namespace primitives_gl_test
