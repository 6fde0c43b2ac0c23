// Every window of the registry opened, every element of it hovered and every tooltip filled, on the
// fixture world and on the generated one: the game's state is the same afterwards. A window reads the
// game and changes it only by commands, which nothing here executes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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

} // namespace

} // namespace every_window_test
