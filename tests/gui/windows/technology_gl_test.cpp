// The technology window drawn with GL on the fixture world: its background, the entries' buttons in
// the frames of their research states and the folder tabs where the layout puts them.
#include "gui/windows/technology/technology_window.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"

namespace technology_gl_test {

namespace {

using gltest::rgba;

TEST(technology_window_gl, draws_its_background_tabs_and_entries_in_their_research_frames) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::gl_world w;
	ASSERT_TRUE(w.start());
	auto& s = w.s();

	auto& c = s.container;
	auto const n = s.local_player_nation;
	c.nation.is_civilized.set(n, true);
	dcon::technology_id drill, signals;
	for(auto t : c.technology_range()) {
		if(c.technology.name[t] == s.find_key("line_drill"))
			drill = t;
		if(c.technology.name[t] == s.find_key("field_signals"))
			signals = t;
	}
	ASSERT_TRUE(drill && signals);
	c.nation.active_technologies.set(n, drill, true);
	c.nation.active_technologies.set(n, signals, false);
	c.technology.year[signals] = 1830; // startable

	auto* window = ui::open_window(s, ui::window_id::technology);
	ASSERT_NE(window, nullptr);
	{
		gltest::framebuffer target(w.width, w.height);
		w.draw(target);
		test_support::write_png_if_asked(target);
		// The window at (40, 84): its background low on the left, where nothing else stands.
		EXPECT_TRUE(gltest::near(target.pixel(40 + 5, 84 + 630), rgba{170, 160, 135, 255}, 10)) << "background";
		// The army column at (20, 168) in the window: line drill known (green), field signals
		// startable (amber) one entry below it.
		EXPECT_TRUE(gltest::near(target.pixel(60 + 150, 252 + 12), rgba{50, 160, 60, 255}, 10)) << "known entry";
		EXPECT_TRUE(gltest::near(target.pixel(60 + 150, 278 + 12), rgba{200, 170, 60, 255}, 10)) << "startable entry";
		// Nothing below the column: the commerce column's entry stands in its own tab.
		EXPECT_TRUE(gltest::near(target.pixel(60 + 150, 304 + 12), rgba{170, 160, 135, 255}, 10)) << "empty below";
		// The army tab is checked (its second frame), the navy tab next to it is not.
		EXPECT_TRUE(gltest::near(target.pixel(60 + 150, 144 + 60), rgba{180, 180, 220, 255}, 10)) << "shown tab";
		EXPECT_TRUE(gltest::near(target.pixel(60 + 170 + 150, 144 + 60), rgba{130, 130, 150, 255}, 10)) << "other tab";
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	}
}

} // namespace

} // namespace technology_gl_test
