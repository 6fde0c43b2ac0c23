// The budget window drawn with GL on the fixture world: its background and a slider's thumb where
// the setting puts it.
#include <cstdlib>

#include "graphics/renderer.hpp"
#include "gui/framework/renderer_textures.hpp"
#include "gui/windows/budget/budget_window.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/window_world.hpp"
#include "text/fonts.hpp"
#include "text/locales.hpp"

namespace budget_gl_test {

namespace {

using gltest::rgba;

TEST(budget_window_gl, draws_its_background_and_the_thumbs_at_their_settings) {
	GL_TEST_REQUIRE_CONTEXT();
	constexpr int width = 1024;
	constexpr int height = 768;
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	// The scenario's roots are relative to the fixture's folder: textures and texts are read there.
	test_support::in_folder const here(test_support::data_path("mini_world"));
	ASSERT_TRUE(s.file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
	text::set_bitmap_mode(s, false); // the window world loaded the faces in bitmap mode
	text::start_locale(s);
	s.user_settings.antialias_level = 0;
	ogl::init_renderer(s);
	ui::install_renderer_texture_queries(s);
	ASSERT_NE(s.gl_data.ui_program, 0u);

	auto& c = s.container;
	auto const n = s.local_player_nation;
	c.nation.poor_tax[n] = 100;
	c.nation.education_spending[n] = 0;
	auto* window = ui::open_window(s, ui::window_id::budget);
	ASSERT_NE(window, nullptr);
	{
		gltest::framebuffer target(width, height);
		target.bind();
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		ogl::begin_interface_pass(s, width, height);
		s.ui_data.root->dispatch_render(s, 0, 0);
		if(auto const* out = std::getenv("BRAMO_TEST_PNG"))
			(void)target.write_png(out);
		// The window at (60, 60): its background low on the left.
		EXPECT_TRUE(gltest::near(target.pixel(60 + 5, 60 + 550), rgba{170, 160, 135, 255}, 10)) << "background";
		// The poor tax slider at (180, 84): at 100 its thumb (the entry button's first frame, blue) stands
		// at the right end of the track; the education slider at 0 has it at the left end.
		EXPECT_TRUE(gltest::near(target.pixel(60 + 180 + 16 + 168 - 6, 60 + 84 + 8), rgba{60, 90, 200, 255}, 10)) << "full";
		EXPECT_TRUE(gltest::near(target.pixel(60 + 180 + 16 + 6, 60 + 84 + 4 * 28 + 8), rgba{60, 90, 200, 255}, 10)) << "empty";
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	}
	ogl::release_renderer(s);
}

} // namespace

} // namespace budget_gl_test
