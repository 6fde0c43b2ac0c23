// The map modes' legends: made from their definitions on first need, in front on the root, one shown
// at a time, never made twice; a mode whose legend has no definition goes without one.
#include <gtest/gtest.h>

#include <filesystem>

#include "gui/elements/default_factory.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/frame/map_legends.hpp"
#include "parsing/interface/ui_definitions_loader.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "tests/gui/gui_world.hpp"

namespace map_legends_test {

namespace {

using gui_test::gui_world;

// A top-level window of that name; with a child image when asked.
ui::element_definition_id add_window(gui_world& w, std::string_view name, bool with_child = false) {
	auto d = ui::make_element_definition(ui::element_kind::window);
	d.name = w.s().add_key_utf8(name).value;
	d.flags |= ui::flag_top_level;
	d.size_x = 120;
	d.size_y = 40;
	auto const id = w.add_definition(d);
	if(with_child) {
		auto child = ui::make_element_definition(ui::element_kind::image);
		child.name = w.s().add_key_utf8(std::string(name) + "_icon").value;
		auto const child_id = w.add_definition(child);
		// first_child holds the child's id, which exists only once the child has been added, so
		// the link is written afterwards into the stored definition, found by the window's index.
		w.s().ui_definitions.gui[size_t(id.index())].data.window.first_child = child_id.value;
		w.s().ui_definitions.gui[size_t(id.index())].data.window.child_count = 1;
	}
	return id;
}

TEST(map_legends, one_legend_at_a_time_made_once_from_its_definition) {
	gui_world w;
	auto& s = w.s();
	add_window(w, "bramo_map_legend_gradient_window", true);
	add_window(w, "bramo_map_legend_infrastructure");
	// Runs after both add_window calls, so that the lookup by name covers the two new windows.
	ui::fill_definitions_by_name(s);
	ui::install_default_factory(s);
	auto& ui = s.ui_data;
	auto* const root = ui.root.get();
	// child_at gives null past the last child, which ends the count. The root's children are
	// counted before any legend exists, to be compared with the count at the end.
	int32_t const children_before = [&] {
		int32_t n = 0;
		while(root->child_at(n))
			++n;
		return n;
	}();

	ui::show_map_legends(s, 6);
	auto* const infrastructure = ui::window_of(w.s(), ui::window_id::infrastructure_legend);
	ASSERT_NE(infrastructure, nullptr);
	EXPECT_EQ(infrastructure->parent, root);
	EXPECT_TRUE(infrastructure->is_visible());
	EXPECT_EQ(w.name_of(*infrastructure), "bramo_map_legend_infrastructure");
	EXPECT_EQ(ui::window_of(w.s(), ui::window_id::gradient_legend), nullptr); // not needed yet

	ui::show_map_legends(s, 24); // the same legend stays
	EXPECT_EQ(ui::window_of(w.s(), ui::window_id::infrastructure_legend), infrastructure);
	EXPECT_TRUE(infrastructure->is_visible());

	// Mode 18 moves to another legend: the gradient one is made now, while the infrastructure one
	// is hidden but kept, so its pointer can still be read below.
	ui::show_map_legends(s, 18);
	auto* const gradient = ui::window_of(w.s(), ui::window_id::gradient_legend);
	ASSERT_NE(gradient, nullptr);
	EXPECT_TRUE(gradient->is_visible());
	EXPECT_FALSE(infrastructure->is_visible());
	EXPECT_EQ(w.child_names(*gradient), (std::vector<std::string>{"bramo_map_legend_gradient_window_icon"}));

	// A legend without a definition stays absent; the others hide.
	ui::show_map_legends(s, 19);
	EXPECT_EQ(ui::window_of(w.s(), ui::window_id::civ_level_legend), nullptr);
	EXPECT_FALSE(gradient->is_visible());

	// Mode 3 shares the gradient legend with mode 18. The same pointer coming back shows that the
	// hidden window was shown again and no second one was made.
	ui::show_map_legends(s, 3);
	EXPECT_EQ(ui::window_of(w.s(), ui::window_id::gradient_legend), gradient);
	EXPECT_TRUE(gradient->is_visible());
	// These modes show neither legend. The gradient legend is still visible from mode 3 when the
	// loop starts, so mode 0 is the one that has to hide it; 46 and 2 then check that nothing
	// comes back.
	for(uint8_t const m : {0, 46, 2}) {
		ui::show_map_legends(s, m);
		EXPECT_FALSE(gradient->is_visible()) << int(m);
		EXPECT_FALSE(infrastructure->is_visible()) << int(m);
	}
	int32_t after = 0;
	while(root->child_at(after))
		++after;
	// Seven more calls followed the first one, yet just two children were added: the
	// infrastructure legend by mode 6 and the gradient one by mode 18. Mode 19 added none, having
	// no definition.
	EXPECT_EQ(after, children_before + 2);
}

// Through the map view's handler, as the windowed start installs it.
TEST(map_legends, set_map_mode_reaches_them_through_the_map_view) {
	gui_world w;
	auto& s = w.s();
	add_window(w, "bramo_map_legend_rank");
	ui::fill_definitions_by_name(s);
	ui::install_default_factory(s);
	ASSERT_TRUE(s.container.province_resize(4));
	// The handler is set by hand before the mode changes; this test never calls show_map_legends
	// itself, so the legend can only come through set_map_mode.
	s.map_view.open_legends = ui::show_map_legends;
	map::set_map_mode(s, map::mode::rank);
	EXPECT_EQ(s.map_view.active_map_mode, map::mode::rank);
	ASSERT_NE(ui::window_of(s, ui::window_id::rank_legend), nullptr);
	EXPECT_TRUE(ui::window_of(s, ui::window_id::rank_legend)->is_visible());
	// Mode 46 is not taken, so the active mode stays rank, yet the rank legend hides: the legends
	// follow the mode asked for, not the active one.
	map::set_map_mode(s, 46);
	EXPECT_EQ(s.map_view.active_map_mode, map::mode::rank);
	EXPECT_FALSE(ui::window_of(s, ui::window_id::rank_legend)->is_visible());
}

// The fixture world defines no legend: the program's own definitions (its assets folder, the lowest
// root) give every mode's legend, with the swatches and texts of its definition.
TEST(map_legends, the_program_definitions_open_every_legend_on_the_fixture_world) {
	auto state = sys::make_state();
	auto& s = *state;
	auto const previous = std::filesystem::current_path();
	std::filesystem::current_path(test_support::data_path("mini_world"));
	// The root "." is relative to the working directory, so the change to the fixture's folder has
	// to come first.
	ASSERT_TRUE(s.file_roots.add_root("."));
	ASSERT_TRUE(s.file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
	parsers::error_handler err{"fixture"};
	{
		parsers::state_text_keys keys(s);
		parsers::building_gfx_context context(keys, s.ui_definitions);
		ui::load_definitions(s.file_roots, err, context);
	}
	std::filesystem::current_path(previous);
	EXPECT_EQ(err.errors(), "");
	ui::fill_definitions_by_name(s);
	ui::install_default_factory(s);
	// Legends are put on the root, so it has to exist before the first show_map_legends call
	// below.
	ui::make_interface_roots(s);
	auto const name_of = [&](ui::element const& e) { return std::string(s.to_string_view(dcon::text_key(e.base_data.name))); };
	struct row {
		uint8_t mode;
		ui::window_id legend;
		char const* name;
		char const* child; // one child its definition gives
	};
	// One mode stands for each legend, though several modes can share one: 24 is used here for the
	// infrastructure legend, which mode 6 opens too.
	row const rows[] = {
		{18, ui::window_id::gradient_legend, "bramo_map_legend_gradient_window", "gradient_icon"},
		{19, ui::window_id::civ_level_legend, "bramo_map_legend_civ_level", "s5_ico_b"},
		{7, ui::window_id::colonial_legend, "bramo_map_legend_colonial", "s4_ico"},
		{4, ui::window_id::diplomatic_legend, "bramo_map_legend_diplomatic", "s9_ico_b"},
		{24, ui::window_id::infrastructure_legend, "bramo_map_legend_infrastructure", "s3_ico_b"},
		{22, ui::window_id::naval_legend, "bramo_map_legend_naval", "s5_ico"},
		{17, ui::window_id::rank_legend, "bramo_map_legend_rank", "s1_ico"},
		{9, ui::window_id::rec_legend, "bramo_map_legend_rec", "s4_ico_b"},
	};
	for(auto const& r : rows) {
		ui::show_map_legends(s, r.mode);
		auto* const legend = ui::window_of(s, r.legend);
		ASSERT_NE(legend, nullptr) << r.name;
		EXPECT_TRUE(legend->is_visible()) << r.name;
		EXPECT_EQ(legend->parent, s.ui_data.root.get());
		EXPECT_EQ(name_of(*legend), r.name);
		EXPECT_GT(legend->base_data.size_x, 0);
		bool found = false;
		// Looks through the legend's direct children until child_at gives null; a single name
		// match is enough, wherever it stands in the order.
		for(int32_t i = 0; auto* c = legend->child_at(i); ++i)
			found = found || name_of(*c) == r.child;
		EXPECT_TRUE(found) << r.name << " without " << r.child;
	}
}

// Without a root (no interface made) nothing is made.
TEST(map_legends, without_a_root_no_legend_is_made) {
	auto state = sys::make_state();
	// Mode 6 asks for the infrastructure legend, as in the first test, but make_interface_roots
	// has not run on this state. The call has to return normally and leave the window
	// unregistered.
	ui::show_map_legends(*state, 6);
	EXPECT_EQ(ui::window_of(*state, ui::window_id::infrastructure_legend), nullptr);
}

} // namespace

} // namespace map_legends_test
