// The map selection of armies, navies and the province, and the state selection.
#include "gui/frame/selection.hpp"

#include <algorithm>
#include <utility>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/sound.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/element.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/templates/listbox.hpp"
#include "mapview/map_view.hpp"

namespace ui {

namespace {

template<typename Unit>
void play_selection_sound(sys::state& s, bool army) {
	if(auto* set = sound::get_sound_set(s))
		sound::play_effect_sound(s, army ? set->infantry_selected_sound : set->sail_selected_sound, sound::effect_volume(s));
}

template<typename Id>
bool remove_from_back(std::vector<Id>& v, Id x) {
	for(size_t i = v.size(); i-- > 0;) {
		if(v[i] == x) {
			v[i] = v.back();
			v.pop_back();
			return true;
		}
	}
	return false;
}

} // namespace

void select_army(sys::state& s, dcon::army_id a) {
	if(std::find(s.selected_armies.begin(), s.selected_armies.end(), a) != s.selected_armies.end())
		return;
	s.selected_armies.push_back(a);
	s.ui_refresh_requested.store(1);
	play_selection_sound<dcon::army_id>(s, true);
}
void select_navy(sys::state& s, dcon::navy_id v) {
	if(std::find(s.selected_navies.begin(), s.selected_navies.end(), v) != s.selected_navies.end())
		return;
	s.selected_navies.push_back(v);
	s.ui_refresh_requested.store(1);
	play_selection_sound<dcon::navy_id>(s, false);
}
void deselect_army(sys::state& s, dcon::army_id a) {
	if(remove_from_back(s.selected_armies, a))
		s.ui_refresh_requested.store(1);
}
void deselect_navy(sys::state& s, dcon::navy_id v) {
	if(remove_from_back(s.selected_navies, v))
		s.ui_refresh_requested.store(1);
}

void set_selected_province(sys::state& s, dcon::province_id p) {
	auto* w = window_of(s, window_id::province);
	if(!w)
		return;
	if(!p) {
		w->set_visible(s, false);
		return;
	}
	// The window keeps the province it shows: given as its new content.
	typed_payload content(new_row_content<dcon::province_id>{p});
	(void)w->on_message(s, content);
	if(w->is_visible())
		w->dispatch_update(s);
	else
		w->set_visible(s, true);
	s.selected_armies.clear();
	s.selected_navies.clear();
	for(auto const id : { window_id::naval_combat, window_id::land_combat, window_id::army_status, window_id::navy_status,
			 window_id::multi_unit, window_id::army_reorg, window_id::navy_reorg })
		if(auto* hidden = window_of(s, id))
			hidden->set_visible(s, false);
}

// ---- state selection

namespace {

bool in_state_selection(sys::state const& s) noexcept {
	return s.current_scene.installed && s.current_scene.installed_id == scene_id::state_selection;
}

void update_game_root(sys::state& s) {
	if(auto* root = s.ui_data.root.get())
		root->dispatch_update(s);
}

} // namespace

void start_state_selection(sys::state& s, std::vector<dcon::state_definition_id> states,
		std::function<void(sys::state&, dcon::state_definition_id)> on_select,
		std::function<void(sys::state&)> on_cancel) {
	auto& ui = s.ui_data;
	if(s.state_selection_pending) {
		// The request it replaces is told first, while nothing of the new one is stored yet.
		auto previous = std::move(ui.state_selection_on_cancel);
		ui.state_selection_on_cancel = nullptr;
		ui.state_selection_on_select = nullptr;
		s.state_selection_pending = 0;
		s.state_selection_states.clear();
		if(previous)
			previous(s);
	}
	s.state_selection_states = std::move(states);
	ui.state_selection_on_select = std::move(on_select);
	ui.state_selection_on_cancel = std::move(on_cancel);
	s.state_selection_pending = 1;
	// Also when the scene is already up: the map shows the new states.
	switch_scene(s, scene_id::state_selection);
	if(auto* root = ui.select_states_root.get())
		root->dispatch_update(s);
}

bool state_selected(sys::state& s, dcon::state_definition_id d) {
	if(!in_state_selection(s))
		return false;
	auto const& listed = s.state_selection_states;
	if(!s.state_selection_pending || !d || std::find(listed.begin(), listed.end(), d) == listed.end()) {
		// A report of no listed state changes nothing but the map's own step (its uploads wait for
		// the frame's drawing, after the hold).
		map::update_before_drawing(s);
		return false;
	}
	// Taken out before the scene changes: leaving the selection drops the request, and the pick may
	// start another selection of its own.
	auto pick = std::move(s.ui_data.state_selection_on_select);
	switch_scene(s, scene_id::in_game);
	if(pick)
		pick(s, d);
	update_game_root(s);
	map::update_before_drawing(s);
	return true;
}

void cancel_state_selection(sys::state& s) {
	// Another scene (the game ended meanwhile) is not left for the game.
	if(!in_state_selection(s))
		return;
	auto cancel = s.state_selection_pending ? std::move(s.ui_data.state_selection_on_cancel)
											: std::function<void(sys::state&)>{};
	switch_scene(s, scene_id::in_game);
	if(cancel)
		cancel(s);
	update_game_root(s);
}

} // namespace ui
