// The politics window drawn with GL on the fixture world: its background and the pressed tab.
#include <cstdlib>

#include "graphics/renderer.hpp"
#include "gui/framework/renderer_textures.hpp"
#include "gui/windows/politics/politics_window.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/window_world.hpp"
#include "text/fonts.hpp"
#include "text/locales.hpp"

namespace politics_gl_test {

namespace {

using gltest::rgba;

TEST(politics_window_gl, draws_its_background_and_the_pressed_tab) {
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

	auto* window = dynamic_cast<ui::politics_window*>(ui::open_window(s, ui::window_id::politics));
	ASSERT_NE(window, nullptr);
	window->show_tab(s, 2);
	{
		gltest::framebuffer target(width, height);
		target.bind();
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		ogl::begin_interface_pass(s, width, height);
		s.ui_data.root->dispatch_render(s, 0, 0);
		if(auto const* out = std::getenv("BRAMO_TEST_PNG"))
			(void)target.write_png(out);
		// The window at (40, 40): its background at the right, beside the panes.
		EXPECT_TRUE(gltest::near(target.pixel(40 + 880, 40 + 590), rgba{170, 160, 135, 255}, 10)) << "background";
		// The decisions tab (the third, at x 320 in the window) pressed, the first one not.
		EXPECT_TRUE(gltest::near(target.pixel(40 + 320 + 130, 40 + 110 + 20), rgba{150, 150, 190, 255}, 10)) << "shown tab";
		EXPECT_TRUE(gltest::near(target.pixel(40 + 20 + 130, 40 + 110 + 20), rgba{80, 80, 100, 255}, 10)) << "other tab";
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	}
	ogl::release_renderer(s);
}

} // namespace

} // namespace politics_gl_test
