// The four scenes, the switch between them, and the mouse and keys through the scene to the map.
#include "gui/frame/scenes.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>

#include <glm/vec2.hpp>

#include "commands/movement.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/sound.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/container.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/interface_state.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_view.hpp"
#include "mapview/projections.hpp"
#include "mapview/unit_arrows.hpp"
#include "mapview/render_pass.hpp"
#include "network/notices.hpp"
#include "queries/province_kinds.hpp"
#include "gui/elements/chat_opening.hpp"
#include "gui/elements/diplomacy_selection.hpp"

namespace ui {

namespace {

constexpr uint8_t shift_bit = 1;
constexpr uint8_t ctrl_bit = 2;

void nothing(sys::state&) { }
void nothing_units(sys::state&, dcon::nation_id, dcon::province_id, uint8_t) { }
void nothing_xy(sys::state&, int32_t, int32_t, uint8_t) { }
void nothing_key(sys::state&, uint32_t, uint8_t) { }
hit_result click_hit(sys::state&, hit_result const& click, hit_result const&) {
	return click;
}
hit_result tip_hit(sys::state&, hit_result const&, hit_result const& tip) {
	return tip;
}
element* nation_picker_root(sys::state& s) {
	return s.ui_data.nation_picker_root.get();
}
element* in_game_root(sys::state& s) {
	return s.ui_data.root.get();
}
element* select_states_root(sys::state& s) {
	return s.ui_data.select_states_root.get();
}
element* end_screen_root(sys::state& s) {
	return s.ui_data.end_screen_root.get();
}

// Every slot callable: the do-nothing forms, the game-over scene's keys and probes.
scene_handlers base_record(scene_id id) {
	scene_handlers r;
	r.installed_id = id;
	r.installed = true;
	r.on_rbutton_selected_units = &nothing_units;
	r.on_rbutton_province = &nothing_units;
	r.on_lbutton_down_map = &nothing_xy;
	r.on_drag_box_end = &nothing_xy;
	r.on_map_click = &nothing;
	r.translate_key = &ingame_translate_key;
	r.on_key_down = &nothing_key;
	r.console_print = &ingame_console_print;
	r.render_map_icons = &nothing;
	r.render_map = &render_map;
	r.probe_map_icons = &click_hit;
	r.probe_map_icon_tooltips = &tip_hit;
	r.per_frame_update = &nothing;
	r.on_selection_update = &nothing;
	r.on_game_state_update = &nothing;
	r.toggle_chat = &ingame_toggle_chat;
	r.highlight_provinces = &highlight_selected_province;
	return r;
}

void install(sys::state& s, scene_handlers const& record) {
	scene_handlers const copy = record;
	static_cast<scene_handlers&>(s.current_scene) = std::move(copy);
}

void store_id(sys::state& s, scene_id id) {
	std::atomic_ref<scene_id>(s.current_scene.id).store(id);
}

int32_t window_width(sys::state const& s) {
	return s.window_size.x_size;
}
int32_t window_height(sys::state const& s) {
	return s.window_size.y_size;
}

void deselect_province(sys::state& s) {
	auto& m = s.map_view;
	m.selection_changed = bool(m.selected_province);
	m.selected_province = dcon::province_id{};
}

void play_effect(sys::state& s, sound::sound_file& (*pick)(sound::sound_set&)) {
	if(auto* set = sound::get_sound_set(s))
		sound::play_effect_sound(s, pick(*set), sound::effect_volume(s));
}

// The key goes to the map when no top-bar window is open; arrows also drop the mouse-sensitive window.
void key_to_map(sys::state& s, uint32_t key) {
	auto& ui = s.ui_data;
	if(current_topbar_window(s))
		return;
	map::on_key_down(s.map_view, uint8_t(key));
	if(key >= sys::vk::left && key <= sys::vk::down) {
		if(auto* m = ui.mouse_sensitive_target)
			m->set_visible(s, false);
		ui.mouse_sensitive_target = nullptr;
	}
}

void show_in_front(sys::state& s, element* root, element* e) {
	if(!e)
		return;
	if(root)
		root->move_child_to_front(e);
	e->set_visible(s, true);
}

template<typename Id>
void purge_units(std::vector<Id>& v, auto&& keep) {
	for(size_t i = v.size(); i-- > 0;) {
		if(!keep(v[i])) {
			v[i] = v.back();
			v.pop_back();
		}
	}
}

template<typename Id>
void toggle_in_group(std::vector<Id>& group, std::vector<Id> const& selected) {
	for(auto const u : selected) {
		auto it = std::find(group.begin(), group.end(), u);
		if(it != group.end()) {
			*it = group.back();
			group.pop_back();
		} else {
			group.push_back(u);
		}
	}
}

} // namespace

scene_handlers const& nation_picking_scene() {
	static scene_handlers const r = [] {
		auto r = base_record(scene_id::nation_picking);
		r.get_root = &nation_picker_root;
		r.is_lobby = 1;
		r.is_game_over = 0;
		r.stops_clock = 1;
		r.shows_map = 1;
		r.nation_picking_tooltips = 1;
		r.handles_game_messages = 0;
		r.no_fog_of_war = 1;
		r.accepts_commands = 0;
		r.selection_borders = 3;
		r.release_ends_press = false;
		r.on_map_click = &nation_picker_on_map_click;
		r.on_key_down = &nation_picker_on_key_down;
		r.console_print = &nation_picker_console_print;
		r.toggle_chat = &nation_picker_toggle_chat;
		r.highlight_provinces = &nation_picker_highlight;
		return r;
	}();
	return r;
}

scene_handlers const& in_game_scene() {
	static scene_handlers const r = [] {
		auto r = base_record(scene_id::in_game);
		r.get_root = &in_game_root;
		r.is_lobby = 0;
		r.is_game_over = 0;
		r.stops_clock = 0;
		r.shows_map = 1;
		r.nation_picking_tooltips = 0;
		r.handles_game_messages = 1;
		r.no_fog_of_war = 0;
		r.accepts_commands = 1;
		r.selection_borders = 1;
		r.release_ends_press = true;
		r.on_rbutton_selected_units = &ingame_on_rbutton_map;
		r.on_rbutton_province = &ingame_open_owner_diplomacy;
		r.on_lbutton_down_map = &on_map_drag_box;
		r.on_drag_box_end = &ingame_on_drag_select;
		r.on_key_down = &ingame_on_key_down;
		r.render_map_icons = &ingame_render_map_icons;
		r.probe_map_icons = &ingame_probe_unit_icons;
		r.probe_map_icon_tooltips = &ingame_probe_unit_icon_tooltips;
		r.per_frame_update = &ingame_per_frame_update;
		r.on_selection_update = &ingame_on_selection_update;
		r.on_game_state_update = &ingame_on_game_update;
		return r;
	}();
	return r;
}

scene_handlers const& state_selection_scene() {
	static scene_handlers const r = [] {
		auto r = base_record(scene_id::state_selection);
		r.get_root = &select_states_root;
		r.is_lobby = 0;
		r.is_game_over = 0;
		r.stops_clock = 0;
		r.shows_map = 1;
		r.nation_picking_tooltips = 0;
		r.handles_game_messages = 0;
		r.no_fog_of_war = 0;
		r.accepts_commands = 1;
		r.selection_borders = 2;
		r.release_ends_press = false;
		r.on_map_click = &state_selector_on_map_click;
		r.on_key_down = &state_selector_on_key_down;
		return r;
	}();
	return r;
}

scene_handlers const& game_over_scene() {
	static scene_handlers const r = [] {
		auto r = base_record(scene_id::game_over);
		r.get_root = &end_screen_root;
		r.is_lobby = 0;
		r.is_game_over = 1;
		r.stops_clock = 1;
		r.shows_map = 0;
		r.nation_picking_tooltips = 0;
		r.handles_game_messages = 0;
		r.no_fog_of_war = 0;
		r.accepts_commands = 0;
		r.selection_borders = 1;
		r.release_ends_press = false;
		r.translate_key = &keep_key;
		r.render_map = &nothing;
		return r;
	}();
	return r;
}

scene_id current_scene_id(sys::state const& s) noexcept {
	return std::atomic_ref<scene_id const>(s.current_scene.id).load();
}

void switch_scene(sys::state& s, scene_id id) {
	switch(id) {
	case scene_id::nation_picking:
		store_id(s, id);
		install(s, nation_picking_scene());
		break;
	case scene_id::game_over:
		store_id(s, id);
		install(s, game_over_scene());
		break;
	case scene_id::in_game:
		if(s.current_scene.installed && s.current_scene.installed_id == scene_id::state_selection) {
			s.state_selection_pending = 0;
			s.state_selection_states.clear();
			s.ui_data.state_selection_on_select = nullptr;
			s.ui_data.state_selection_on_cancel = nullptr;
			map::set_map_mode(s, s.map_mode_before_selection);
		}
		store_id(s, id);
		install(s, in_game_scene());
		// The in-game interface is built on a refresh: a game that starts paused may bring none.
		if(!s.ui_data.ingame_ui_built)
			s.ui_refresh_requested.store(1);
		break;
	case scene_id::state_selection: {
		// Entering it again keeps the mode it replaced the first time, not its own.
		bool const again = s.current_scene.installed && s.current_scene.installed_id == scene_id::state_selection;
		store_id(s, id);
		install(s, state_selection_scene());
		if(!again)
			s.map_mode_before_selection = s.map_view.active_map_mode;
		map::set_map_mode(s, map::mode::state_select);
		deselect_province(s);
		break;
	}
	default:
		if(uint8_t(id) >= 5)
			s.ui_refresh_requested.store(1);
		break;
	}
}

void sync_scene(sys::state& s) {
	auto const id = current_scene_id(s);
	if(!s.current_scene.installed || s.current_scene.installed_id != id)
		switch_scene(s, id);
}

element* scene_root(sys::state& s) {
	return s.current_scene.get_root ? s.current_scene.get_root(s) : nullptr;
}

// ---- mouse

void probe_pointer(sys::state& s, int32_t x, int32_t y) {
	auto& ui = s.ui_data;
	s.mouse_state.mouse_x = x;
	s.mouse_state.mouse_y = y;
	auto const probe = probe_under_mouse(s, scene_root(s));
	ui.under_mouse = probe.click.under_mouse;
	ui.relative_mouse_location = probe.click.relative_location;
}

void on_lbutton_down_map(sys::state& s, int32_t x, int32_t y, uint8_t modifiers) {
	// A press that comes before the frame after the mouse reached an element belongs to that
	// element, not to the map beneath it.
	auto& ui = s.ui_data;
	probe_pointer(s, x, y);
	if(auto* e = ui.under_mouse) {
		(void)e->dispatch_lbutton_down(s, ui.relative_mouse_location.x, ui.relative_mouse_location.y, sys::key_modifiers(modifiers));
		ui.left_mouse_down_on = e;
		return;
	}
	map::on_lbutton_down(s.map_view, x, y);
	s.mouse_state.drag_start_x = x;
	s.mouse_state.drag_start_y = y;
	if(s.current_scene.on_lbutton_down_map)
		s.current_scene.on_lbutton_down_map(s, x, y, modifiers);
}

void on_lbutton_up(sys::state& s, int32_t x, int32_t y, uint8_t modifiers) {
	auto& ui = s.ui_data;
	auto const& scene = s.current_scene;
	s.mouse_state.left_mouse_dragged = 0;
	if(auto* d = ui.drag_target) {
		ui.drag_target = nullptr;
		d->on_drag_end(s);
	}
	bool const act_on_release = s.user_settings.left_mouse_click_mode != 0;
	auto const mods = sys::key_modifiers(modifiers);
	if(act_on_release && ui.left_mouse_down_on) {
		auto* d = ui.left_mouse_down_on;
		auto* u = ui.under_mouse;
		auto const rel = ui.relative_mouse_location;
		if(!scene.release_ends_press) {
			if(u == d)
				u->dispatch_lbutton_up(s, rel.x, rel.y, mods, true);
			else
				d->dispatch_lbutton_up(s, rel.x, rel.y, mods, false);
		} else if(u == d) {
			ui.left_mouse_down_on = nullptr;
			u->dispatch_lbutton_up(s, rel.x, rel.y, mods, true);
		} else if(!s.mouse_state.is_dragging) {
			d->dispatch_lbutton_up(s, rel.x, rel.y, mods, false);
			ui.left_mouse_down_on = nullptr;
			if(ui.held_signal) {
				typed_payload metrics(scrollbar_metrics{});
				d->dispatch_broadcast(s, metrics);
				ui.held_signal = false;
			}
		}
	}
	auto const clicked = map::on_lbutton_up(s, x, y, window_width(s), window_height(s));
	if(clicked.play_click_sound) {
		if(sound::get_sound_set(s))
			sound::play_ui_sound(s, sound::random_province_click_sound(s), clicked.volume);
	}
	// The scene that takes the click decides the rest, also when the click changes the scene.
	bool const release_ends_press = scene.release_ends_press;
	if(scene.on_map_click)
		scene.on_map_click(s);
	if(!act_on_release || !ui.left_mouse_down_on || !release_ends_press) {
		ui.held_frames = 0;
		finish_map_click(s, x, y, modifiers);
	}
	// The button is up: a press that stays remembered no longer repeats.
	ui.held_signal = false;
}

void finish_map_click(sys::state& s, int32_t x, int32_t y, uint8_t modifiers) {
	auto& ms = s.mouse_state;
	auto& ui = s.ui_data;
	int32_t const t = int32_t(std::ceil(float(s.window_size.x_size) * 0.0025f));
	bool const moved = std::abs(ms.drag_start_x - x) > t || std::abs(ms.drag_start_y - y) > t;
	ui.held_frames = 0;
	::window::set_cursor(s, ::window::cursor_type::normal);
	if(!moved && ui.under_mouse) {
		ms.is_dragging = 0;
		return;
	}
	if(!ms.is_dragging)
		return;
	ms.is_dragging = 0;
	if(!moved) {
		set_selected_province(s, s.map_view.selected_province);
		s.selected_armies.clear();
		s.selected_navies.clear();
		s.ui_refresh_requested.store(1);
		return;
	}
	int32_t const left = std::min(ms.drag_start_x, x);
	int32_t const top = std::min(ms.drag_start_y, y);
	int32_t const right = std::max(ms.drag_start_x, x);
	int32_t const bottom = std::max(ms.drag_start_y, y);
	ms.drag_start_x = left;
	ms.drag_start_y = top;
	if(s.current_scene.on_drag_box_end)
		s.current_scene.on_drag_box_end(s, right, bottom, modifiers);
}

void on_rbutton_down_map(sys::state& s, int32_t x, int32_t y, uint8_t modifiers) {
	auto const pick = map::province_at_screen(s, glm::vec2(float(x), float(y)),
		glm::vec2(float(window_width(s)), float(window_height(s))));
	if(!pick.on_map)
		return;
	if(auto const p = pick.province) {
		if(sound::get_sound_set(s))
			sound::play_ui_sound(s, sound::random_province_click_sound(s), sound::effect_volume(s));
		auto const& scene = s.current_scene;
		if(s.selected_armies.empty() && s.selected_navies.empty()) {
			if(scene.on_rbutton_province)
				scene.on_rbutton_province(s, s.local_player_nation, p, modifiers);
		} else if(scene.on_rbutton_selected_units) {
			scene.on_rbutton_selected_units(s, s.local_player_nation, p, modifiers);
		}
	} else {
		deselect_province(s);
	}
}

bool unit_icon_in_drag_box(sys::state& s, int32_t right, int32_t bottom, dcon::province_id p) {
	auto const& d = s.world_map;
	if(!p || d.size_x == 0 || d.size_y == 0)
		return false;
	auto const mid = s.container.province.mid_point[p];
	glm::vec2 const map_pos(mid.x / float(d.size_x), 1.0f - mid.y / float(d.size_y));
	glm::vec2 screen;
	if(!map::map_to_screen(s, map_pos, glm::vec2(float(window_width(s)), float(window_height(s))), screen))
		return false;
	auto const sx = int32_t(screen.x);
	auto const sy = int32_t(screen.y);
	return s.mouse_state.drag_start_x <= sx && sx <= right && s.mouse_state.drag_start_y <= sy && sy <= bottom;
}

// ---- scene handlers

void ingame_on_rbutton_map(sys::state& s, dcon::nation_id n, dcon::province_id p, uint8_t modifiers) {
	bool const reset = (modifiers & shift_bit) == 0;
	bool army_order = false;
	bool navy_order = false;
	for(auto const a : s.selected_armies) {
		if(!command::can_move_army(s, n, a, p).empty()) {
			command::post::move_army(s, n, a, p, reset);
			army_order = true;
		}
	}
	for(auto const v : s.selected_navies) {
		if(!command::can_move_navy(s, n, v, p).empty()) {
			command::post::move_navy(s, n, v, p, reset);
			navy_order = true;
		}
	}
	if(army_order)
		play_effect(s, [](sound::sound_set& set) -> sound::sound_file& { return set.infantry_move_sound; });
	else if(navy_order)
		play_effect(s, [](sound::sound_set& set) -> sound::sound_file& { return set.sail_move_sound; });
	else
		play_effect(s, [](sound::sound_set& set) -> sound::sound_file& { return set.error_blip_sound; });
}

void ingame_open_owner_diplomacy(sys::state& s, dcon::nation_id n, dcon::province_id p, uint8_t) {
	auto const owner = p ? s.container.province_ownership.nation[p] : dcon::nation_id{};
	if(auto const target = owner ? owner : n)
		(void)open_window_with(s, window_id::diplomacy, diplomacy_select_nation{target});
	else
		(void)open_window(s, window_id::diplomacy);
}

void on_map_drag_box(sys::state& s, int32_t x, int32_t y, uint8_t) {
	s.mouse_state.drag_start_x = x;
	s.mouse_state.drag_start_y = y;
	s.mouse_state.is_dragging = 1;
	::window::set_cursor(s, ::window::cursor_type::drag_select);
}

void ingame_on_drag_select(sys::state& s, int32_t right, int32_t bottom, uint8_t modifiers) {
	auto& c = s.container;
	auto const player = s.local_player_nation;
	if((modifiers & shift_bit) == 0) {
		s.selected_armies.clear();
		s.selected_navies.clear();
	}
	if((modifiers & ctrl_bit) == 0) {
		for(uint32_t i = 0; i < c.army_size(); ++i) {
			auto const a = dcon::army_id::from_index(int32_t(i));
			if(!c.army_is_valid(a) || c.army_control.controller[a] != player || c.army_transport.navy[a] || c.army.is_retreating.get(a))
				continue;
			if(unit_icon_in_drag_box(s, right, bottom, c.army_location.location[a]))
				select_army(s, a);
		}
	}
	auto const& d = s.world_map;
	for(uint32_t i = 0; i < c.navy_size(); ++i) {
		auto const v = dcon::navy_id::from_index(int32_t(i));
		if(!c.navy_is_valid(v) || c.navy_control.controller[v] != player || c.navy.is_retreating.get(v))
			continue;
		auto const at = c.navy_location.location[v];
		if(!at)
			continue;
		if(provinces::is_sea(s, at)) {
			if(unit_icon_in_drag_box(s, right, bottom, at))
				select_navy(s, v);
		} else if(d.size_x != 0 && d.size_y != 0) {
			auto const port = map::get_port_location(s, at);
			glm::vec2 const map_pos(port.x / float(d.size_x), 1.0f - port.y / float(d.size_y));
			glm::vec2 screen;
			if(map::map_to_screen(s, map_pos, glm::vec2(float(window_width(s)), float(window_height(s))), screen)) {
				auto const sx = int32_t(screen.x);
				auto const sy = int32_t(screen.y);
				if(s.mouse_state.drag_start_x <= sx && sx <= right && s.mouse_state.drag_start_y <= sy && sy <= bottom)
					select_navy(s, v);
			}
		}
	}
	if(!s.selected_armies.empty())
		s.selected_navies.clear();
	if(!s.selected_armies.empty() || !s.selected_navies.empty()) {
		if(auto* w = window_of(s, window_id::province))
			w->set_visible(s, false);
		deselect_province(s);
	}
	s.ui_refresh_requested.store(1);
}

void nation_picker_on_map_click(sys::state& s) {
	auto const p = s.map_view.selected_province;
	auto const n = p ? s.container.province_ownership.nation[p] : dcon::nation_id{};
	if(!n)
		return;
	if(s.network_mode == sys::network_mode_type::single_player) {
		if(auto const old = s.local_player_nation)
			s.container.nation.is_player_controlled.set(old, false);
		s.container.nation.is_player_controlled.set(n, true);
		s.local_player_nation = n;
		if(auto* root = s.ui_data.nation_picker_root.get())
			root->dispatch_update(s);
	} else if(command::can_notify_player_picks_nation(s, s.local_player_nation, n)) {
		command::post::notify_player_picks_nation(s, s.local_player_nation, n);
	}
}

void state_selector_on_map_click(sys::state& s) {
	auto const p = s.map_view.selected_province;
	if(!p)
		return;
	// A province of no listed state (the sea, another state) leaves the selection as it is.
	(void)state_selected(s, s.container.abstract_state_membership.state[p]);
}

uint32_t ingame_translate_key(sys::state& s, uint32_t key) {
	if(s.ui_data.edit_target || !s.user_settings.wasd_for_map_movement)
		return key;
	switch(key) {
	case sys::vk::a: return sys::vk::left;
	case sys::vk::s: return sys::vk::down;
	case sys::vk::w: return sys::vk::up;
	case sys::vk::d: return sys::vk::right;
	default: return key;
	}
}

uint32_t keep_key(sys::state&, uint32_t key) {
	return key;
}

void show_main_menu(sys::state& s) {
	auto* root = s.ui_data.nation_picker_root.get();
	if(!root)
		return;
	if(auto* menu = window_of(s, window_id::frontend_main_menu)) {
		if(!menu->is_visible())
			menu->set_visible(s, true);
		root->move_child_to_front(menu);
		return;
	}
	// The in-game menu's definition, made as the nation-picking scene's variant.
	auto const definition = definition_or_report(s, row_of(window_id::main_menu).gui_name);
	root->add_child_to_front(make_window_from(s, window_id::frontend_main_menu, definition));
}

void nation_picker_on_key_down(sys::state& s, uint32_t key, uint8_t modifiers) {
	if(auto* root = s.ui_data.nation_picker_root.get();
		root && root->dispatch_key_down(s, sys::virtual_key(key), sys::key_modifiers(modifiers)) == message_result::consumed)
		return;
	if(key == sys::vk::escape)
		show_main_menu(s);
	if(key == sys::vk::tab && s.current_scene.toggle_chat)
		s.current_scene.toggle_chat(s);
	map::on_key_down(s.map_view, uint8_t(key));
}

void state_selector_on_key_down(sys::state& s, uint32_t key, uint8_t modifiers) {
	if(auto* root = s.ui_data.select_states_root.get();
		root && root->dispatch_key_down(s, sys::virtual_key(key), sys::key_modifiers(modifiers)) == message_result::consumed)
		return;
	map::on_key_down(s.map_view, uint8_t(key));
	if(key == sys::vk::escape)
		cancel_state_selection(s);
}

void use_control_group(sys::state& s, uint32_t group, uint8_t modifiers) {
	if(group == 0 || group >= sys::control_group_count)
		return;
	auto& armies = s.army_control_groups[group];
	auto& navies = s.navy_control_groups[group];
	if(modifiers == ctrl_bit) {
		toggle_in_group(armies, s.selected_armies);
		toggle_in_group(navies, s.selected_navies);
	} else {
		for(auto const a : armies)
			select_army(s, a);
		for(auto const v : navies)
			select_navy(s, v);
	}
	s.ui_refresh_requested.store(1);
}

void ingame_on_key_down(sys::state& s, uint32_t key, uint8_t modifiers) {
	auto& ui = s.ui_data;
	if(auto* root = ui.root.get();
		root && root->dispatch_key_down(s, sys::virtual_key(key), sys::key_modifiers(modifiers)) == message_result::consumed)
		return;
	if(key == sys::vk::escape) {
		if(auto* console = window_of(s, window_id::console); console && console->is_visible()) {
			console->set_visible(s, false);
		} else if(!s.selected_armies.empty() || !s.selected_navies.empty()) {
			s.selected_armies.clear();
			s.selected_navies.clear();
			s.ui_refresh_requested.store(1);
		} else if(auto* menu = window_of(s, window_id::main_menu)) {
			show_in_front(s, ui.root.get(), menu);
		} else {
			(void)open_window(s, window_id::main_menu);
		}
	} else if(key == sys::vk::backquote || key == sys::vk::backslash) {
		(void)open_window(s, window_id::console);
	} else if(key == sys::vk::home) {
		auto const player = s.local_player_nation;
		if(auto const capital = player ? s.container.nation.capital[player] : dcon::province_id{}) {
			s.map_view.zoom = std::max(s.map_view.zoom, 8.0f);
			map::center_map_on_province(s, capital);
		}
	} else if(key == sys::vk::tab) {
		if(s.current_scene.toggle_chat)
			s.current_scene.toggle_chat(s);
	} else if(key >= sys::vk::digit_1 && key <= sys::vk::digit_9) {
		use_control_group(s, key - sys::vk::digit_0, modifiers);
	} else if(key >= sys::vk::numpad_1 && key <= sys::vk::numpad_9) {
		use_control_group(s, key - sys::vk::numpad_0, modifiers);
	}
	key_to_map(s, key);
}

namespace {
void console_print_to(sys::state& s, element* console, element* root, std::string_view text) {
	if(!console)
		return;
	(void)send_up(console, s, std::string(text));
	if(!console->is_visible())
		show_in_front(s, root, console);
}
// Only a window its root has made: none is made here.
void toggle_chat_window(sys::state& s, window_id id) {
	if(window_of(s, id))
		(void)open_window_with(s, id, chat_opening{});
}
} // namespace

void nation_picker_console_print(sys::state& s, std::string_view text) {
	console_print_to(s, window_of(s, window_id::frontend_console), s.ui_data.nation_picker_root.get(), text);
}
void ingame_console_print(sys::state& s, std::string_view text) {
	console_print_to(s, window_of(s, window_id::console), s.ui_data.root.get(), text);
}
void ingame_toggle_chat(sys::state& s) {
	toggle_chat_window(s, window_id::ingame_lobby);
}
void nation_picker_toggle_chat(sys::state& s) {
	toggle_chat_window(s, window_id::frontend_chat);
}

void render_map(sys::state& s) {
	map::update_before_drawing(s);
	map::prepare_render(s);
}

namespace {
bool map_icons_hidden(sys::state& s) {
	auto const mode = map::mode(s.map_view.active_map_mode);
	return !s.ui_data.units_root || s.ui_data.ctrl_held || mode == map::mode::infrastructure || mode == map::mode::rgo_output
		|| mode == map::mode::naval;
}
xy_pair mouse_in_ui_units(sys::state const& s) {
	float const scale = ::window::interface_scale(s);
	return xy_pair{ int16_t(float(s.mouse_state.mouse_x) / scale), int16_t(float(s.mouse_state.mouse_y) / scale) };
}
} // namespace

void ingame_render_map_icons(sys::state& s) {
	auto& ui = s.ui_data;
	auto const zoom = s.map_view.zoom;
	if(!(zoom > 5.0f))
		return;
	if(ui.ctrl_held) {
		if(zoom >= 15.0f && ui.province_values_root)
			ui.province_values_root->dispatch_render(s, 0, 0);
		return;
	}
	auto const mode = map::mode(s.map_view.active_map_mode);
	if((mode == map::mode::infrastructure || mode == map::mode::rgo_output || mode == map::mode::naval) && ui.rgo_icons_root)
		ui.rgo_icons_root->dispatch_render(s, 0, 0);
	else if(ui.units_root)
		ui.units_root->dispatch_render(s, 0, 0);
}

hit_result ingame_probe_unit_icons(sys::state& s, hit_result const& click, hit_result const&) {
	if(click.under_mouse || map_icons_hidden(s))
		return click;
	auto const m = mouse_in_ui_units(s);
	return s.ui_data.units_root->hit_test(s, m.x, m.y, mouse_probe::click);
}

hit_result ingame_probe_unit_icon_tooltips(sys::state& s, hit_result const&, hit_result const& tip) {
	if(tip.under_mouse || map_icons_hidden(s))
		return tip;
	auto const m = mouse_in_ui_units(s);
	return s.ui_data.units_root->hit_test(s, m.x, m.y, mouse_probe::tooltip);
}

void ingame_per_frame_update(sys::state& s) {
	auto& c = s.container;
	auto const player = s.local_player_nation;
	auto const keep_army = [&](dcon::army_id a) { return a && c.army_is_valid(a) && c.army_control.controller[a] == player; };
	auto const keep_navy = [&](dcon::navy_id v) { return v && c.navy_is_valid(v) && c.navy_control.controller[v] == player; };
	purge_units(s.selected_armies, keep_army);
	purge_units(s.selected_navies, keep_navy);
	for(auto& g : s.army_control_groups)
		purge_units(g, keep_army);
	for(auto& g : s.navy_control_groups)
		purge_units(g, keep_navy);
	// The leader panel of a unit no longer selected closes, unless the military window is open.
	auto* const panel = window_of(s, window_id::leader_selection);
	auto* const military = window_of(s, window_id::military);
	if(panel && panel->is_visible() && !(military && military->is_visible())) {
		auto const a = query_up<dcon::army_id>(s, panel);
		auto const v = query_up<dcon::navy_id>(s, panel);
		bool const selected = (a && std::find(s.selected_armies.begin(), s.selected_armies.end(), a) != s.selected_armies.end())
			|| (v && std::find(s.selected_navies.begin(), s.selected_navies.end(), v) != s.selected_navies.end());
		if(!selected)
			panel->set_visible(s, false);
	}
}

namespace {

// A unit details window, made (hidden, at the front of the in-game root) the first time it is needed;
// the navy form from the army form's definition, as its row says.
element* unit_window(sys::state& s, window_id id) {
	auto* root = s.ui_data.root.get();
	if(!root)
		return window_of(s, id);
	return make_window(s, id, *root, true);
}

// Shows the unit in its window: a hidden window is shown (updated, then on_show), a shown one with
// another unit only updated, a shown one with the same unit left alone.
template<typename T>
void show_unit(sys::state& s, element* w, T unit) {
	if(!w)
		return;
	bool const visible = w->is_visible();
	bool const same = visible && query_up<T>(s, w) == unit;
	typed_payload payload(unit_to_show<T>{unit});
	(void)w->on_message(s, payload);
	if(!visible)
		w->set_visible(s, true);
	else if(!same)
		w->dispatch_update(s);
}

void hide(sys::state& s, element* e) {
	if(e)
		e->set_visible(s, false);
}

} // namespace

void ingame_on_selection_update(sys::state& s) {
	auto const armies = s.selected_armies.size();
	auto const navies = s.selected_navies.size();
	auto* const multi_unit = armies + navies >= 2 ? unit_window(s, window_id::multi_unit) : window_of(s, window_id::multi_unit);
	if(armies + navies >= 2) {
		if(multi_unit)
			multi_unit->set_visible(s, true);
		hide(s, window_of(s, window_id::army_status));
		hide(s, window_of(s, window_id::navy_status));
	} else if(armies == 1) {
		hide(s, multi_unit);
		show_unit(s, unit_window(s, window_id::army_status), s.selected_armies.front());
		hide(s, window_of(s, window_id::navy_status));
	} else if(navies == 1) {
		hide(s, multi_unit);
		hide(s, window_of(s, window_id::army_status));
		show_unit(s, unit_window(s, window_id::navy_status), s.selected_navies.front());
	} else {
		for(auto const id : { window_id::multi_unit, window_id::army_status, window_id::navy_status,
				 window_id::army_reorg, window_id::navy_reorg })
			hide(s, window_of(s, id));
	}
	bool unit_shown = false;
	for(auto const id : { window_id::multi_unit, window_id::army_status, window_id::navy_status }) {
		auto* w = window_of(s, id);
		unit_shown = unit_shown || (w && w->is_visible());
	}
	if(unit_shown) {
		hide(s, window_of(s, window_id::province));
		hide(s, window_of(s, window_id::land_combat));
		hide(s, window_of(s, window_id::naval_combat));
	}
}

namespace {

// Both battle windows close while a unit window shows; otherwise a window whose battle ended closes
// (the naval one also without a battle).
void hide_stale_battle_windows(sys::state& s) {
	bool unit_shown = false;
	for(auto const id : { window_id::army_status, window_id::navy_status, window_id::multi_unit }) {
		auto* w = window_of(s, id);
		unit_shown = unit_shown || (w && w->is_visible());
	}
	auto* land = window_of(s, window_id::land_combat);
	auto* naval = window_of(s, window_id::naval_combat);
	if(unit_shown) {
		hide(s, land);
		hide(s, naval);
		hide(s, window_of(s, window_id::province));
		return;
	}
	auto& c = s.container;
	if(land && land->is_visible()) {
		auto const b = query_up<dcon::land_battle_id>(s, land);
		if(b && !c.land_battle_is_valid(b))
			hide(s, land);
	}
	if(naval && naval->is_visible()) {
		auto const b = query_up<dcon::naval_battle_id>(s, naval);
		if(!b || !c.naval_battle_is_valid(b))
			hide(s, naval);
	}
}

} // namespace

// The event windows' closing of expired windows (gui/windows/events/).
void close_queued_event_windows(sys::state& state);

void ingame_on_game_update(sys::state& s) {
	auto& ui = s.ui_data;
	hide_stale_battle_windows(s);
	close_queued_event_windows(s);
	auto const mode = s.map_view.active_map_mode;
	if(mode != map::mode::terrain && mode != map::mode::region)
		map::set_map_mode(s, mode);
	if(ui.rgo_icons_root)
		ui.rgo_icons_root->dispatch_update(s);
	if(ui.units_root)
		ui.units_root->dispatch_update(s);
	if(ui.ctrl_held && s.map_view.zoom >= 15.0f && ui.province_values_root)
		ui.province_values_root->dispatch_update(s);
}

void nation_picker_highlight(sys::state& s, std::vector<uint32_t>& colors, dcon::province_id) {
	auto const player = s.local_player_nation;
	if(!player)
		return;
	auto& c = s.container;
	for(uint32_t i = 0; i < c.province_size(); ++i) {
		auto const p = dcon::province_id::from_index(int32_t(i));
		if(c.province_ownership.nation[p] == player && size_t(p.value) < colors.size())
			colors[size_t(p.value)] = highlight_value;
	}
}

void highlight_selected_province(sys::state&, std::vector<uint32_t>& colors, dcon::province_id selected) {
	if(selected && size_t(selected.value) < colors.size())
		colors[size_t(selected.value)] = highlight_value;
}

} // namespace ui
