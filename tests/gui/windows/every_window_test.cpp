// Every window of the registry opened, every element of it hovered and every tooltip filled, on the
// fixture world and on the generated one: the game's state is the same afterwards. A window reads the
// game and changes it only by commands, which nothing here executes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "network/save_stream.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/window_world.hpp"
#include "tools/worldgen/worldgen.hpp"

namespace every_window_test {

namespace {

struct opened_windows {
	std::vector<std::string_view> names; // of the rows whose window opened, in row order
	int32_t elements = 0;
};

opened_windows open_every_window(test_support::window_world& w) {
	auto& s = w.s();
	auto const before = network::state_checksum(s);
	opened_windows opened;
	for(auto const& row : ui::window_rows()) {
		auto* window = w.open(row.id);
		if(!window)
			continue;
		opened.names.push_back(row.gui_name);
		opened.elements += w.hover_subtree(*window);
		EXPECT_TRUE(network::state_checksum(s) == before) << "the game changed under " << row.gui_name;
	}
	return opened;
}

TEST(every_window, opened_hovered_and_its_tooltips_filled_leaves_the_game_unchanged) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto const opened = open_every_window(w);
	// The fixture's console and the program's legends at least.
	EXPECT_GE(opened.names.size(), 9u);
	EXPECT_GT(size_t(opened.elements), opened.names.size());
	RecordProperty("windows_opened", int(opened.names.size()));
	RecordProperty("elements_hovered", opened.elements);
}

TEST(every_window, the_generated_world_opens_the_same_windows) {
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{7, 0.25}, folder.path(), error)) << error;
	test_support::window_world fixture;
	test_support::window_world generated(folder.path());
	ASSERT_TRUE(fixture);
	ASSERT_TRUE(generated);
	// The generated world carries the fixture's interface files: the same windows open in both.
	auto const there = open_every_window(generated);
	EXPECT_EQ(there.names, open_every_window(fixture).names);
	EXPECT_GE(there.names.size(), 9u);
}

// The country windows over the generated full-size world, for its largest nation: each opens and
// every element of it is hovered with its tooltip; the diplomacy list holds every nation with land.
TEST(every_window, the_full_size_world_opens_the_country_windows) {
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{11, 1.0}, folder.path(), error)) << error;
	test_support::window_world w(folder.path());
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	ASSERT_GT(c.province_size(), 2000u);
	// The nation with the most provinces plays (ties by id).
	std::vector<dcon::nation_id> landed;
	dcon::nation_id player;
	for(auto n : c.nation_range()) {
		if(c.nation.owned_province_count[n] == 0)
			continue;
		landed.push_back(n);
		if(!player || c.nation.owned_province_count[n] > c.nation.owned_province_count[player])
			player = n;
	}
	ASSERT_TRUE(player);
	ASSERT_GT(landed.size(), 100u);
	s.local_player_nation = player;
	auto const before = network::state_checksum(s);
	ui::window_id const ids[] = {ui::window_id::diplomacy, ui::window_id::technology, ui::window_id::politics,
		ui::window_id::budget, ui::window_id::trade};
	int32_t hovered = 0;
	for(auto id : ids) {
		auto* window = w.open(id);
		ASSERT_NE(window, nullptr) << ui::row_of(id).gui_name;
		int32_t const elements = w.hover_subtree(*window);
		EXPECT_GT(elements, 10) << ui::row_of(id).gui_name;
		hovered += elements;
		if(auto* diplomacy = dynamic_cast<ui::diplomacy_window*>(window)) {
			ASSERT_NE(diplomacy->country_list, nullptr);
			auto listed = diplomacy->country_list->items;
			std::sort(listed.begin(), listed.end(), [](auto a, auto b) { return a.index() < b.index(); });
			EXPECT_EQ(listed, landed);
		}
		EXPECT_TRUE(network::state_checksum(s) == before) << "the game changed under " << ui::row_of(id).gui_name;
	}
	RecordProperty("elements_hovered", hovered);
}

} // namespace

} // namespace every_window_test
