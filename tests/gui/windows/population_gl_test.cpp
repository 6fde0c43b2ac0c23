// The population window drawn with GL on the fixture world: its background, the legend swatch of
// the workforce chart tinted with the largest pop type's colour, and its rows' texts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/renderer.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/renderer_textures.hpp"
#include "gui/windows/population/pop_distributions.hpp"
#include "gui/windows/population/population_window.hpp"
#include "gui/windows/production/production_window.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/window_world.hpp"
#include "text/fonts.hpp"
#include "text/locales.hpp"

namespace population_gl_test {

namespace {

using gltest::rgba;

TEST(population_window_gl, draws_its_background_a_tinted_swatch_and_row_texts) {
	GL_TEST_REQUIRE_CONTEXT();
	constexpr int width = 1024;
	constexpr int height = 768;
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	s.user_settings.antialias_level = 0;
	{
		// The renderer reads the sprites' textures from the game folder and the program's assets.
		test_support::in_folder const here(test_support::data_path("mini_world"));
		ASSERT_TRUE(s.file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
		// The locale's own font faces, not the game's bitmap fonts.
		text::set_bitmap_mode(s, false); // the window world loaded the faces in bitmap mode
		text::start_locale(s);
		ogl::init_renderer(s);
		ui::install_renderer_texture_queries(s);
	}
	ASSERT_NE(s.gl_data.ui_program, 0u);
	auto* window = dynamic_cast<ui::population_window*>(w.open(ui::window_id::population));
	ASSERT_NE(window, nullptr);
	window->base_data.position_x = 0;
	window->base_data.position_y = 0;
	{
		gltest::framebuffer target(width, height);
		target.bind();
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		ogl::begin_interface_pass(s, width, height);
		window->dispatch_update(s);
		window->dispatch_render(s, 0, 0);
		if(auto const* out = std::getenv("BRAMO_TEST_PNG"))
			(void)target.write_png(out);
		// The background's light inside, away from every child.
		EXPECT_TRUE(gltest::near(target.pixel(120, 560), rgba{205, 195, 165, 255}, 14)) << "background";
		// The workforce legend's first swatch: the largest type's colour over the white swatch.
		auto* types = dynamic_cast<ui::pop_distribution_window<dcon::pop_type_id>*>(window->distribution_windows[0]);
		ASSERT_TRUE(types && types->legend && !types->legend->items.empty());
		uint32_t const colour = s.container.pop_type.color[types->legend->items[0].key];
		int32_t const sx = types->base_data.position_x + types->legend->base_data.position_x + 6;
		int32_t const sy = types->base_data.position_y + types->legend->base_data.position_y + 6;
		EXPECT_TRUE(gltest::near(target.pixel(sx, sy),
			rgba{uint8_t(colour & 0xFF), uint8_t((colour >> 8) & 0xFF), uint8_t((colour >> 16) & 0xFF), 255}, 10))
			<< "swatch at " << sx << "," << sy;
		// The first row's size text: dark glyph pixels over the background.
		int32_t dark = 0;
		for(int y = 100; y < 118; ++y)
			for(int x = 252; x < 310; ++x)
				dark += target.pixel(x, y).r < 110 ? 1 : 0;
		EXPECT_GT(dark, 10) << "no size text in the first row";
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	}
	ogl::release_renderer(s);
}

} // namespace

} // namespace population_gl_test

namespace population_gl_test {

namespace {

// The production window with the build-new-factory window open on the first state: the window's
// background, and the build window's own background in front of the state list.
TEST(production_window_gl, draws_the_state_rows_and_the_build_window) {
	GL_TEST_REQUIRE_CONTEXT();
	constexpr int width = 1024;
	constexpr int height = 768;
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	s.user_settings.antialias_level = 0;
	{
		test_support::in_folder const here(test_support::data_path("mini_world"));
		ASSERT_TRUE(s.file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
		text::set_bitmap_mode(s, false); // the window world loaded the faces in bitmap mode
		text::start_locale(s);
		ogl::init_renderer(s);
		ui::install_renderer_texture_queries(s);
	}
	auto* window = w.open(ui::window_id::production);
	ASSERT_NE(window, nullptr);
	window->base_data.position_x = 0;
	window->base_data.position_y = 0;
	dcon::state_instance_id first;
	for(auto st : s.container.state_ownership_of_nation(s.local_player_nation)) {
		first = dcon::state_instance_id(st);
		break;
	}
	ASSERT_TRUE(first);
	ui::open_production_window_at_state(s, first);
	{
		gltest::framebuffer target(width, height);
		target.bind();
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		ogl::begin_interface_pass(s, width, height);
		window->dispatch_update(s);
		window->dispatch_render(s, 0, 0);
		if(auto const* out = std::getenv("BRAMO_TEST_PNG_PRODUCTION"))
			(void)target.write_png(out);
		EXPECT_TRUE(gltest::near(target.pixel(990, 600), rgba{205, 195, 165, 255}, 14)) << "window background";
		// The build window sits at (200, 100) over the list: its own background there.
		EXPECT_TRUE(gltest::near(target.pixel(590, 390), rgba{205, 195, 165, 255}, 14)) << "build window background";
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	}
	ogl::release_renderer(s);
}

} // namespace

} // namespace population_gl_test
