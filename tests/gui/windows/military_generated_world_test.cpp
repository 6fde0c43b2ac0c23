// The military window and the outliner over the generated full-size world, for the nation that
// controls its largest army: both open and fill, every element hovered with its tooltip, and the
// game is unchanged. Run under the sanitizers with the leak check on, this walks every row of the
// largest lists the windows meet and the pools their popups return to.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "gui/frame/ingame_root.hpp"
#include "gui/framework/container.hpp"
#include "gui/windows/military/military_window.hpp"
#include "gui/windows/military/outliner_window.hpp"
#include "network/save_stream.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/window_world.hpp"
#include "worldgen/worldgen.hpp"

namespace military_generated_world_test {

namespace {

TEST(military_windows_generated_world, the_largest_armys_nation_fills_the_military_window_and_the_outliner) {
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{1, 1.0}, folder.path(), error)) << error;
	test_support::window_world w(folder.path());
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;

	// The army with the most regiments; ties by id.
	dcon::army_id largest;
	size_t most = 0;
	for(auto a : c.army_range()) {
		auto const members = c.army_membership_of_army(a);
		size_t const n = size_t(std::distance(members.begin(), members.end()));
		if(n > most) {
			most = n;
			largest = a;
		}
	}
	ASSERT_TRUE(largest);
	ASSERT_GT(most, 1u);
	auto const player = c.army_control.controller[largest];
	ASSERT_TRUE(player);
	s.local_player_nation = player;
	size_t armies = 0;
	for(auto a : c.army_control_of_controller(player)) {
		(void)a;
		++armies;
	}
	auto const before = network::state_checksum(s);

	ui::build_ingame_ui(s);
	auto* military = w.open(ui::window_id::military);
	ASSERT_TRUE(dynamic_cast<ui::military_window*>(military));
	int32_t hovered = w.hover_subtree(*military);
	auto* outliner = dynamic_cast<ui::outliner_window*>(w.open(ui::window_id::outliner));
	ASSERT_TRUE(outliner);
	hovered += w.hover_subtree(*outliner);
	EXPECT_GT(hovered, 0);

	// The outliner lists each of the player's armies once, the largest among them.
	std::array<bool, ui::outliner_view_total> on;
	on.fill(true);
	std::vector<ui::outliner_item> entries;
	ui::outliner_entries(s, on, entries);
	size_t listed = 0;
	bool largest_listed = false;
	for(auto const& e : entries) {
		if(e.kind != uint8_t(ui::outliner_kind::army))
			continue;
		++listed;
		largest_listed = largest_listed || e.id == largest.value;
	}
	EXPECT_EQ(listed, armies);
	EXPECT_TRUE(largest_listed);
	EXPECT_TRUE(network::state_checksum(s) == before) << "a window changed the game";
	RecordProperty("largest_army_regiments", int(most));
	RecordProperty("elements_hovered", hovered);
}

} // namespace

} // namespace military_generated_world_test
