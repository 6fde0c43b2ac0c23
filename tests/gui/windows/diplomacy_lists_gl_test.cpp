// The diplomacy window's war list drawn with GL on the fixture world: a war at an even score fills
// half of its bar.
#include <cstdlib>

#include "gamerules/military/wars.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/diplomacy/war_list.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"

namespace diplomacy_lists_gl_test {

namespace {

TEST(diplomacy_war_list_gl, an_even_war_fills_half_of_its_score_bar) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::gl_world w;
	ASSERT_TRUE(w.start());
	auto& s = w.s();

	auto* window = dynamic_cast<ui::diplomacy_window*>(ui::open_window(s, ui::window_id::diplomacy));
	ASSERT_NE(window, nullptr);
	(void)ui::send_up(window, s, ui::diplomacy_tab{ui::diplomacy_pane::wars});
	window->dispatch_update(s);
	auto* list = dynamic_cast<ui::diplomacy_war_listbox*>(window->war_list);
	ASSERT_TRUE(list && !list->items.empty()) << "the fixture has a war";
	auto const war = list->items.front();
	// The first row's bar, where the window (40, 40), the list and the row place it.
	ui::war_score_bar* bar = nullptr;
	for(int32_t i = 0; auto* child = list->rows.front()->child_at(i); ++i)
		if(auto* b = dynamic_cast<ui::war_score_bar*>(child))
			bar = b;
	ASSERT_NE(bar, nullptr);
	float const score = military::primary_warscore(s, war);
	{
		gltest::framebuffer target(w.width, w.height);
		w.draw(target);
		test_support::write_png_if_asked(target);
		int32_t const x = window->base_data.position_x + list->base_data.position_x + list->rows.front()->base_data.position_x +
			bar->base_data.position_x;
		int32_t const y = window->base_data.position_y + list->base_data.position_y + list->rows.front()->base_data.position_y +
			bar->base_data.position_y + bar->base_data.size_y / 2;
		int32_t const w8 = bar->base_data.size_x / 8;
		// The filled part's colour at the left end; the right end is drawn from the other texture
		// unless the attackers lead by more than three quarters.
		auto const left = target.pixel(x + w8, y);
		auto const right = target.pixel(x + 7 * w8, y);
		EXPECT_FLOAT_EQ(bar->progress, score / 200.0f + 0.5f);
		if(bar->progress > 0.125f && bar->progress < 0.875f) {
			EXPECT_FALSE(gltest::near(left, right, 10)) << "the bar is filled part of the way";
		}
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	}
}

} // namespace

} // namespace diplomacy_lists_gl_test
