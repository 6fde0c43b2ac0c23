// The population window's ideology and electorate panes on a generated world's start date.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gamerules/politics/politics.hpp"
#include "gui/windows/population/pop_distributions.hpp"
#include "gui/windows/population/population_window.hpp"
#include "tests/support/drawn_picture.hpp"
#include "tests/support/generated_window_world.hpp"
#include "tests/support/window_world.hpp"

namespace population_generated_world_test {

namespace {

// Every generated pop type weighs each ideology 1 until 1880, and the first four ideologies are held
// from the start, the fourth by civilised nations only: each listed pop of the player splits its
// support evenly over three or four of them, and so does the legend. The first voting right lets
// the rich vote, so the player's aristocrats give its active parties their votes.
TEST(population_generated_world, ideology_and_electorate_panes_fill_on_the_start_date) {
	test_support::generated_window_world world;
	ASSERT_TRUE(world.generated) << world.error;
	auto& w = world.world;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto* window = dynamic_cast<ui::population_window*>(w.open(ui::window_id::population));
	ASSERT_TRUE(window && window->pop_list);
	ASSERT_FALSE(window->pop_list->items.empty());
	auto const& windows = window->distribution_windows;
	ASSERT_EQ(windows.size(), 6u);
	auto* ideologies = dynamic_cast<ui::pop_distribution_window<dcon::ideology_id>*>(windows[2]);
	auto* electorate = dynamic_cast<ui::pop_distribution_window<dcon::political_party_id>*>(windows[5]);
	ASSERT_TRUE(ideologies && ideologies->legend && electorate && electorate->legend);

	auto const player = s.local_player_nation;
	size_t const held = c.nation.is_civilized.get(player) ? 4u : 3u;
	auto const& shares = ideologies->legend->items;
	ASSERT_EQ(shares.size(), held);
	for(auto const& e : shares) {
		EXPECT_LT(e.key.index(), int32_t(held));
		EXPECT_NEAR(e.share, 1.0f / float(held), 1e-4f);
	}

	auto const& votes = electorate->legend->items;
	ASSERT_FALSE(votes.empty());
	float sum = 0.0f;
	for(auto const& e : votes) {
		EXPECT_TRUE(politics::political_party_is_active(s, player, e.key));
		EXPECT_GT(e.share, 0.0f);
		sum += e.share;
	}
	EXPECT_NEAR(sum, 1.0f, 1e-5f);
	auto* chart = dynamic_cast<ui::pop_distribution_chart<dcon::political_party_id>*>(electorate->find_child_by_name(s, "chart"));
	ASSERT_NE(chart, nullptr);
	EXPECT_EQ(chart->entries.size(), votes.size());
}

// The pictures a generated world's pop rows and state rows draw have a frame for every number its
// rebel types, issues and foci give them: a rebel type's icon, an issue's place in the list of its
// type, a focus's icon - 1 (on the state row's focus, whose frame 0 means no focus: no generated focus
// has icon 1, which would show that frame).
TEST(population_generated_world, row_marks_have_a_frame_for_every_rebel_type_issue_and_focus) {
	test_support::generated_window_world world;
	ASSERT_TRUE(world.generated) << world.error;
	auto& w = world.world;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto* window = dynamic_cast<ui::population_window*>(w.open(ui::window_id::population));
	ASSERT_TRUE(window && window->pop_list && !window->pop_list->rows.empty());
	int32_t rebel_icons = 0;
	for(auto t : c.rebel_type_range())
		rebel_icons = std::max(rebel_icons, int32_t(c.rebel_type.icon[t]));
	int32_t focus_icons = 0;
	for(auto f : c.national_focus_range()) {
		focus_icons = std::max(focus_icons, int32_t(c.national_focus.icon[f]));
		EXPECT_GE(c.national_focus.icon[f], 2) << f.index();
	}
	ASSERT_GT(rebel_icons, 1);
	ASSERT_GT(focus_icons, 1);
	auto* row = window->pop_list->rows[0];
	struct needed {
		ui::element* e;
		int32_t frames;
	};
	ui::element* state_focus = test_support::named_in(s, *window->location_list, "state_focus");
	needed const marks[] = {{row->find_child_by_name(s, "pop_revolt"), rebel_icons},
		{row->find_child_by_name(s, "pop_movement_social"), int32_t(s.culture_definitions.social_issues.size())},
		{row->find_child_by_name(s, "pop_movement_political"), int32_t(s.culture_definitions.political_issues.size())},
		{state_focus, focus_icons}};
	for(size_t i = 0; i < std::size(marks); ++i) {
		ASSERT_NE(marks[i].e, nullptr) << i;
		EXPECT_GE(test_support::picture_of(s, *marks[i].e).frames, marks[i].frames) << i;
	}
}

} // namespace

} // namespace population_generated_world_test
