// The production window's investment pages drawn with GL on the fixture world: the browser's list
// of nations, then the header of one of them over its states.
#include <gtest/gtest.h>

#include "gui/framework/container.hpp"
#include "gui/windows/production/investment_windows.hpp"
#include "gui/windows/production/production_window.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"

namespace investment_gl_test {

namespace {

using gltest::rgba;

TEST(investment_pages_gl, draw_the_browser_rows_and_the_chosen_nations_header) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::gl_world w;
	ASSERT_TRUE(w.start());
	auto& s = w.s();
	auto* window = dynamic_cast<ui::production_window*>(w.open(ui::window_id::production));
	ASSERT_NE(window, nullptr);
	window->base_data.position_x = 0;
	window->base_data.position_y = 0;
	window->show_tab(s, ui::production_tab::investments);
	auto* browser = dynamic_cast<ui::investment_browser*>(window->find_child_by_name(s, "investment_browser"));
	ASSERT_TRUE(browser && browser->list);
	auto draw = [&](char const* variable) {
		gltest::framebuffer target(w.width, w.height);
		test_support::draw_frame(s, target, *window, test_support::update_first::yes);
		test_support::write_png_if_asked(target, variable);
		EXPECT_TRUE(gltest::near(target.pixel(990, 600), rgba{205, 195, 165, 255}, 14)) << "window background";
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
		return target.pixel(40, 134);
	};
	// The first row's select button (a plain button sprite) covers the list's top left.
	auto const with_rows = draw("BRAMO_TEST_PNG_INVEST_BROWSER");
	EXPECT_FALSE(gltest::near(with_rows, rgba{205, 195, 165, 255}, 14)) << "a row over the background";
	ASSERT_FALSE(browser->list->items.empty());
	ui::typed_payload open(ui::open_foreign_investment{browser->list->items.back()});
	(void)window->on_message(s, open);
	(void)draw("BRAMO_TEST_PNG_INVEST_HEADER");
}

} // namespace

} // namespace investment_gl_test
