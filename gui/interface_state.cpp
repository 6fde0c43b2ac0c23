// The interface state's roots and the destruction of elements that other records may point to.
#include "gui/interface_state.hpp"

#include <algorithm>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/container.hpp"
#include "gui/element_kinds.hpp"

namespace ui {

namespace {

template<typename T>
void delete_element(T* e) {
	delete e;
}

// The slot receives the deleting function along with the pointer, and `release` ends the
// unique_ptr's hold, so the element has one owner.
template<typename T>
void set_owned(sys::owned<T>& slot, std::unique_ptr<T> made) {
	slot.reset(made.release(), &delete_element<T>);
}

// Must run while the subtree still exists, since the test follows parent links. Single pointers
// become null, while entries of the two vectors are erased, so the vectors shrink.
void clear_pointers_into(ui::state& ui, element const* subtree) noexcept {
	for(auto m : ui::state::element_pointers) {
		if(is_in_subtree(ui.*m, subtree))
			ui.*m = nullptr;
	}
	auto drop = [subtree](std::vector<element*>& v) {
		v.erase(std::remove_if(v.begin(), v.end(), [subtree](element* e) { return is_in_subtree(e, subtree); }), v.end());
	};
	drop(ui.spare_popups);
	drop(ui.naval_popup_pool);
}

} // namespace

void make_interface_roots(sys::state& state) {
	auto& ui = state.ui_data;
	auto clear_for = [&](element* e) {
		if(e)
			clear_pointers_into(ui, e);
	};
	// Pointers into every old root are cleared before the first slot is replaced, because a
	// pointer can be traced to its root only while the elements between them are alive.
	clear_for(ui.tooltip_window.get());
	clear_for(ui.units_root.get());
	clear_for(ui.rgo_icons_root.get());
	clear_for(ui.province_values_root.get());
	clear_for(ui.root.get());
	set_owned(ui.units_root, std::make_unique<container>());
	set_owned(ui.rgo_icons_root, std::make_unique<container>());
	set_owned(ui.province_values_root, std::make_unique<container>());
	set_owned(ui.root, std::make_unique<container>());
	auto tooltip = std::make_unique<tooltip_window>();
	tooltip->flags = uint8_t(tooltip->flags | element::is_invisible_mask);
	set_owned(ui.tooltip_window, std::move(tooltip));
}

bool is_in_subtree(element const* e, element const* subtree) noexcept {
	if(!subtree)
		return false;
	// The comparison comes before the step up, so `e` equal to `subtree` counts, and a subtree
	// already detached from its parent is still recognised. A null `e` answers false.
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
