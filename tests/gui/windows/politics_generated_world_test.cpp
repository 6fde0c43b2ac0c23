// The politics window's reforms tab on a generated world: both panes, the civilised and the
// uncivilised one, show windows of the world's reforms with their options.
#include <gtest/gtest.h>

#include <string>

#include "gui/windows/politics/politics_window.hpp"
#include "gui/windows/politics/reforms.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/window_world.hpp"
#include "tools/worldgen/worldgen.hpp"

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
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{7, 0.25}, folder.path(), error)) << error;
	test_support::window_world w(folder.path());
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

} // namespace

} // namespace politics_generated_world_test
