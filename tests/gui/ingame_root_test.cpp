// The in-game root: its windows made in order with their first visibility, the definitions read
// last where a name is defined twice, the map icons in the order of single front insertions, the
// build run once and only outside nation picking, and the mouse moves the elements receive.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/state.hpp"
#include "gui/elements/default_factory.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/frame/window_handlers.hpp"
#include "gui/framework/window_registry.hpp"
#include "tests/gui/gui_world.hpp"

namespace ingame_root_test {

namespace {

using gui_test::gui_world;

ui::element_definition_id add_window(gui_world& w, std::string_view name, int16_t x = 10, int16_t y = 20) {
	auto d = ui::make_element_definition(ui::element_kind::window);
	d.name = w.s().add_key_utf8(name).value;
	d.flags |= ui::flag_top_level;
	d.position_x = x;
	d.position_y = y;
	d.size_x = 120;
	d.size_y = 40;
	auto const id = w.add_definition(d);
	ui::fill_definitions_by_name(w.s());
	ui::install_default_factory(w.s());
	return id;
}

// A row of the in-game root made from the given name with the given root flags.
ui::window_row root_row(ui::window_id id, std::string_view name, uint16_t flags) {
	return ui::window_row{id, name, ui::window_group::none, ui::window_root::in_game, uint16_t(ui::window_in_root | flags),
		ui::opens_plainly, ui::row_of(id).make, id};
}

TEST(ingame_root, a_name_defined_twice_is_made_from_its_last_definition) {
	gui_world w;
	auto& s = w.s();
	auto const first = add_window(w, "twice_defined", 1, 1);
	auto const second = add_window(w, "twice_defined", 2, 2);
	EXPECT_EQ(ui::find_definition_by_name(s, "twice_defined"), first); // the index keeps the first
	EXPECT_EQ(ui::find_last_definition_named(s, "twice_defined"), second);
	EXPECT_FALSE(ui::find_last_definition_named(s, "never_defined"));
	EXPECT_FALSE(ui::find_last_definition_named(s, ""));
}

// Windows of other rows stand in for the root's: the flags act alike on any window (the chat's
// stand-in keeps its place on an update, as a map legend, which moves to the screen's foot, does not).
TEST(ingame_root, windows_are_attached_in_order_with_their_flags) {
	gui_world w;
	auto& s = w.s();
	add_window(w, "w_chat", 10, 20);
	add_window(w, "w_hidden");
	add_window(w, "w_network");
	add_window(w, "w_last", 1, 1);
	add_window(w, "w_last", 7, 7);
	using ui::window_id;
	ui::window_row const rows[] = {
		root_row(window_id::go_to, "w_chat", ui::window_chat_offset | ui::window_updated),
		root_row(window_id::civ_level_legend, "w_hidden", ui::window_hidden),
		root_row(window_id::colonial_legend, "w_missing", ui::no_window_flags),
		root_row(window_id::diplomatic_legend, "w_network", ui::window_network_only),
		root_row(window_id::rank_legend, "w_last", ui::window_last_definition),
	};
	ui::attach_root_windows(s, rows);
	auto* chat = ui::window_of(s, window_id::go_to);
	auto* hidden = ui::window_of(s, window_id::civ_level_legend);
	auto* network = ui::window_of(s, window_id::diplomatic_legend);
	auto* last = ui::window_of(s, window_id::rank_legend);
	ASSERT_TRUE(chat && hidden && network && last);
	EXPECT_EQ(ui::window_of(s, window_id::colonial_legend), nullptr);
	EXPECT_EQ(s.ui_data.reported_missing_definitions.count("w_missing"), 1u);
	EXPECT_EQ(s.ui_data.reported_missing_definitions.count("w_chat"), 0u);

	auto* root = s.ui_data.root.get();
	EXPECT_EQ(root->child_at(0), last); // front to back: the reverse of the table
	EXPECT_EQ(root->child_at(1), network);
	EXPECT_EQ(root->child_at(2), hidden);
	EXPECT_EQ(root->child_at(3), chat);
	EXPECT_EQ(chat->base_data.position_x, 10 + 156);
	EXPECT_EQ(chat->base_data.position_y, 20 + 24);
	EXPECT_TRUE(chat->is_visible());
	EXPECT_FALSE(hidden->is_visible());
	EXPECT_FALSE(network->is_visible()); // single player
	EXPECT_EQ(last->base_data.position_x, 7);

	// Built again, nothing is made twice.
	ui::attach_root_windows(s, rows);
	EXPECT_EQ(root->child_at(4), nullptr);
}

TEST(ingame_root, the_multiplayer_window_shows_in_a_network_game) {
	gui_world w;
	auto& s = w.s();
	add_window(w, "w_network");
	s.network_mode = sys::network_mode_type::host;
	ui::window_row const rows[] = {root_row(ui::window_id::diplomatic_legend, "w_network", ui::window_network_only)};
	ui::attach_root_windows(s, rows);
	ASSERT_NE(ui::window_of(s, ui::window_id::diplomatic_legend), nullptr);
	EXPECT_TRUE(ui::window_of(s, ui::window_id::diplomatic_legend)->is_visible());
}

// A map icon that knows its row and province.
struct icon : ui::element {
	int row = 0;
	dcon::province_id p;
	icon(int r, dcon::province_id q) : row(r), p(q) { }
};
template<int Row>
ui::owned_element make_icon(sys::state&, ui::element_definition_id, dcon::province_id p) {
	return std::make_unique<icon>(Row, p);
}

std::vector<std::pair<int, int>> order_of(ui::container const& c) {
	std::vector<std::pair<int, int>> out;
	for(auto const& e : c.children) {
		auto const* i = static_cast<icon const*>(e.get());
		out.emplace_back(i->row, int(i->p.index()));
		EXPECT_EQ(e->parent, &c);
	}
	return out;
}

struct icon_world : gui_world {
	icon_world(uint32_t provinces, uint16_t first_sea) {
		EXPECT_TRUE(s().container.province_resize(provinces));
		s().province_definitions.first_sea_province = dcon::province_id(first_sea);
		add_window(*this, "icon_a");
		add_window(*this, "icon_b");
	}
};

TEST(ingame_root, map_icons_lie_as_single_front_insertions_would) {
	icon_world w(6, 5); // land 1 to 4, sea 5 and 6
	auto& s = w.s();
	s.container.province.port_to[dcon::province_id(uint16_t(1))] = dcon::province_id(uint16_t(5));
	s.container.province.port_to[dcon::province_id(uint16_t(4))] = dcon::province_id(uint16_t(6));
	ui::map_icon_row const rows[] = {
		{"icon_a", ui::icon_provinces::every, ui::icon_root::units, &make_icon<1>},
		{"icon_a", ui::icon_provinces::with_port, ui::icon_root::units, &make_icon<2>},
		{"icon_b", ui::icon_provinces::land, ui::icon_root::units, &make_icon<3>},
		{"icon_missing", ui::icon_provinces::every, ui::icon_root::units, &make_icon<4>},
		{"icon_b", ui::icon_provinces::land, ui::icon_root::rgo_icons, &make_icon<5>},
	};
	// What one insertion at the front per icon gives, made by hand.
	ui::container expected;
	for(auto const& row : rows) {
		if(row.root != ui::icon_root::units || row.gui_name == "icon_missing")
			continue;
		for(auto const p : ui::icon_provinces_of(s, row.provinces))
			expected.add_child_to_front(row.make(s, {}, p));
	}
	ui::create_map_icons(s, rows);
	auto const units = order_of(*s.ui_data.units_root);
	EXPECT_EQ(units.size(), size_t(6 + 2 + 4)); // every province, the two ports, the four land ones
	EXPECT_EQ(units, order_of(expected));
	EXPECT_EQ(units.front(), std::make_pair(3, 3)); // the last land province's icon in front
	EXPECT_EQ(units.back(), std::make_pair(1, 0));
	auto const rgo = order_of(*s.ui_data.rgo_icons_root);
	EXPECT_EQ(rgo, (std::vector<std::pair<int, int>>{{5, 3}, {5, 2}, {5, 1}, {5, 0}}));
	EXPECT_EQ(s.ui_data.reported_missing_definitions.count("icon_missing"), 1u);
}

TEST(ingame_root, land_icons_follow_the_first_sea_province) {
	struct world_case {
		uint32_t provinces;
		uint16_t first_sea;
		size_t land;
	};
	// A first sea province of 1 leaves no land; none recorded makes every province land; one past
	// the last (a damaged file) too.
	for(auto const c : {world_case{5, 1, 0}, world_case{5, 0, 5}, world_case{5, 3, 2}, world_case{5, 9, 5}}) {
		icon_world w(c.provinces, c.first_sea);
		EXPECT_EQ(ui::icon_provinces_of(w.s(), ui::icon_provinces::land).size(), c.land) << c.first_sea;
		EXPECT_EQ(ui::icon_provinces_of(w.s(), ui::icon_provinces::every).size(), c.provinces);
	}
}

TEST(ingame_root, icons_in_front_of_those_made_before) {
	icon_world w(2, 0);
	auto& units = *w.s().ui_data.units_root;
	units.add_child_to_front(std::make_unique<icon>(9, dcon::province_id{}));
	ui::map_icon_row const rows[] = {{"icon_a", ui::icon_provinces::every, ui::icon_root::units, &make_icon<1>}};
	ui::create_map_icons(w.s(), rows);
	EXPECT_EQ(order_of(units), (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}, {9, -1}}));
}

