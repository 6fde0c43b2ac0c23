// The mouse on the map: the pointer's probe, the presses and releases, the drag box and its
// selection, and the scenes' clicks on provinces.
#include "gui/frame/scenes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/vec2.hpp>

#include "commands/movement.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/sound.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/diplomacy_selection.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/scene_parts.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "mapview/map_view.hpp"
#include "mapview/projections.hpp"
#include "mapview/unit_arrows.hpp"
#include "network/notices.hpp"
#include "queries/province_kinds.hpp"

namespace ui {

namespace {

// Routes mouse input to either the interface or the map. A press is probed first: an element under
// the pointer takes it and is remembered, otherwise the map and the current scene get it. A
// release settles the remembered press, lets the map and the scene handle the click, and can end
// in finish_map_click, which tells a plain click from a drag box. The drag start and is_dragging
// in mouse_state link these steps; once the box's corners are sorted, the drag start is its top
// left corner, which the selection code reads.
int32_t window_width(sys::state const& s) {
	return s.window_size.x_size;
}
int32_t window_height(sys::state const& s) {
	return s.window_size.y_size;
}

void play_effect(sys::state& s, sound::sound_file& (*pick)(sound::sound_set&)) {
	if(auto* set = sound::get_sound_set(s))
		sound::play_effect_sound(s, pick(*set), sound::effect_volume(s));
}

} // namespace

// ---- mouse

void probe_pointer(sys::state& s, int32_t x, int32_t y) {
	auto& ui = s.ui_data;
	s.mouse_state.mouse_x = x;
	s.mouse_state.mouse_y = y;
	// The position is stored first because scene probes, such as the one for unit icons, read it
	// from mouse_state.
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
	// A reference, so it shows the new scene once a handler changes it; release_ends_press is
	// therefore copied before on_map_click runs.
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
		// Here the press stays remembered after the release. The last argument tells the pressed
		// element whether the pointer is still over it.
		if(!scene.release_ends_press) {
			if(u == d)
				u->dispatch_lbutton_up(s, rel.x, rel.y, mods, true);
			else
				d->dispatch_lbutton_up(s, rel.x, rel.y, mods, false);
		} else if(u == d) {
			// Cleared before the dispatch, so a value the handler stores here survives.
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
	// The map handles the release before the scene does, because scene handlers such as
	// nation_picker_on_map_click read the selected province.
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
	// The tolerance is 0.25% of the window's width, rounded up: 1920 pixels give 4.8, so 5, and a
	// move counts from 6 pixels on either axis.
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
	// A box that never grew is a plain click: the map's province becomes the selection and the
	// selected units are dropped.
	if(!moved) {
		set_selected_province(s, s.map_view.selected_province);
		s.selected_armies.clear();
		s.selected_navies.clear();
		s.ui_refresh_requested.store(1);
		return;
	}
	// The corners are sorted because a box can be drawn in any direction: from (300, 200) to (100,
	// 250) gives left 100, top 200, right 300, bottom 250. Left and top travel to the handler
	// through the drag start, right and bottom as arguments.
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

// Tests the province's mid point on screen, not the outline of its icon; points on the box's edge
// count as inside. The drag start must already be the top left corner, as finish_map_click leaves
// it.
bool unit_icon_in_drag_box(sys::state& s, int32_t right, int32_t bottom, dcon::province_id p) {
	auto const& d = s.world_map;
	if(!p || d.size_x == 0 || d.size_y == 0)
		return false;
	auto const mid = s.container.province.mid_point[p];
	// The vertical axis is flipped: y 250 on a map 1000 high becomes 0.75.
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
	bool const reset = !sys::has(sys::key_modifiers(modifiers), sys::key_modifiers::shift);
	bool army_order = false;
	bool navy_order = false;
	for(auto const a : s.selected_armies) {
		// Each unit is judged alone, so a mixed selection can move in part. An empty result means
		// no order for that unit.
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
	// One sound per click, with armies ahead of navies; the error sound means that no unit got an
	// order.
	if(army_order)
		play_effect(s, [](sound::sound_set& set) -> sound::sound_file& { return set.infantry_move_sound; });
	else if(navy_order)
		play_effect(s, [](sound::sound_set& set) -> sound::sound_file& { return set.sail_move_sound; });
	else
		play_effect(s, [](sound::sound_set& set) -> sound::sound_file& { return set.error_blip_sound; });
}

void ingame_open_owner_diplomacy(sys::state& s, dcon::nation_id n, dcon::province_id p, uint8_t) {
	// A null province is never used as an index. An unowned one falls back to n, and without n the
	// window opens with no nation passed to it.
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
	// Shift adds to the selection; without it the box starts afresh.
	if(!sys::has(sys::key_modifiers(modifiers), sys::key_modifiers::shift)) {
		s.selected_armies.clear();
		s.selected_navies.clear();
	}
	// With control held the box takes navies only.
	if(!sys::has(sys::key_modifiers(modifiers), sys::key_modifiers::control)) {
		for(uint32_t i = 0; i < c.army_size(); ++i) {
			auto const a = dcon::army_id::from_index(int32_t(i));
			// The id range can have gaps, so validity is tested before any property. Armies aboard
			// a navy or in retreat are left out.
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
			// A docked navy is tested at its port, not at the province's mid point, with the same
			// conversion as in unit_icon_in_drag_box.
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
	// Armies and navies are not kept together: a box over two armies and a navy keeps the two
	// armies. Armies retained through shift count as well.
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
		// The old nation is cleared before the new one is set, so picking the same nation again
		// leaves it player-controlled.
		if(auto const old = s.local_player_nation)
			s.container.nation.is_player_controlled.set(old, false);
		s.container.nation.is_player_controlled.set(n, true);
		s.local_player_nation = n;
		if(auto* root = s.ui_data.nation_picker_root.get())
			root->dispatch_update(s);
	} else if(command::can_notify_player_picks_nation(s, s.local_player_nation, n)) {
		// In a network game the choice is only posted as a command; the local nation is not
		// changed here.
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

} // namespace ui
