// The decisions tab's requirement icons: the conditions of who may see a decision and who may take
// it are written for the player's nation, every line marked met or not met.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "gui/windows/politics/decisions.hpp"
#include "gui/windows/politics/politics_window.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/window_world.hpp"
#include "text/layout.hpp"

namespace decision_tooltips_test {

namespace {

using test_support::all_of;

// The first chunk of each line of a tooltip, as a mark: 0 met, 1 not met, -1 no mark.
std::vector<int32_t> line_marks(sys::state& s, ui::element& e) {
	text::layout l;
	text::layout_parameters p;
	p.right = 1000;
	p.bottom = 10000;
	p.font_id = s.ui_data.tooltip_font;
	text::multi_column_layout writer(s, l, p, 10);
	e.fill_tooltip(s, 0, 0, writer);
	std::map<float, int32_t> first_of_line; // by the line's y, the chunk furthest left
	std::map<float, float> left;
	for(auto const& c : l.chunks) {
		float const y = float(c.y);
		if(left.count(y) && left[y] <= c.x)
			continue;
		left[y] = c.x;
		auto const* check = std::get_if<text::check_icon>(&c.source);
		first_of_line[y] = check ? int32_t(check->kind) : -1;
	}
	std::vector<int32_t> out;
	for(auto const& [y, mark] : first_of_line)
		out.push_back(mark);
	return out;
}

struct decisions_world : test_support::window_world {
	ui::politics_window* window = nullptr;
	decisions_world() {
		if(!*this)
			return;
		window = dynamic_cast<ui::politics_window*>(open(ui::window_id::politics));
		if(!window)
			return;
		for(auto* b : all_of<ui::politics_tab_button>(*window))
			if(b->value == ui::politics_tab::decisions)
				b->button_action(s());
	}
	// The requirement icon of the kind in the decision's row.
	ui::decision_requirement_icon* icon(dcon::decision_id d, ui::decision_requirement kind) {
		window->dispatch_update(s());
		for(auto* list : all_of<ui::decision_listbox>(*window))
			for(auto* row : list->rows)
				if(row->is_visible() && row->content == d)
					for(auto* i : all_of<ui::decision_requirement_icon>(*row))
						if(i->kind == kind)
							return i;
		return nullptr;
	}
};

TEST(decision_tooltips, the_conditions_are_marked_for_the_players_nation) {
	decisions_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.window, nullptr);
	auto& s = w.s();
	auto& c = s.container;
	auto const academy = dcon::decision_id::from_index(0); // may be taken with a prestige of 5
	auto const n = s.local_player_nation;

	c.nation.prestige[n] = 0.0f;
	auto* allow = w.icon(academy, ui::decision_requirement::allow);
	ASSERT_NE(allow, nullptr);
	EXPECT_EQ(line_marks(s, *allow), (std::vector<int32_t>{1}));
	c.nation.prestige[n] = 10.0f;
	allow = w.icon(academy, ui::decision_requirement::allow);
	ASSERT_NE(allow, nullptr);
	EXPECT_EQ(line_marks(s, *allow), (std::vector<int32_t>{0}));

	// Who may see it: not yet founded. With spoilers on the flag test shows, and holds, since the
	// nation has not set the flag.
	s.user_settings.spoilers = 1;
	auto* potential = w.icon(academy, ui::decision_requirement::potential);
	ASSERT_NE(potential, nullptr);
	auto const marks = line_marks(s, *potential);
	ASSERT_FALSE(marks.empty());
	for(auto m : marks)
		EXPECT_GE(m, 0) << "a line without a mark";
	EXPECT_EQ(marks.front(), 0);
}

} // namespace

} // namespace decision_tooltips_test