TEST(ingame_root, is_built_once_and_not_while_a_nation_is_picked) {
	gui_world w;
	auto& s = w.s();
	ui::switch_scene(s, ui::scene_id::nation_picking);
	s.ui_refresh_requested.store(1);
	ui::update_ui_from_game(s);
	EXPECT_FALSE(s.ui_data.ingame_ui_built);
	EXPECT_EQ(s.ui_data.end_screen_root.get(), nullptr);

	ui::switch_scene(s, ui::scene_id::in_game);
	s.ui_refresh_requested.store(1);
	ui::update_ui_from_game(s);
	EXPECT_TRUE(s.ui_data.ingame_ui_built);
	auto* end_screen = s.ui_data.end_screen_root.get();
	EXPECT_NE(end_screen, nullptr);
	s.ui_refresh_requested.store(1);
	ui::update_ui_from_game(s);
	EXPECT_EQ(s.ui_data.end_screen_root.get(), end_screen); // not built again
}

// A window that records the mouse moves it receives.
struct moved : ui::element {
	std::vector<std::pair<int32_t, int32_t>> moves;
	int hides = 0;
	ui::message_result on_mouse_move(sys::state&, int32_t x, int32_t y, sys::key_modifiers) override {
		moves.emplace_back(x, y);
		return ui::message_result::consumed;
	}
	void on_hide(sys::state&) override { ++hides; }
};

