// The four scenes' records, the switch between them, and the provinces they highlight.
#include "gui/frame/scenes.hpp"

#include <atomic>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/frame/scene_parts.hpp"
#include "gui/framework/container.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_view.hpp"

namespace ui {

namespace {

// The do-nothing forms carry the exact signatures of their slots, so a scene without a given
// behaviour still holds a callable pointer and callers of those slots need no null test.
void nothing(sys::state&) { }
void nothing_units(sys::state&, dcon::nation_id, dcon::province_id, uint8_t) { }
void nothing_xy(sys::state&, int32_t, int32_t, uint8_t) { }
void nothing_key(sys::state&, uint32_t, uint8_t) { }
// The two probes get the same pair of hits and differ in which they return: here the click's, in
// tip_hit the tooltip's. A scene that keeps them passes on the hit it was given unchanged.
hit_result click_hit(sys::state&, hit_result const& click, hit_result const&) {
	return click;
}
hit_result tip_hit(sys::state&, hit_result const&, hit_result const& tip) {
	return tip;
}
// The root getters look the pointer up on each call, because a root can be replaced while the
// scene's record stays the same. They don't hand over ownership, and they return null while the
// root isn't made.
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
	// Neither get_root nor the scene flags are set here, so a new scene has to set them itself
	// after calling this.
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

// Assigns only the scene_handlers part of current_scene; anything current_scene holds beyond that
// part keeps its value.
void install(sys::state& s, scene_handlers const& record) {
	scene_handlers const copy = record;
	static_cast<scene_handlers&>(s.current_scene) = std::move(copy);
}

void store_id(sys::state& s, scene_id id) {
	std::atomic_ref<scene_id>(s.current_scene.id).store(id);
}

} // namespace

// Built once, on the first call, and shared by later calls, so the reference stays valid. The
// record is const: switching scenes copies it and never changes it.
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
		r.selection_borders = selection_border::nation;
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
		r.selection_borders = selection_border::province;
		r.release_ends_press = true;
		// Slots not named here keep the base form: a plain map click does nothing through
		// on_map_click, and the highlight is the one selected province.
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
		r.selection_borders = selection_border::state;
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
		r.selection_borders = selection_border::province;
		r.release_ends_press = false;
		// Undoes the base record's WASD translation, so keys reach this scene as pressed.
		r.translate_key = &keep_key;
		r.render_map = &nothing;
		return r;
	}();
	return r;
}

scene_id current_scene_id(sys::state const& s) noexcept {
	return std::atomic_ref<scene_id const>(s.current_scene.id).load();
}

// Each handled case stores the id before installing the record, so that afterwards installed_id
// and id agree and sync_scene has nothing to do.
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
		// Tests installed_id, not id: when sync_scene calls this, id already says in_game while
		// the installed record is still the state selection's. The test must also come before
		// install, which overwrites installed_id.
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
		// Saved before set_map_mode below replaces the active mode. Entering from political saves
		// political; entering again skips this, since the active mode is then state_select, and
		// the return to in_game still restores political.
		if(!again)
			s.map_mode_before_selection = s.map_view.active_map_mode;
		map::set_map_mode(s, map::mode::state_select);
		deselect_province(s);
		break;
	}
	// An id without a case changes neither the stored id nor the installed record; values from 5
	// up only request a refresh.
	default:
		if(uint8_t(id) >= 5)
			s.ui_refresh_requested.store(1);
		break;
	}
}

// Brings the installed record in line with the stored id, which may have changed without a switch.
// With both equal it does nothing, so repeated calls are cheap.
void sync_scene(sys::state& s) {
	auto const id = current_scene_id(s);
	if(!s.current_scene.installed || s.current_scene.installed_id != id)
		switch_scene(s, id);
}

// Callers must handle null: it means either that no get_root is installed or that the scene's root
// isn't made yet.
element* scene_root(sys::state& s) {
	return s.current_scene.get_root ? s.current_scene.get_root(s) : nullptr;
}

// Ignores the selected province and marks every province the local player owns; without a player
// nation, colors stays untouched.
void nation_picker_highlight(sys::state& s, std::vector<uint32_t>& colors, dcon::province_id) {
	auto const player = s.local_player_nation;
	if(!player)
		return;
	auto& c = s.container;
	for(uint32_t i = 0; i < c.province_size(); ++i) {
		auto const p = dcon::province_id::from_index(int32_t(i));
		// The slot in colors is the id's value, not the loop index, as in
		// highlight_selected_province. Ids past the end are skipped.
		if(c.province_ownership.nation[p] == player && size_t(p.value) < colors.size())
			colors[size_t(p.value)] = highlight_value;
	}
}

// Writes at most one slot and clears none, so marks from an earlier selection remain unless the
// caller resets colors first.
void highlight_selected_province(sys::state&, std::vector<uint32_t>& colors, dcon::province_id selected) {
	if(selected && size_t(selected.value) < colors.size())
		colors[size_t(selected.value)] = highlight_value;
}

} // namespace ui
