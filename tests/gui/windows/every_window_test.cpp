// Every window of the registry opened on the fixture world, every element of it hovered and every
// tooltip filled: the game's state is the same afterwards. A window reads the game and changes it
// only by commands, which nothing here executes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/frame/frame.hpp"
#include "network/save_stream.hpp"
#include "tests/support/window_world.hpp"

namespace every_window_test {

namespace {

// Hovers the element and its subtree: the tooltip probe, then the tooltip where it has one.
int32_t hover_subtree(sys::state& s, ui::element& e) {
	int32_t hovered = 1;
	(void)e.test_mouse(s, e.base_data.size_x / 2, e.base_data.size_y / 2, ui::mouse_probe::tooltip);
	if(e.tooltip_kind(s) != ui::tooltip_behavior::no_tooltip)
		ui::build_element_tooltip(s, e, e.base_data.size_x / 2, e.base_data.size_y / 2, 700, 10);
	for(int32_t i = 0; auto* child = e.child_at(i); ++i)
		hovered += hover_subtree(s, *child);
	return hovered;
}

TEST(every_window, opened_hovered_and_its_tooltips_filled_leaves_the_game_unchanged) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const before = network::state_checksum(s);
	int32_t opened = 0;
	int32_t hovered = 0;
	for(auto const& row : ui::window_rows()) {
		auto* window = w.open(row.id);
		if(!window)
			continue;
		++opened;
		hovered += hover_subtree(s, *window);
		EXPECT_TRUE(network::state_checksum(s) == before) << "the game changed under " << row.gui_name;
	}
	// The fixture defines the front end's console at least.
	EXPECT_GE(opened, 1);
	EXPECT_GT(hovered, opened);
	RecordProperty("windows_opened", opened);
	RecordProperty("elements_hovered", hovered);
}

} // namespace

} // namespace every_window_test
