// The politics window drawn with GL on the fixture world: its background and the pressed tab.
#include "gui/windows/politics/politics_window.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"

namespace politics_gl_test {

namespace {

using gltest::rgba;

TEST(politics_window_gl, draws_its_background_and_the_pressed_tab) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::gl_world w;
	ASSERT_TRUE(w.start());
	auto& s = w.s();

	auto* window = dynamic_cast<ui::politics_window*>(ui::open_window(s, ui::window_id::politics));
	ASSERT_NE(window, nullptr);
	window->show_tab(s, ui::politics_tab::decisions);
	{
		gltest::framebuffer target(w.width, w.height);
		w.draw(target);
		test_support::write_png_if_asked(target);
		// The window at (40, 84): its background at the right, beside the panes.
		EXPECT_TRUE(gltest::near(target.pixel(40 + 880, 84 + 590), rgba{170, 160, 135, 255}, 10)) << "background";
		// The decisions tab (the third, at x 320 in the window) pressed, the first one not.
		EXPECT_TRUE(gltest::near(target.pixel(40 + 320 + 130, 84 + 110 + 20), rgba{180, 180, 220, 255}, 10)) << "shown tab";
		EXPECT_TRUE(gltest::near(target.pixel(40 + 20 + 130, 84 + 110 + 20), rgba{130, 130, 150, 255}, 10)) << "other tab";
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	}
}

} // namespace

} // namespace politics_gl_test
