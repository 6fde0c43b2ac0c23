// The top bar's eight tabs in the running program on the fixture world: each shows its window's name,
// drawn so that it stands out from the tab, and a pushed click on that name opens the tab's window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/framework/window_registry.hpp"
#include "tests/support/click_play.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/legibility_judge.hpp"
#include "tests/support/running_window.hpp"

namespace topbar_tabs_gl_test {

namespace {

using namespace test_support::play;

struct tab_row {
	char const* tab;
	ui::window_id window;
};
constexpr tab_row tabs[] = {
	{"topbarbutton_production", ui::window_id::production},
	{"topbarbutton_budget", ui::window_id::budget},
	{"topbarbutton_tech", ui::window_id::technology},
	{"topbarbutton_politics", ui::window_id::politics},
	{"topbarbutton_pops", ui::window_id::population},
	{"topbarbutton_trade", ui::window_id::trade},
	{"topbarbutton_diplomacy", ui::window_id::diplomacy},
	{"topbarbutton_military", ui::window_id::military},
};

ui::button* tab_of(sys::state& s, char const* name) {
	auto* bar = ui::window_of(s, ui::window_id::topbar);
	return bar ? dynamic_cast<ui::button*>(bar->find_child_by_name(s, name)) : nullptr;
}

double luminance(gltest::rgba p) {
	uint8_t const pixel[4] = {p.r, p.g, p.b, p.a};
	return test_support::luminance(pixel);
}

// What each tab's name looked like when its window opened: its text, and how many pixels of the
// tab's middle line stand out at 3:1 from the tab's own colour at its left end.
struct label_seen {
	std::string text;
	int standing_out = 0;
};
std::vector<label_seen> labels;

label_seen read_label(sys::state& s, ui::button& tab) {
	label_seen seen{tab.text, 0};
	// Drawn and read back before the swap.
	program_submit(s);
	auto const at = ui::absolute_position(s, tab);
	int const height = s.window_size.y_size;
	auto const row = gltest::back_buffer_rect(at.x, at.y + 2, tab.base_data.size_x, tab.base_data.size_y - 4, height);
	double const ground = luminance(gltest::back_buffer_pixel(at.x + 2, at.y + tab.base_data.size_y / 2, height));
	for(auto const p : row) {
		double const l = luminance(p);
		if(test_support::contrast_ratio(l, ground) >= 3.0)
			++seen.standing_out;
	}
	return seen;
}

TEST(topbar_tabs_gl, a_pushed_click_on_each_tabs_name_opens_its_window) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	run = run_t{};
	labels.clear();
	s->local_player_nation = dcon::nation_id(uint16_t(1));
	for(auto const& t : tabs) {
		run.steps.push_back({t.tab, [&t](sys::state& st) -> ui::element* { return tab_of(st, t.tab); },
			[&t](sys::state& st) {
				auto* w = ui::window_of(st, t.window);
				auto* tab = tab_of(st, t.tab);
				if(!w || !shown(w) || !tab)
					return false;
				labels.push_back(read_label(st, *tab));
				return true;
			}});
	}
	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768);
	ASSERT_EQ(exit_code, 0);
	EXPECT_EQ(run.failed, "");
	ASSERT_EQ(labels.size(), std::size(tabs));
	for(size_t i = 0; i < labels.size(); ++i) {
		// A name: letters, not an empty box.
		EXPECT_TRUE(std::any_of(labels[i].text.begin(), labels[i].text.end(), [](char c) { return std::isalpha(uint8_t(c)); }))
			<< tabs[i].tab << " shows \"" << labels[i].text << "\"";
		// Its glyphs drawn: a name of several letters covers dozens of pixels.
		EXPECT_GE(labels[i].standing_out, 20) << tabs[i].tab;
	}
}

} // namespace

} // namespace topbar_tabs_gl_test
