// The unit windows: the selection's checks each frame, the unit details and multi-unit windows on a
// selection change, and the battle windows and map icons at each game update.
#include "gui/frame/scenes.hpp"

#include <algorithm>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_view.hpp"

namespace ui {

namespace {

template<typename Id>
void purge_units(std::vector<Id>& v, auto&& keep) {
	for(size_t i = v.size(); i-- > 0;) {
		if(!keep(v[i])) {
			v[i] = v.back();
			v.pop_back();
		}
	}
}

} // namespace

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

void ingame_on_game_update(sys::state& s) {
	auto& ui = s.ui_data;
	hide_stale_battle_windows(s);
	{
		typed_payload due(expired_event_windows_due{});
		(void)offer_to_window(s, window_id::event_windows, due);
	}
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

} // namespace ui
