// The interface state's roots and the destruction of elements that other records may point to.
#include "gui/framework/interface_state.hpp"

#include <algorithm>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/container.hpp"

namespace ui {

window_records& window_records_of(sys::state& state) {
	auto& kept = state.ui_data.window_data;
	if(!kept)
		kept.reset(new window_records(), [](window_records* r) { delete r; });
	return *kept;
}

window_records const& window_records_of(sys::state const& state) noexcept {
	static window_records const none;
	auto const& kept = state.ui_data.window_data;
	return kept ? *kept : none;
}

void clear_pointers_into(ui::state& ui, element const* subtree) noexcept {
	if(!subtree)
		return;
	for(auto m : ui::state::element_pointers) {
		if(is_in_subtree(ui.*m, subtree))
			ui.*m = nullptr;
	}
	for(auto& w : ui.windows) {
		if(is_in_subtree(w, subtree))
			w = nullptr;
	}
	auto drop = [subtree](std::vector<element*>& v) {
		v.erase(std::remove_if(v.begin(), v.end(), [subtree](element* e) { return is_in_subtree(e, subtree); }), v.end());
	};
	drop(ui.event_windows_to_close);
	// The open event windows go with the in-game root: none of them holds the clock any more.
	if(subtree == ui.root.get()) {
		for(auto& open : ui.event_window_open_counts)
			open.store(0);
	}
}

bool is_in_subtree(element const* e, element const* subtree) noexcept {
	if(!subtree)
		return false;
	for(; e; e = e->parent) {
		if(e == subtree)
			return true;
	}
	return false;
}

void destroy_element(sys::state& state, owned_element e) noexcept {
	if(!e)
		return;
	clear_pointers_into(state.ui_data, e.get());
	e.reset();
}

void remove_and_destroy(sys::state& state, element& parent, element* child) noexcept {
	destroy_element(state, parent.remove_child(child));
}

} // namespace ui
