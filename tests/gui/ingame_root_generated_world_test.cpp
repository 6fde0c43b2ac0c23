// The in-game root built on the generated full-size world: each icon kind once per province it is
// made for, the root's windows attached, every icon hovered with its tooltip, and the game
// unchanged. Run under the sanitizers with the leak check on, this builds and frees the largest
// element trees the program makes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "gui/frame/ingame_root.hpp"
#include "gui/framework/container.hpp"
#include "network/save_stream.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/window_world.hpp"
#include "worldgen/worldgen.hpp"

namespace ingame_root_generated_world_test {

namespace {

size_t children_of(ui::container const* root) {
	return root ? root->children.size() : 0;
}

TEST(ingame_root_generated_world, holds_one_icon_of_each_kind_per_province_and_its_windows) {
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{5, 1.0}, folder.path(), error)) << error;
	test_support::window_world w(folder.path());
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto& ui = s.ui_data;
	ASSERT_TRUE(ui.units_root && ui.rgo_icons_root && ui.province_values_root);
	ASSERT_EQ(children_of(ui.units_root.get()) + children_of(ui.rgo_icons_root.get()) +
		children_of(ui.province_values_root.get()), 0u);

	size_t const every = c.province_size();
	size_t const land = ui::icon_provinces_of(s, ui::icon_provinces::land).size();
	size_t ports = 0;
	for(auto p : c.province_range())
		ports += c.province.port_to[p] ? 1 : 0;
	ASSERT_GT(every, 2000u);
	ASSERT_GT(land, 0u);
	ASSERT_LT(land, every);
	ASSERT_GT(ports, 0u);
	// Every kind of the icon list is written and defined by the world's interface files.
	for(auto const& row : ui::map_icon_rows()) {
		EXPECT_NE(row.make, &ui::make_no_map_icon) << row.gui_name;
		EXPECT_TRUE(ui::find_last_definition_named(s, row.gui_name)) << row.gui_name;
	}
	auto const before = network::state_checksum(s);

	auto const start = std::chrono::steady_clock::now();
	ui::build_ingame_ui(s);
	auto const took = std::chrono::steady_clock::now() - start;
	ASSERT_TRUE(ui.ingame_ui_built);

	// Units: mobilisation, armies and combat in every province, navies in each port, sieges on land.
	EXPECT_EQ(children_of(ui.units_root.get()), 3 * every + ports + land);
	EXPECT_EQ(children_of(ui.rgo_icons_root.get()), land);
	EXPECT_EQ(children_of(ui.province_values_root.get()), land);
	// The in-game root's windows: each row's window, where its class is written, is attached.
	size_t attached = 0;
	for(auto const& row : ui::ingame_root_windows())
		attached += ui::window_of(s, row.id) ? 1 : 0;
	EXPECT_GT(attached, 10u);

	int32_t hovered = 0;
	for(auto* root : {ui.units_root.get(), ui.rgo_icons_root.get(), ui.province_values_root.get()})
		hovered += w.hover_subtree(*root);
	EXPECT_GT(size_t(hovered), 3 * every + ports + 3 * land);
	EXPECT_TRUE(network::state_checksum(s) == before) << "building the interface changed the game";
	RecordProperty("provinces", int(every));
	RecordProperty("build_ms", int(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
}

} // namespace

} // namespace ingame_root_generated_world_test
