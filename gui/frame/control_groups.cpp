// The control groups: a digit key selects a group's units, with control it adds or takes the
// selected ones.
#include "gui/frame/scenes.hpp"

#include <algorithm>
#include <vector>

#include "core/state.hpp"
#include "gui/frame/scene_parts.hpp"
#include "gui/frame/selection.hpp"

namespace ui {

namespace {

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

void use_control_group(sys::state& s, uint32_t group, uint8_t modifiers) {
	if(group == 0 || group >= sys::control_group_count)
		return;
	auto& armies = s.army_control_groups[group];
	auto& navies = s.navy_control_groups[group];
	if(sys::key_modifiers(modifiers) == sys::key_modifiers::control) {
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

} // namespace ui
