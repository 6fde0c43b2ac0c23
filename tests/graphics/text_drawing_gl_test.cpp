// Laid-out text drawn from the glyph atlas: a glyph lights where its outline is and nowhere beside
// it, a character the face lacks draws nothing, and glyphs shaped before the window reach the GPU;
// and the fixture world's bitmap font drawing letters.
#include <algorithm>

#include "graphics/renderer.hpp"
#include "graphics/text_drawing.hpp"
#include "parsing/interface/font_ids.hpp"
#include "text/bitmap_fonts.hpp"
#include "tests/support/gl_frames.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/text/text_world.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"
#include "text/shaping.hpp"
#include "text/substitutions.hpp"

namespace text_drawing_gl_test {

namespace {

constexpr int width = 400;
constexpr int height = 64;
// The body font at nominal size 48: 40 pixels.
constexpr text::font_id body_48 = 48;

class text_drawing_gl : public text_test::world {
protected:
	void SetUp() override {
		text_test::world::SetUp();
		GL_TEST_REQUIRE_CONTEXT();
		make_current({ });
	}
	void TearDown() override {
		if(state && state->gl_data.ui_program)
			ogl::release_renderer(*state);
		text_test::world::TearDown();
	}
	// Shapes before the renderer starts, as a start-up does, then draws white text at (x, 8).
	gltest::framebuffer const& draw(std::string_view utf8, float x = 8.0f) {
		text::glyph_run run;
		text::shape_text(run, *state, text::font_kind::body, utf8);
		if(!state->gl_data.ui_program)
			(void)test_support::start_renderer(*state, test_support::texture_queries::none);
		target = std::make_unique<gltest::framebuffer>(width, height);
		glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT);
		ogl::begin_interface_pass(*state, width, height);
		ogl::draw_text(*state, run, 0, x, 8.0f, { 1.0f, 1.0f, 1.0f }, body_48);
		glFinish();
		return *target;
	}
	static int brightness(gltest::rgba p) {
		return std::max({ int(p.r), int(p.g), int(p.b) });
	}
	std::unique_ptr<gltest::framebuffer> target;
};

TEST_F(text_drawing_gl, a_capital_i_lights_its_stem_and_not_beside_it) {
	auto const& fb = draw("I");
	ASSERT_FALSE(text::fonts(*state).fonts.empty());
	EXPECT_FALSE(text::get_font(*state, text::font_kind::body).textures.empty()) << "the page reached the GPU";
	// Across the middle of the cap height (baseline at 8 + 40): one lit run, a few pixels wide.
	int const row = 8 + 40 - 14;
	int first = -1, last = -1;
	for(int x = 0; x < width; ++x) {
		if(brightness(fb.pixel(x, row)) > 160) {
			if(first < 0)
				first = x;
			last = x;
		}
	}
	ASSERT_GE(first, 0) << "no stem on row " << row;
	EXPECT_GE(first, 8);
	EXPECT_LE(last - first + 1, 8) << "a stem, not a block";
	EXPECT_GE(last - first + 1, 2);
	EXPECT_LT(brightness(fb.pixel(last + 6, row)), 24) << "beside the stem stays dark";
	EXPECT_LT(brightness(fb.pixel(first - 4, row)), 24);
	EXPECT_LT(brightness(fb.pixel((first + last) / 2, 8 + 40 + 10)), 24) << "below the baseline stays dark";
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(text_drawing_gl, a_character_the_face_lacks_draws_nothing) {
	auto const& fb = draw("\xE4\xBF\x90"); // U+4FD0, not in the body face
	auto const pixels = fb.read();
	int lit = 0;
	for(size_t i = 0; i < pixels.size(); i += 4)
		lit += std::max({ pixels[i], pixels[i + 1], pixels[i + 2] }) > 24;
	EXPECT_EQ(lit, 0);
}

TEST_F(text_drawing_gl, the_fixture_names_draw_as_light_text_inside_their_box) {
	auto const& fb = draw("Arnland Velm\xC3\xB4ra", 4.0f);
	int lit_inside = 0, lit_outside = 0;
	for(int y = 0; y < height; ++y) {
		for(int x = 0; x < width; ++x) {
			bool const lit = brightness(fb.pixel(x, y)) > 160;
			bool const inside = y >= 8 && y < 8 + 52;
			(inside ? lit_inside : lit_outside) += lit;
		}
	}
	EXPECT_GT(lit_inside, 200);
	EXPECT_EQ(lit_outside, 0);
	EXPECT_TRUE(fb.write_png((std::filesystem::temp_directory_path() / "text_drawing.png").string()));
}

// The fixture world's bitmap fonts, as the windows draw them with the classic-font setting on: letters,
// not blocks. garamond_14 at (8, 8): advance 8, baseline 13 below the line top. The capital I lights a
// narrow stem across the middle of its cap height, the o is clear in its middle and lit on both sides,
// and nothing is lit above the line top or at the line height below it.
TEST_F(text_drawing_gl, the_fixture_bitmap_font_draws_letters_not_blocks) {
	state->user_settings.use_classic_fonts = 1;
	// first: the sheet becomes a texture when the font loads
	(void)test_support::start_renderer(*state, test_support::texture_queries::none);
	auto const garamond = text::name_to_font_id(*state, "garamond_14");
	auto const& sheet = text::get_bitmap_font(*state, garamond);
	ASSERT_NE(sheet.texture, 0u);
	ASSERT_EQ(sheet.glyphs['I'].x_advance, 8);
	text::glyph_run run;
	for(char c : std::string_view("I o"))
		run.push_back(text::shaped_glyph{ uint32_t(uint8_t(c)) });
	gltest::framebuffer fb(width, height);
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	ogl::begin_interface_pass(*state, width, height);
	ogl::draw_text(*state, run, 0, 8.0f, 8.0f, { 1.0f, 1.0f, 1.0f }, garamond);
	glFinish();
	EXPECT_TRUE(fb.write_png((std::filesystem::temp_directory_path() / "bitmap_text_drawing.png").string()));

	int const line_top = 8, baseline = 8 + 13;
	// The I's stem, halfway between the baseline and the cap height (9 pixels at this size).
	int const stem_row = baseline - 4;
	int first = -1, last = -1;
	for(int x = 8; x < 16; ++x) {
		if(brightness(fb.pixel(x, stem_row)) > 100) {
			if(first < 0)
				first = x;
			last = x;
		}
	}
	ASSERT_GE(first, 0) << "no stem on row " << stem_row;
	EXPECT_LE(last - first + 1, 3) << "a stem, not a block";
	// The o in the third cell (24 to 32): its middle, halfway up the x-height (7 pixels), is clear.
	int const o_row = baseline - 4;
	int lit_left = 0, lit_right = 0;
	for(int x = 24; x < 28; ++x)
		lit_left += brightness(fb.pixel(x, o_row)) > 160;
	for(int x = 28; x < 32; ++x)
		lit_right += brightness(fb.pixel(x, o_row)) > 160;
	EXPECT_GE(lit_left, 1);
	EXPECT_GE(lit_right, 1);
	EXPECT_LT(brightness(fb.pixel(27, o_row)), 100) << "the o's middle";
	EXPECT_LT(brightness(fb.pixel(28, o_row)), 100) << "the o's middle";
	// The space between them draws nothing; nothing above the line or below it.
	for(int y = 0; y < height; ++y) {
		for(int x = 0; x < width; ++x) {
			bool const outside = y < line_top || y >= line_top + 16 || x < 4 || x >= 36 || (x >= 17 && x < 23);
			if(outside && brightness(fb.pixel(x, y)) > 24)
				ADD_FAILURE() << "lit at " << x << ", " << y;
		}
	}
}

// A tooltip-like line laid out from markup (a colour code, a value, a break) and drawn chunk by
// chunk as a text element does: the red word shows red pixels in its box, the white value light
// ones in its own, on the line below nothing but the second line's glyphs.
TEST_F(text_drawing_gl, a_laid_out_line_with_a_colour_and_a_value_draws_each_chunk_in_its_box) {
	state->user_settings.use_classic_fonts = 0;
	text::layout l;
	text::layout_parameters p;
	p.right = int16_t(width);
	p.bottom = int16_t(height);
	p.font_id = body_48;
	p.default_colour = text::text_colour::white;
	{
		text::stacked_layout writer(*state, l, p);
		auto box = text::open_layout_box(writer, 0);
		text::substitution_map map;
		map.add(text::variable::country, text::substitution{ std::string_view("Arnland") });
		text::add_parsed_text_to_box(*state, writer, box, "\xC2\xA7RRed\xC2\xA7! $country$", map);
		writer.close_box(box);
	}
	ASSERT_GE(l.chunks.size(), 3u);
	auto const& red = l.chunks[0];
	auto const& value = l.chunks.back();
	ASSERT_EQ(red.colour, text::text_colour::red);
	ASSERT_EQ(value.colour, text::text_colour::white);

	(void)test_support::start_renderer(*state, test_support::texture_queries::none);
	gltest::framebuffer fb(width, height);
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	ogl::begin_interface_pass(*state, width, height);
	for(auto const& c : l.chunks) {
		ogl::color3 const colour = c.colour == text::text_colour::red ? ogl::color3{ 1.0f, 0.0f, 0.0f } : ogl::color3{ 1.0f, 1.0f, 1.0f };
		ogl::draw_text(*state, c.glyphs, 0, c.x, float(c.y), colour, body_48);
	}
	glFinish();
	auto count_in = [&](text::text_chunk const& c, auto&& is) {
		int n = 0;
		for(int y = c.y; y < std::min(height, c.y + c.height); ++y)
			for(int x = int(c.x); x < std::min(width, int(c.x) + c.width); ++x)
				n += is(fb.pixel(x, y));
		return n;
	};
	auto const reddish = [](gltest::rgba q) { return q.r > 160 && q.g < 60 && q.b < 60; };
	auto const light = [](gltest::rgba q) { return q.r > 160 && q.g > 160 && q.b > 160; };
	EXPECT_GT(count_in(red, reddish), 30);
	EXPECT_EQ(count_in(red, light), 0);
	EXPECT_GT(count_in(value, light), 30);
	EXPECT_EQ(count_in(value, reddish), 0);
}

} // namespace

} // namespace text_drawing_gl_test
