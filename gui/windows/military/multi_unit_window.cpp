// The multi-unit selection window: the number of selected units, a list of them, and merge,
// disband all and close for the whole selection.
#include "gui/windows/military/multi_unit_window.hpp"

#include <vector>

#include "commands/units.hpp"
#include "core/state.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "text/lines.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

class multi_unit_header_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		// Armies and navies are counted together: two armies and one navy show 3.
		auto const n = int64_t(state.selected_armies.size() + state.selected_navies.size());
		auto const key = state.find_key("multiunit_header");
		// Without a text for the key the raw key is shown and the number is left out.
		if(!key) {
			set_text(state, "multiunit_header");
			return;
		}
		text::substitution_map map;
		map.add(text::variable::x, text::substitution{n});
		set_text(state, text::resolve_string(state, key, map));
	}
};

// Merges the rest of the selection into its first army and its first navy.
bool can_merge_all(sys::state& state, element&) {
	// One possible merge is enough to enable the button, even when other pairs cannot merge.
	auto const player = state.local_player_nation;
	auto const& armies = state.selected_armies;
	auto const& navies = state.selected_navies;
	bool any = false;
	// Starts at 1 because unit 0 is the target of the merges. With three armies the pairs 0-1 and
	// 0-2 are tried, stopping at the first that is allowed; with none or one the loop does not run
	// and armies[0] is not touched.
	for(size_t i = 1; i < armies.size() && !any; ++i)
		any = command::can_merge_armies(state, player, command::merge_armies_data{armies[0], armies[i]});
	for(size_t i = 1; i < navies.size() && !any; ++i)
		any = command::can_merge_navies(state, player, command::merge_navies_data{navies[0], navies[i]});
	return any;
}
void merge_all_tooltip(sys::state& state, element& self, text::multi_column_layout& contents) {
	// Uses the button's own check, so the tooltip line and the disabled state agree.
	text::add_condition_line(state, contents, "merge_needs_mergeable_units", can_merge_all(state, self));
}
void merge_all(sys::state& state, element&) {
	// Posted from a copy: executing a merge edits the selection.
	auto const armies = state.selected_armies;
	// Navies are copied for the same reason as the armies.
	auto const navies = state.selected_navies;
	auto const player = state.local_player_nation;
	// Orders are posted for every pair, including those can_merge_all did not get to, so a pair
	// that cannot merge depends on the command's own handling.
	for(size_t i = 1; i < armies.size(); ++i)
		command::post::merge_armies(state, player, armies[0], armies[i]);
	for(size_t i = 1; i < navies.size(); ++i)
		command::post::merge_navies(state, player, navies[0], navies[i]);
}

void deselect_all(sys::state& state, element&) {
	state.selected_armies.clear();
	state.selected_navies.clear();
	// The lists are cleared directly here, so the refresh that lets the interface follow the new
	// selection is requested by hand.
	state.ui_refresh_requested.store(1);
}

// Disbands every selected unit the player may disband; its key as the tooltip.
bool can_disband_any(sys::state& state, element&);
void disband_all_tooltip(sys::state& state, element& self, text::multi_column_layout& contents) {
	text::add_key_name_line(state, contents, "disband_all");
	// The condition line appears only when nothing can be disbanded, which is also when the button
	// is disabled.
	if(!can_disband_any(state, self))
		text::add_condition_line(state, contents, "bramo_disband_any", false);
}
bool can_disband_any(sys::state& state, element&) {
	auto const player = state.local_player_nation;
	// Once one unit qualifies, the remaining ones are passed over without asking their command.
	bool any = false;
	for(auto a : state.selected_armies)
		any = any || command::can_delete_army(state, player, command::army_data{a, {}});
	for(auto v : state.selected_navies)
		any = any || command::can_delete_navy(state, player, command::navy_data{v, {}});
	return any;
}
void disband_all(sys::state& state, element&) {
	// The lists are copied so that the loops do not walk the live selection while their orders are
	// posted.
	auto const armies = state.selected_armies;
	auto const navies = state.selected_navies;
	auto const player = state.local_player_nation;
	for(auto a : armies)
		command::post::delete_army(state, player, a);
	for(auto v : navies)
		command::post::delete_navy(state, player, v);
}

} // namespace

void multi_unit_listbox::on_update(sys::state& state) {
	// Rebuilt from the selection on each update, armies first and then navies, each in the order
	// of its list. The kind is stored with the id because an army and a navy can share the same
	// number.
	items.clear();
	for(auto a : state.selected_armies)
		items.push_back(selected_unit{a.value, selected_unit::army_kind});
	for(auto v : state.selected_navies)
		items.push_back(selected_unit{v.value, selected_unit::navy_kind});
	update_rows(state);
}

void multi_unit_window::on_create(sys::state& state) {
	window::on_create(state);
	// The list is not among the window's table of children: it is built from its own definition
	// and added by hand. If it cannot be made, the window works without a list.
	if(auto list = make_element<multi_unit_listbox>(state, definition_or_report(state, "unit_listbox")))
		add_child_to_front(std::move(list));
}

namespace {

using window_row = child_row<multi_unit_window>;
// Two children of the definition are given invisible elements, so they take up their names but
// show nothing.
constexpr window_row window_children[] = {
	{"desc", &child_of<multi_unit_window, multi_unit_header_text>},
	{"mergebutton", &action_child<multi_unit_window, merge_all, can_merge_all, merge_all_tooltip>},
	{"reorganizebutton", &child_of<multi_unit_window, invisible_element>},
	{"multiunit_slider", &child_of<multi_unit_window, invisible_element>},
	{"close_multiunit", &action_child<multi_unit_window, deselect_all>},
	{"disband_multiunit",
		&action_child<multi_unit_window, disband_all, can_disband_any, disband_all_tooltip, tooltip_behavior::built_on_arrival>},
};
// A repeated name in the table stops the build.
static_assert(child_names_unique(window_children));

} // namespace

owned_element multi_unit_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<multi_unit_window>(window_children, *this, state, name, id);
}

owned_element make_multi_unit_window(sys::state& state, element_definition_id definition) {
	auto made = make_element<multi_unit_window>(state, definition);
	// The window starts hidden. The test is needed because making it can give null.
	if(made)
		made->flags |= element::is_invisible_mask;
	return made;
}

} // namespace ui
