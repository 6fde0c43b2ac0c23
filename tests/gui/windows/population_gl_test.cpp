// The population window drawn with GL on the fixture world: its background, the legend swatch of
// the workforce chart tinted with the largest pop type's colour, and its rows' texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "gui/framework/container.hpp"
#include "gui/windows/population/pop_distributions.hpp"
#include "gui/windows/population/population_window.hpp"
#include "gui/windows/production/production_window.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"

namespace population_gl_test {

namespace {

using gltest::rgba;

TEST(population_window_gl, draws_its_background_a_tinted_swatch_and_row_texts) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::gl_world w;
	ASSERT_TRUE(w.start());
	auto& s = w.s();
	auto* window = dynamic_cast<ui::population_window*>(w.open(ui::window_id::population));
	ASSERT_NE(window, nullptr);
	window->base_data.position_x = 0;
	window->base_data.position_y = 0;
	{
		gltest::framebuffer target(w.width, w.height);
		test_support::draw_frame(s, target, *window, test_support::update_first::yes);
		test_support::write_png_if_asked(target);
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
}


// A row's needs bars stand upright: a pop with half its life needs met shows the bar's green fill in
// its lower half and the dark empty part above; its unemployment bar fills red from the bottom (25
// high, its last 5 under the next row's bar).
TEST(population_window_gl, a_rows_bars_fill_upward_from_the_bottom) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::gl_world w;
	ASSERT_TRUE(w.start());
	auto& s = w.s();
	auto* window = dynamic_cast<ui::population_window*>(w.open(ui::window_id::population));
	ASSERT_NE(window, nullptr);
	window->base_data.position_x = 0;
	window->base_data.position_y = 0;
	window->dispatch_update(s);
	auto* row = window->pop_list->rows[0];
	auto const p = row->content;
	ASSERT_TRUE(p);
	auto& c = s.container;
	c.pop.life_needs_satisfaction[p] = 0.5f;
	auto const t = c.pop.poptype[p];
	c.pop_type.has_unemployment.set(t, true);
	c.pop.size[p] = 1000.0f;
	c.pop.employment[p] = 500.0f;
	auto* life = row->find_child_by_name(s, "lifeneed_progress");
	auto* idle = row->find_child_by_name(s, "pop_unemployment_bar");
	ASSERT_TRUE(life && idle);
	gltest::framebuffer target(w.width, w.height);
	test_support::draw_frame(s, target, *window, test_support::update_first::yes);
	test_support::write_png_if_asked(target);
	struct probe {
		ui::element* bar;
		rgba fill;
	};
	for(auto const& [bar, fill] : {probe{life, rgba{90, 200, 90, 255}}, probe{idle, rgba{220, 60, 45, 255}}}) {
		auto const at = ui::absolute_position(s, *bar);
		int32_t const x = at.x + bar->base_data.size_x / 2;
		int32_t const low = at.y + std::min(int32_t(bar->base_data.size_y), 20) - 4;
		EXPECT_TRUE(gltest::near(target.pixel(x, low), fill, 30)) << "lower part at " << x << "," << low;
		EXPECT_TRUE(gltest::near(target.pixel(x, at.y + 3), rgba{30, 28, 26, 255}, 20)) << "upper part at " << x << "," << at.y + 3;
	}
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace

} // namespace population_gl_test

namespace population_gl_test {

namespace {

// The production window with the build-new-factory window open on the first state: the window's
// background, and the build window's own background in front of the state list.
TEST(production_window_gl, draws_the_state_rows_and_the_build_window) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::gl_world w;
	ASSERT_TRUE(w.start());
	auto& s = w.s();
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
	(void)ui::open_window_with(s, ui::window_id::production, ui::production_at_state{first});
	{
		gltest::framebuffer target(w.width, w.height);
		test_support::draw_frame(s, target, *window, test_support::update_first::yes);
		test_support::write_png_if_asked(target, "BRAMO_TEST_PNG_PRODUCTION");
		EXPECT_TRUE(gltest::near(target.pixel(990, 600), rgba{205, 195, 165, 255}, 14)) << "window background";
		// The build window sits at (200, 100) over the list: its own background there.
		EXPECT_TRUE(gltest::near(target.pixel(590, 390), rgba{205, 195, 165, 255}, 14)) << "build window background";
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	}
}

} // namespace

} // namespace population_gl_test
