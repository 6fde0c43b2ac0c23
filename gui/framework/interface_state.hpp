// Making the interface state's roots and destroying elements without leaving a pointer to them.
#pragma once

#include <memory>

#include "core/interface/ui_state.hpp"
#include "core/owned.hpp"
#include "gui/framework/element.hpp"

namespace ui {

// Clears every pointer of the interface record into the element's subtree (nothing for null).
void clear_pointers_into(ui::state& ui, element const* subtree) noexcept;

// Puts a newly made root in its slot: every pointer into the root it replaces is cleared first.
template<typename T>
void replace_root(ui::state& ui, sys::owned<T>& slot, std::unique_ptr<T> made) noexcept {
	clear_pointers_into(ui, slot.get());
	slot.reset(made.release(), [](T* e) { delete e; });
}

// True when `e` is `subtree` or lies inside it.
bool is_in_subtree(element const* e, element const* subtree) noexcept;

// Clears every pointer of the interface state into the element's subtree, then destroys it. Every
// element that was attached is destroyed this way, so nothing is left pointing at it.
void destroy_element(sys::state& state, owned_element e) noexcept;

// Takes the child out of its container and destroys it as destroy_element does; nothing when it is
// not a child of that container.
void remove_and_destroy(sys::state& state, element& parent, element* child) noexcept;

} // namespace ui
