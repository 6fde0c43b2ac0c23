// What the scene files share: dropping the selected province and showing an element in front of its
// root.
#pragma once

#include <cstdint>

#include "core/state.hpp"
#include "gui/framework/element.hpp"
#include "mapview/map_view.hpp"

namespace ui {

inline void deselect_province(sys::state& s) {
	auto& m = s.map_view;
	m.selection_changed = bool(m.selected_province);
	m.selected_province = dcon::province_id{};
}

inline void show_in_front(sys::state& s, element* root, element* e) {
	if(!e)
		return;
	if(root)
		root->move_child_to_front(e);
	e->set_visible(s, true);
}

} // namespace ui
