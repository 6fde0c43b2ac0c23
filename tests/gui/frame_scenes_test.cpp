// The scenes, their switch across the threads' shared id, the map clicks and keys through the
// scene handlers, control groups, the selection and the per-frame work (frame rate, held signal,
// probes, tooltip placement, drawing order), checked without a window.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/draw_sink.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/frame/element_kinds.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/typed_payload.hpp"
#include "tests/gui/gui_world.hpp"
#include "tests/support/planted_window.hpp"

namespace frame_scenes_test {

namespace {

using namespace std::chrono_literals;
using gui_test::gui_world;
using gui_test::probe_element;

TEST(frame_scenes, each_scene_record_has_its_flags_and_every_slot_filled) {
	struct row {
		ui::scene_handlers const& (*record)();
		ui::scene_id id;
		uint8_t lobby, game_over, stops, map, picking_tips, messages, no_fog, commands;
		ui::selection_border borders;
		bool release;
	};
	row const rows[] = {
		{ &ui::nation_picking_scene, ui::scene_id::nation_picking, 1, 0, 1, 1, 1, 0, 1, 0, ui::selection_border::nation, false },
		{ &ui::in_game_scene, ui::scene_id::in_game, 0, 0, 0, 1, 0, 1, 0, 1, ui::selection_border::province, true },
		{ &ui::state_selection_scene, ui::scene_id::state_selection, 0, 0, 0, 1, 0, 0, 0, 1, ui::selection_border::state, false },
		{ &ui::game_over_scene, ui::scene_id::game_over, 0, 1, 1, 0, 0, 0, 0, 0, ui::selection_border::province, false },
	};
	for(auto const& r : rows) {
		auto const& s = r.record();
		SCOPED_TRACE(int(r.id));
		EXPECT_EQ(s.installed_id, r.id);
		EXPECT_EQ(s.is_lobby, r.lobby);
		EXPECT_EQ(s.is_game_over, r.game_over);
		EXPECT_EQ(s.stops_clock, r.stops);
		EXPECT_EQ(s.shows_map, r.map);
		EXPECT_EQ(s.nation_picking_tooltips, r.picking_tips);
		EXPECT_EQ(s.handles_game_messages, r.messages);
		EXPECT_EQ(s.no_fog_of_war, r.no_fog);
		EXPECT_EQ(s.accepts_commands, r.commands);
		EXPECT_EQ(s.selection_borders, r.borders);
		EXPECT_EQ(s.release_ends_press, r.release);
		for(bool const filled : { s.get_root != nullptr, s.on_rbutton_selected_units != nullptr, s.on_rbutton_province != nullptr,
				s.on_lbutton_down_map != nullptr, s.on_drag_box_end != nullptr, s.on_map_click != nullptr,
				s.translate_key != nullptr, s.on_key_down != nullptr, s.console_print != nullptr,
				s.render_map_icons != nullptr, s.render_map != nullptr, s.probe_map_icons != nullptr,
				s.probe_map_icon_tooltips != nullptr, s.per_frame_update != nullptr, s.on_selection_update != nullptr,
				s.on_game_state_update != nullptr, s.toggle_chat != nullptr, s.highlight_provinces != nullptr })
			EXPECT_TRUE(filled);
	}
}

TEST(frame_scenes, the_frame_installs_the_scene_the_game_thread_set_and_state_selection_keeps_the_map_mode) {
	gui_world w;
	auto& s = w.s();
	ui::sync_scene(s);
	EXPECT_EQ(s.current_scene.installed_id, ui::scene_id::nation_picking);
	EXPECT_EQ(s.current_scene.on_map_click, &ui::nation_picker_on_map_click);

	// The game thread starts play: the next frame installs the in-game record.
	std::atomic_ref<ui::scene_id>(s.current_scene.id).store(ui::scene_id::in_game);
	ui::on_frame_ui(s);
	EXPECT_EQ(s.current_scene.installed_id, ui::scene_id::in_game);
	EXPECT_EQ(s.current_scene.on_key_down, &ui::ingame_on_key_down);

	s.map_view.active_map_mode = map::mode::colonial;
	s.map_view.selected_province = dcon::province_id{ 3 };
	ui::switch_scene(s, ui::scene_id::state_selection);
	EXPECT_EQ(ui::current_scene_id(s), ui::scene_id::state_selection);
	EXPECT_EQ(s.map_mode_before_selection, map::mode::colonial);
	EXPECT_EQ(s.map_view.active_map_mode, map::mode::state_select);
	EXPECT_FALSE(s.map_view.selected_province);
	EXPECT_TRUE(s.map_view.selection_changed);

	s.state_selection_pending = 1;
	s.state_selection_states.push_back(dcon::state_definition_id{ 1 });
	ui::switch_scene(s, ui::scene_id::in_game);
	EXPECT_EQ(s.map_view.active_map_mode, map::mode::colonial);
	EXPECT_EQ(s.state_selection_pending, 0);
	EXPECT_TRUE(s.state_selection_states.empty());

	// 4 changes nothing; 5 and above only ask for a refresh.
	ui::switch_scene(s, ui::scene_id(4));
	EXPECT_EQ(s.current_scene.installed_id, ui::scene_id::in_game);
	EXPECT_EQ(s.ui_refresh_requested.load(), 0);
	ui::switch_scene(s, ui::scene_id(9));
	EXPECT_EQ(ui::current_scene_id(s), ui::scene_id::in_game);
	EXPECT_EQ(s.ui_refresh_requested.load(), 1);
}

// A game that starts paused runs no day and may post nothing: the first in-game frame builds the
// interface all the same, not the first refresh that a day or a command would bring.
TEST(frame_scenes, the_first_frame_in_game_builds_the_interface_without_a_refresh) {
	gui_world w;
	auto& s = w.s();
	ui::sync_scene(s);
	ASSERT_FALSE(s.ui_data.ingame_ui_built);
	s.ui_refresh_requested.store(0);
	std::atomic_ref<ui::scene_id>(s.current_scene.id).store(ui::scene_id::in_game);
	ui::on_frame_ui(s);
	EXPECT_TRUE(s.ui_data.ingame_ui_built);
	EXPECT_NE(s.ui_data.end_screen_root.get(), nullptr);
}

TEST(frame_scenes, escape_in_state_selection_returns_to_the_game_and_restores_the_mode) {
	gui_world w;
	auto& s = w.s();
	s.map_view.active_map_mode = map::mode::rebels;
	ui::switch_scene(s, ui::scene_id::state_selection);
	s.current_scene.on_key_down(s, window::vk::escape, uint8_t(sys::key_modifiers::none));
	EXPECT_EQ(s.current_scene.installed_id, ui::scene_id::in_game);
	EXPECT_EQ(s.map_view.active_map_mode, map::mode::rebels);
}

// Three provinces: 1 and 2 of the state "north", 3 of "south".
struct states_world : gui_world {
	dcon::province_id p1, p2, p3;
	dcon::state_definition_id north, south;
	std::vector<dcon::state_definition_id> picked;
	int cancels = 0;
	states_world() {
		auto& c = s().container;
		p1 = c.create_province();
		p2 = c.create_province();
		p3 = c.create_province();
		north = c.create_state_definition();
		south = c.create_state_definition();
		c.province_set_state(p1, north);
		c.province_set_state(p2, north);
		c.province_set_state(p3, south);
		dcon::size_all_arrays(s());
		ui::switch_scene(s(), ui::scene_id::in_game);
		s().map_view.active_map_mode = map::mode::colonial;
	}
	void start(std::vector<dcon::state_definition_id> states) {
		ui::start_state_selection(
				s(), std::move(states), [this](sys::state&, dcon::state_definition_id d) { picked.push_back(d); },
				[this](sys::state&) { ++cancels; });
	}
	void click(dcon::province_id p) {
		s().map_view.selected_province = p;
		s().current_scene.on_map_click(s());
	}
	// Back in game with the mode from before, nothing of the request left.
	void expect_ended() {
		auto& st = s();
		EXPECT_EQ(st.current_scene.installed_id, ui::scene_id::in_game);
		EXPECT_EQ(ui::current_scene_id(st), ui::scene_id::in_game);
		EXPECT_EQ(st.map_view.active_map_mode, map::mode::colonial);
		EXPECT_EQ(st.state_selection_pending, 0);
		EXPECT_TRUE(st.state_selection_states.empty());
		EXPECT_FALSE(st.ui_data.state_selection_on_select);
		EXPECT_FALSE(st.ui_data.state_selection_on_cancel);
	}
};

TEST(frame_scenes, a_click_on_a_listed_state_answers_the_pick_and_other_clicks_change_nothing) {
	states_world w;
	auto& s = w.s();
	EXPECT_FALSE(ui::state_selected(s, w.north)); // no request
	w.start({ w.north });
	EXPECT_EQ(s.current_scene.installed_id, ui::scene_id::state_selection);
	EXPECT_EQ(s.map_view.active_map_mode, map::mode::state_select);
	EXPECT_EQ(s.map_mode_before_selection, map::mode::colonial);
	EXPECT_EQ(s.state_selection_pending, 1);

	// The sea or nothing under the mouse, and a state not in the list: still selecting.
	w.click(dcon::province_id{});
	w.click(w.p3);
	EXPECT_TRUE(w.picked.empty());
	EXPECT_EQ(s.current_scene.installed_id, ui::scene_id::state_selection);
	EXPECT_EQ(s.state_selection_pending, 1);

	w.click(w.p2);
	EXPECT_EQ(w.picked, (std::vector<dcon::state_definition_id>{ w.north }));
	EXPECT_EQ(w.cancels, 0);
	w.expect_ended();
	// The same click again is an in-game click: nothing is picked.
	w.click(w.p1);
	EXPECT_EQ(w.picked.size(), 1u);
	// Outside the selection scene neither a pick nor a cancel acts on what a request left behind.
	s.state_selection_pending = 1;
	s.state_selection_states = { w.north };
	EXPECT_FALSE(ui::state_selected(s, w.north));
	ui::switch_scene(s, ui::scene_id::game_over);
	ui::cancel_state_selection(s);
	EXPECT_EQ(s.current_scene.installed_id, ui::scene_id::game_over);
	EXPECT_EQ(s.state_selection_pending, 1);
	EXPECT_EQ(w.picked.size(), 1u);
	EXPECT_EQ(w.cancels, 0);
}

TEST(frame_scenes, escape_or_a_new_request_cancels_the_pending_selection) {
	states_world w;
	auto& s = w.s();
	w.start({ w.south });
	// A second request ends the first (its cancel runs) and keeps the mode from before both.
	w.start({ w.north });
	EXPECT_EQ(w.cancels, 1);
	EXPECT_EQ(s.map_mode_before_selection, map::mode::colonial);
	EXPECT_EQ(s.state_selection_states, (std::vector<dcon::state_definition_id>{ w.north }));
	s.current_scene.on_key_down(s, window::vk::escape, uint8_t(sys::key_modifiers::none));
	EXPECT_EQ(w.cancels, 2);
	EXPECT_TRUE(w.picked.empty());
	w.expect_ended();

	// A pick that starts the next selection: the new one stays up.
	ui::start_state_selection(
			s, { w.north },
			[&w](sys::state&, dcon::state_definition_id) { w.start({ w.south }); },
			[&w](sys::state&) { w.cancels += 100; });
	w.click(w.p1);
	EXPECT_EQ(w.cancels, 2);
	EXPECT_EQ(s.current_scene.installed_id, ui::scene_id::state_selection);
	EXPECT_EQ(s.state_selection_states, (std::vector<dcon::state_definition_id>{ w.south }));
	EXPECT_EQ(s.map_mode_before_selection, map::mode::colonial);
	w.click(w.p3);
	EXPECT_EQ(w.picked, (std::vector<dcon::state_definition_id>{ w.south }));
	w.expect_ended();
}

// What the right press handed the scene last.
struct right_press_record {
	int province_calls = 0;
	int unit_calls = 0;
	dcon::province_id province;
};
right_press_record right_press;

// A right press on the map picks through the map's one pick: the scene gets the province under the
// press (its unit handler while units are selected), a press off the map does nothing, and one on the
// map where no province is clears the selection. A setting that names no projection picks in the flat
// map it draws.
TEST(frame_scenes, a_right_press_hands_the_scene_the_province_the_map_shows_there) {
	gui_world w;
	auto& s = w.s();
	s.window_size.x_size = 1000;
	s.window_size.y_size = 600;
	// 8 x 4: land 1 (west) and 2 (east) in the lower half, sea 3 and 4 above; row 0 is the bottom.
	ASSERT_TRUE(s.container.province_resize(4));
	s.world_map.size_x = 8;
	s.world_map.size_y = 4;
	s.world_map.province_id_map = { 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 3, 3, 3, 3, 4,
		4, 4, 4 };
	ui::switch_scene(s, ui::scene_id::in_game);
	s.current_scene.on_rbutton_province = [](sys::state&, dcon::nation_id, dcon::province_id p, uint8_t) {
		++right_press.province_calls;
		right_press.province = p;
	};
	s.current_scene.on_rbutton_selected_units = [](sys::state&, dcon::nation_id, dcon::province_id p, uint8_t) {
		++right_press.unit_calls;
		right_press.province = p;
	};
	// At zoom 1 the view spans map x camera +- 0.4167 and y camera +- 0.5.
	struct press {
		char const* what;
		uint8_t setting;
		glm::vec2 camera;
		int32_t x, y;
		bool units;
		int province_calls, unit_calls;
		uint16_t province;
		bool selection_kept;
	} const cases[] = {
		{ "land", 1, { 0.5f, 0.5f }, 300, 450, false, 1, 0, 1, true },
		{ "sea, units selected", 1, { 0.5f, 0.5f }, 700, 150, true, 0, 1, 4, true },
		{ "right of the seam", 1, { 0.9f, 0.5f }, 900, 450, false, 1, 0, 1, true },
		{ "setting 3 is the flat map, not the globe", 3, { 0.5f, 0.5f }, 2, 450, false, 1, 0, 1, true },
		{ "the top edge: on the map, no province", 1, { 0.5f, 0.5f }, 300, 0, false, 0, 0, 0, false },
		{ "off the flat map", 1, { 0.5f, 0.0f }, 500, 10, false, 0, 0, 0, true },
		{ "off the globe", 0, { 0.5f, 0.5f }, 2, 2, false, 0, 0, 0, true },
	};
	for(auto const& c : cases) {
		SCOPED_TRACE(c.what);
		right_press = {};
		s.user_settings.map_projection = c.setting;
		s.map_view.camera_position = c.camera;
		s.map_view.zoom = 1.0f;
		s.map_view.selected_province = dcon::province_id{ 2 };
		s.selected_armies.clear();
		if(c.units)
			s.selected_armies = { dcon::army_id{ 1 } };
		ui::on_rbutton_down_map(s, c.x, c.y, uint8_t(sys::key_modifiers::none));
		EXPECT_EQ(right_press.province_calls, c.province_calls);
		EXPECT_EQ(right_press.unit_calls, c.unit_calls);
		EXPECT_EQ(right_press.province, dcon::province_id{ c.province });
		EXPECT_EQ(s.map_view.selected_province, c.selection_kept ? dcon::province_id{ 2 } : dcon::province_id{});
	}
}

struct box_record {
	int32_t right = -1, bottom = -1;
	uint8_t modifiers = 0;
	int calls = 0;
};
box_record box;

TEST(frame_scenes, a_release_near_the_press_is_a_click_and_further_away_ends_a_normalised_drag_box) {
	gui_world w;
	auto& s = w.s();
	s.window_size.x_size = 1000; // 0.25 % is 2.5 pixels: 3
	s.window_size.y_size = 800;
	ui::switch_scene(s, ui::scene_id::in_game);
	s.current_scene.on_drag_box_end = [](sys::state&, int32_t r, int32_t b, uint8_t m) {
		box = box_record{ r, b, m, box.calls + 1 };
	};
	box = {};

	// A click: the selection ends and the map's province is taken.
	s.selected_armies = { dcon::army_id{ 1 } };
	ui::on_lbutton_down_map(s, 100, 100, uint8_t(sys::key_modifiers::none));
	EXPECT_EQ(s.mouse_state.is_dragging, 1);
	ui::finish_map_click(s, 103, 97, 0);
	EXPECT_EQ(s.mouse_state.is_dragging, 0);
	EXPECT_TRUE(s.selected_armies.empty());
	EXPECT_EQ(s.ui_refresh_requested.exchange(0), 1);
	EXPECT_EQ(box.calls, 0);

	// Dragged up and to the left: the box is normalised before the scene sees it.
	ui::on_lbutton_down_map(s, 300, 200, uint8_t(sys::key_modifiers::none));
	ui::finish_map_click(s, 120, 150, 1);
	EXPECT_EQ(box.calls, 1);
	EXPECT_EQ(box.right, 300);
	EXPECT_EQ(box.bottom, 200);
	EXPECT_EQ(box.modifiers, 1);
	EXPECT_EQ(s.mouse_state.drag_start_x, 120);
	EXPECT_EQ(s.mouse_state.drag_start_y, 150);

	// No box armed (the nation-picking scene arms none): nothing happens.
	ui::switch_scene(s, ui::scene_id::nation_picking);
	ui::on_lbutton_down_map(s, 300, 200, uint8_t(sys::key_modifiers::none));
	EXPECT_EQ(s.mouse_state.is_dragging, 0);
	ui::finish_map_click(s, 10, 10, 0);
	EXPECT_EQ(box.calls, 1);
}

TEST(frame_scenes, control_groups_toggle_with_ctrl_and_add_to_the_selection_without) {
	gui_world w;
	auto& s = w.s();
	ui::switch_scene(s, ui::scene_id::in_game);
	dcon::army_id const a{ 1 }, b{ 2 };
	dcon::navy_id const v{ 1 };
	s.selected_armies = { a, b };
	s.selected_navies = { v };
	s.current_scene.on_key_down(s, window::vk::digit_0 + 3, uint8_t(sys::key_modifiers::control)); // ctrl+3
	EXPECT_EQ(s.army_control_groups[3], (std::vector<dcon::army_id>{ a, b }));
	EXPECT_EQ(s.navy_control_groups[3], (std::vector<dcon::navy_id>{ v }));
	s.current_scene.on_key_down(s, window::vk::digit_0 + 3, uint8_t(sys::key_modifiers::control)); // again: the same units leave it
	EXPECT_TRUE(s.army_control_groups[3].empty());
	EXPECT_TRUE(s.navy_control_groups[3].empty());

	s.selected_armies = { a };
	s.current_scene.on_key_down(s, window::vk::numpad_0 + 3, uint8_t(sys::key_modifiers::control)); // ctrl + keypad 3
	s.selected_armies = { b };
	s.ui_refresh_requested.store(0);
	s.current_scene.on_key_down(s, window::vk::digit_0 + 3, uint8_t(sys::key_modifiers::none)); // 3: the group joins the selection
	EXPECT_EQ(s.selected_armies, (std::vector<dcon::army_id>{ b, a }));
	EXPECT_EQ(s.ui_refresh_requested.load(), 1);
	// Shift+ctrl is not ctrl alone: it selects.
	s.current_scene.on_key_down(s, window::vk::digit_0 + 3, uint8_t(sys::key_modifiers::shift | sys::key_modifiers::control));
	EXPECT_EQ(s.army_control_groups[3], (std::vector<dcon::army_id>{ a }));
}

TEST(frame_scenes, units_are_selected_once_and_deselected_by_the_last_taking_their_place) {
	gui_world w;
	auto& s = w.s();
	ui::select_army(s, dcon::army_id{ 1 });
	EXPECT_EQ(s.ui_refresh_requested.exchange(0), 1);
	ui::select_army(s, dcon::army_id{ 1 });
	EXPECT_EQ(s.ui_refresh_requested.load(), 0);
	ui::select_army(s, dcon::army_id{ 2 });
	ui::select_army(s, dcon::army_id{ 3 });
	ui::deselect_army(s, dcon::army_id{ 1 });
	EXPECT_EQ(s.selected_armies, (std::vector<dcon::army_id>{ dcon::army_id{ 3 }, dcon::army_id{ 2 } }));
	s.ui_refresh_requested.store(0);
	ui::deselect_army(s, dcon::army_id{ 7 });
	EXPECT_EQ(s.ui_refresh_requested.load(), 0);
}

TEST(frame_scenes, escape_in_game_closes_the_console_then_clears_the_selection_then_opens_the_menu) {
	gui_world w;
	auto& s = w.s();
	std::vector<std::string> log;
	auto console = std::make_unique<probe_element>(&log, "console");
	auto menu = std::make_unique<probe_element>(&log, "menu");
	menu->flags |= ui::element::is_invisible_mask;
	auto* const console_window = console.get();
	auto* const menu_window = menu.get();
	test_support::plant_window(s, ui::window_id::console, console_window);
	test_support::plant_window(s, ui::window_id::main_menu, menu_window);
	s.ui_data.root->add_child_to_back(std::move(console));
	s.ui_data.root->add_child_to_back(std::move(menu));
	s.selected_navies = { dcon::navy_id{ 1 } };
	ui::switch_scene(s, ui::scene_id::in_game);

	s.current_scene.on_key_down(s, window::vk::escape, uint8_t(sys::key_modifiers::none));
	EXPECT_FALSE(console_window->is_visible());
	EXPECT_FALSE(s.selected_navies.empty());
	s.current_scene.on_key_down(s, window::vk::escape, uint8_t(sys::key_modifiers::none));
	EXPECT_TRUE(s.selected_navies.empty());
	EXPECT_FALSE(menu_window->is_visible());
	s.current_scene.on_key_down(s, window::vk::escape, uint8_t(sys::key_modifiers::none));
	EXPECT_TRUE(menu_window->is_visible());
	EXPECT_EQ(s.ui_data.root->child_at(0), menu_window);
}

TEST(frame_scenes, a_key_the_tree_consumes_never_reaches_the_map) {
	gui_world w;
	auto& s = w.s();
	std::vector<std::string> log;
	auto taker = std::make_unique<probe_element>(&log, "taker");
	auto* t = taker.get();
	s.ui_data.root->add_child_to_back(std::move(taker));
	ui::switch_scene(s, ui::scene_id::in_game);
	t->key_answer = ui::message_result::consumed;
	s.current_scene.on_key_down(s, window::vk::left, uint8_t(sys::key_modifiers::none));
	EXPECT_FALSE(s.map_view.left_key);
	t->key_answer = ui::message_result::unseen;
	s.current_scene.on_key_down(s, window::vk::left, uint8_t(sys::key_modifiers::none));
	EXPECT_TRUE(s.map_view.left_key);
	EXPECT_EQ(log, (std::vector<std::string>{ "taker:key", "taker:key" }));

	// WASD translate to the arrows only with the setting on and no edit box.
	s.user_settings.wasd_for_map_movement = 1;
	EXPECT_EQ(s.current_scene.translate_key(s, 87), 38u);
	s.ui_data.edit_target = t;
	EXPECT_EQ(s.current_scene.translate_key(s, 87), 87u);
	s.ui_data.edit_target = nullptr;
	ui::switch_scene(s, ui::scene_id::game_over);
	EXPECT_EQ(s.current_scene.translate_key(s, 87), 87u);
}

TEST(frame_scenes, frame_rate_is_the_reciprocal_of_21_frames_and_a_zero_span_keeps_it) {
	ui::state ui;
	auto t = std::chrono::steady_clock::time_point{} + 1000s;
	// 21 frames, the 22nd measures: 0.35 s.
	for(int i = 0; i < 21; ++i)
		ui::measure_frame_rate(ui, t + std::chrono::microseconds(i * 16'667));
	ui::measure_frame_rate(ui, t + 350ms);
	EXPECT_NEAR(ui.frame_rate, 1.0f / 0.35f, 1e-3f);
	EXPECT_NEAR(ui::held_threshold(ui.frame_rate), 23.8f, 0.05f);
	// A fake clock that does not move: the rate stays finite and unchanged.
	for(int i = 0; i < 22; ++i)
		ui::measure_frame_rate(ui, t + 350ms);
	EXPECT_NEAR(ui.frame_rate, 1.0f / 0.35f, 1e-3f);
}

// A held element that counts the held-button signals it is sent: the scrollbar metrics type at its
// defaults, which the step buttons take.
struct held_counter : probe_element {
	int signals = 0;
	using probe_element::probe_element;
	ui::message_result on_broadcast(sys::state&, ui::typed_payload& p) override {
		if(auto const* m = p.get<ui::scrollbar_metrics>();
				m && m->upper_value == 100 && m->button_length == 20 && m->track_length == 180 && m->scale == 0)
			++signals;
		return ui::message_result::unseen;
	}
};

TEST(frame_scenes, the_held_signal_is_first_sent_once_the_press_lasts_past_the_threshold_and_stops_on_release) {
	gui_world w;
	auto& s = w.s();
	auto made = std::make_unique<held_counter>(nullptr, "held");
	auto* held = made.get();
	s.ui_data.root->add_child_to_back(std::move(made));
	ui::switch_scene(s, ui::scene_id::in_game);
	s.ui_data.frame_rate = 1.0f / 0.35f; // threshold 23.8
	s.ui_data.frame_counter = 1;
	s.ui_data.frame_time = std::chrono::steady_clock::now();
	s.ui_data.left_mouse_down_on = held;
	s.mouse_state.is_left_mouse_down = 1;
	int first = -1;
	for(int frame = 0; frame < 30 && first < 0; ++frame) {
		auto const before = s.ui_data.held_frames;
		ui::on_frame_ui(s, s.ui_data.frame_time); // a clock that stands still keeps the rate
		if(held->signals > 0)
			first = before;
	}
	EXPECT_EQ(first, 24);
	EXPECT_TRUE(s.ui_data.held_signal);

	// Released away from it: the press ends and the signal is sent once more, then no more.
	s.mouse_state.is_left_mouse_down = 0;
	s.user_settings.left_mouse_click_mode = 1;
	s.ui_data.under_mouse = nullptr;
	int const before_release = held->signals;
	ui::on_lbutton_up(s, 5, 5, uint8_t(sys::key_modifiers::none));
	EXPECT_EQ(held->signals, before_release + 1);
	EXPECT_EQ(s.ui_data.left_mouse_down_on, nullptr);
	EXPECT_FALSE(s.ui_data.held_signal);
	EXPECT_EQ(s.ui_data.held_frames, 0);
	ui::on_frame_ui(s, s.ui_data.frame_time);
	EXPECT_EQ(held->signals, before_release + 1);
}

TEST(frame_scenes, tooltip_placement_takes_the_first_side_that_fits) {
	using xy = ui::xy_pair;
	struct row {
		char const* rule;
		xy position, size, tip;
		xy at;
	} const rows[] = {
		{ "below, centred", { 100, 100 }, { 40, 20 }, { 60, 30 }, { 90, 120 } },
		{ "below, centred clamped to the left", { 0, 100 }, { 10, 20 }, { 60, 30 }, { 0, 120 } },
		{ "right, centred in y", { 100, 560 }, { 40, 20 }, { 60, 100 }, { 140, 500 } },
		{ "right, centred clamped to the bottom", { 100, 580 }, { 40, 20 }, { 60, 100 }, { 140, 500 } },
		{ "left", { 760, 560 }, { 40, 20 }, { 60, 100 }, { 700, 500 } },
		{ "above", { 10, 560 }, { 780, 20 }, { 60, 100 }, { 370, 460 } },
		{ "nowhere: centred", { 10, 10 }, { 780, 580 }, { 60, 700 }, { 370, 0 } },
	};
	for(auto const& r : rows) {
		auto const at = ui::place_tooltip(r.position, r.size, r.tip, xy{ 800, 600 });
		EXPECT_EQ(at.x, r.at.x) << r.rule;
		EXPECT_EQ(at.y, r.at.y) << r.rule;
	}
}

TEST(frame_scenes, the_frame_sizes_the_scene_root_probes_under_the_mouse_and_draws_the_tree) {
	gui_world w(800, 600);
	auto& s = w.s();
	std::vector<std::string> log;
	auto picker = std::make_unique<gui_test::probe_container>(&log, "picker", 10, 10);
	auto child = std::make_unique<probe_element>(&log, "child", 50, 40);
	child->base_data.position_x = 20;
	child->base_data.position_y = 30;
	auto* c = child.get();
	picker->add_child_to_back(std::move(child));
	auto* p = picker.release();
	s.ui_data.nation_picker_root.reset(p, [](ui::element* e) { delete e; });
	s.mouse_state.mouse_x = 30;
	s.mouse_state.mouse_y = 40;
	ogl::recording_sink sink;
	sink.install(s);
	ui::on_frame_ui(s);
	EXPECT_EQ(p->base_data.size_x, 800);
	EXPECT_EQ(p->base_data.size_y, 600);
	EXPECT_EQ(s.ui_data.under_mouse, c);
	EXPECT_EQ(s.ui_data.relative_mouse_location.x, 10);
	EXPECT_EQ(s.ui_data.relative_mouse_location.y, 10);
	EXPECT_EQ(log, (std::vector<std::string>{ "picker:render@0,0", "child:render@20,30" }));

	// With a scale of 2 the same pixels are half as far into the tree.
	s.user_settings.ui_scale = 2.0f;
	s.mouse_state.mouse_x = 60;
	s.mouse_state.mouse_y = 80;
	ui::on_frame_ui(s);
	EXPECT_EQ(s.ui_data.under_mouse, c);
	// Beside the child only the plain root lies under the mouse, which takes no clicks: the map does.
	s.mouse_state.mouse_x = 30;
	ui::on_frame_ui(s);
	EXPECT_EQ(s.ui_data.under_mouse, nullptr);

	// The game-over scene has no root yet: the frame still runs and finds nothing.
	std::atomic_ref<ui::scene_id>(s.current_scene.id).store(ui::scene_id::game_over);
	log.clear();
	ui::on_frame_ui(s);
	EXPECT_EQ(s.ui_data.under_mouse, nullptr);
	EXPECT_TRUE(log.empty());

	// Without a context or a sink the frame probes but draws nothing.
	sink.uninstall();
	std::atomic_ref<ui::scene_id>(s.current_scene.id).store(ui::scene_id::nation_picking);
	s.user_settings.ui_scale = 1.0f;
	s.mouse_state.mouse_x = 30;
	s.mouse_state.mouse_y = 40;
	ui::on_frame_ui(s);
	EXPECT_EQ(s.ui_data.under_mouse, c);
	EXPECT_TRUE(log.empty());
}

} // namespace

} // namespace frame_scenes_test
