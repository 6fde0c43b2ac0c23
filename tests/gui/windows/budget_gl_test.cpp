// The budget window drawn with GL on the fixture world: its background and a slider's thumb where
// the setting puts it.
#include "gui/windows/budget/budget_window.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"

namespace budget_gl_test {

namespace {

using gltest::rgba;

TEST(budget_window_gl, draws_its_background_and_the_thumbs_at_their_settings) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::gl_world w;
	ASSERT_TRUE(w.start());
	auto& s = w.s();

	auto& c = s.container;
	auto const n = s.local_player_nation;
	c.nation.poor_tax[n] = 100;
	c.nation.education_spending[n] = 0;
	auto* window = ui::open_window(s, ui::window_id::budget);
	ASSERT_NE(window, nullptr);
	{
		gltest::framebuffer target(w.width, w.height);
		w.draw(target);
		test_support::write_png_if_asked(target);
		// The window at (60, 84): its background low on the left.
		EXPECT_TRUE(gltest::near(target.pixel(60 + 5, 84 + 550), rgba{250, 247, 238, 255}, 10)) << "background";
		// The poor tax slider at (180, 84): at 100 its thumb (the entry button's first frame, blue) stands
		// at the right end of the track; the education slider at 0 has it at the left end.
		EXPECT_TRUE(gltest::near(target.pixel(60 + 180 + 16 + 168 - 6, 84 + 84 + 8), rgba{110, 140, 235, 255}, 10)) << "full";
		EXPECT_TRUE(gltest::near(target.pixel(60 + 180 + 16 + 6, 84 + 84 + 4 * 28 + 8), rgba{110, 140, 235, 255}, 10)) << "empty";
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	}
}

} // namespace

} // namespace budget_gl_test
