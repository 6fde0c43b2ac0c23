// The politics window's reforms tab on a generated world: both panes, the civilised and the
// uncivilised one, show windows of the world's reforms with their options.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gui/windows/politics/politics_window.hpp"
#include "gui/windows/politics/reforms.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/generated_window_world.hpp"
#include "tests/support/window_world.hpp"

namespace politics_generated_world_test {

namespace {

using test_support::all_of;

// How many of the law windows are shown with at least two shown option rows.
template<typename Law>
size_t shown_with_options(ui::element& pane) {
	size_t count = 0;
	for(auto* w : all_of<Law>(pane)) {
		if(!w->is_visible() || !w->list)
			continue;
		size_t rows = 0;
		for(auto* row : w->list->rows)
			rows += row->is_visible() ? 1 : 0;
		count += rows >= 2 ? 1 : 0;
	}
	return count;
}

TEST(politics_generated_world, both_reforms_panes_list_the_worlds_reforms_with_their_options) {
	test_support::generated_window_world world;
	ASSERT_TRUE(world.generated) << world.error;
	auto& w = world.world;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* window = dynamic_cast<ui::politics_window*>(w.open(ui::window_id::politics));
	ASSERT_NE(window, nullptr);
	auto const n = s.local_player_nation;

	s.container.nation.is_civilized.set(n, true);
	window->show_tab(s, ui::politics_tab::reforms);
	window->dispatch_update(s);
	ASSERT_TRUE(window->reforms && window->reforms->is_visible());
	EXPECT_GE(shown_with_options<ui::issue_window>(*window->reforms), 1u);

	s.container.nation.is_civilized.set(n, false);
	window->dispatch_update(s);
	ASSERT_TRUE(window->unciv_reforms && window->unciv_reforms->is_visible());
	EXPECT_GE(shown_with_options<ui::reform_window>(*window->unciv_reforms), 1u);
}

// The window's three ideology pie charts (the upper house's, the voters' and the people's), as they
// are drawn (a chart's disc is twice its definition's box, one radius to the left), stand apart from
// each other and inside the window, on both embedded worlds.
void expect_charts_apart(test_support::window_world& w) {
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* window = w.open(ui::window_id::politics);
	ASSERT_NE(window, nullptr);
	struct box {
		int32_t x0, y0, x1, y1;
	};
	std::vector<std::pair<std::string, box>> charts;
	for(auto const* name : {"chart_upper_house", "chart_voters_ideologies", "chart_people_ideologies"}) {
		auto* e = window->find_child_by_name(s, name);
		ASSERT_NE(e, nullptr) << name;
		auto const at = ui::absolute_position(s, *e);
		auto const wat = ui::absolute_position(s, *window);
		box const b{at.x, at.y, at.x + e->base_data.size_x, at.y + e->base_data.size_y};
		EXPECT_TRUE(b.x0 >= wat.x && b.y0 >= wat.y && b.x1 <= wat.x + window->base_data.size_x && b.y1 <= wat.y + window->base_data.size_y)
				<< name << " leaves the window";
		charts.emplace_back(name, b);
	}
	for(size_t i = 0; i < charts.size(); ++i)
		for(size_t j = i + 1; j < charts.size(); ++j) {
			auto const& a = charts[i].second;
			auto const& b = charts[j].second;
			bool const meet = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
			EXPECT_FALSE(meet) << charts[i].first << " (" << a.x0 << "," << a.y0 << "-" << a.x1 << "," << a.y1 << ") and " << charts[j].first
							   << " (" << b.x0 << "," << b.y0 << "-" << b.x1 << "," << b.y1 << ")";
		}
}

TEST(politics_charts, the_three_ideology_charts_stand_apart_on_both_worlds) {
	{
		test_support::window_world w;
		expect_charts_apart(w);
	}
	test_support::generated_window_world world;
	ASSERT_TRUE(world.generated) << world.error;
	auto& w = world.world;
	expect_charts_apart(w);
}

} // namespace

} // namespace politics_generated_world_test