TEST(ingame_root, the_mouse_sensitive_window_closes_once_the_mouse_leaves_its_box) {
	struct move_case {
		int32_t x;
		bool kept;
	};
	// At scale 2 the box x 100 to 200 holds window pixels 200 to 401 (the border is inside).
	for(auto const c : {move_case{400, true}, move_case{401, true}, move_case{402, false}, move_case{200, true},
			move_case{199, false}}) {
		gui_world w;
		auto& s = w.s();
		moved target;
		s.ui_data.mouse_sensitive_target = &target;
		s.ui_data.mouse_sensitive_box = {100, 10, 200, 50};
		ui::mouse_move_to_elements(s, c.x, 40, 0, 2.0f);
		EXPECT_EQ(s.ui_data.mouse_sensitive_target != nullptr, c.kept) << c.x;
		EXPECT_EQ(target.hides, c.kept ? 0 : 1) << c.x;
	}
}

TEST(ingame_root, the_element_under_the_mouse_is_told_of_moves_except_while_the_map_pans) {
	gui_world w;
	auto& s = w.s();
	moved under;
	moved target;
	s.ui_data.under_mouse = &under;
	s.ui_data.relative_mouse_location = {7, 9};
	s.ui_data.mouse_sensitive_target = &target;
	s.ui_data.mouse_sensitive_box = {0, 0, 1000, 1000};
	ui::mouse_move_to_elements(s, 50, 50, 0, 1.0f);
	EXPECT_EQ(under.moves, (std::vector<std::pair<int32_t, int32_t>>{{7, 9}}));
	EXPECT_EQ(s.ui_data.mouse_sensitive_target, &target);

	s.map_view.middle_drag_active = true;
	ui::mouse_move_to_elements(s, 50, 50, 0, 1.0f);
	EXPECT_EQ(under.moves.size(), 1u);
	EXPECT_EQ(s.ui_data.mouse_sensitive_target, nullptr);
	EXPECT_EQ(target.hides, 1);
	s.ui_data.under_mouse = nullptr;
}

} // namespace

} // namespace ingame_root_test
