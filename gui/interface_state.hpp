// Making the interface state's roots and destroying elements without leaving a pointer to them.
#pragma once

#include "gui/element.hpp"

namespace ui {

// Makes the four root containers (units, resource icons, province values, the in-game root: plain,
// visible, with a zeroed definition) and then the tooltip window, hidden. Replaces any made before.
void make_interface_roots(sys::state& state);

// True when `e` is `subtree` or lies inside it.
bool is_in_subtree(element const* e, element const* subtree) noexcept;

// Clears every pointer of the interface state into the element's subtree, then destroys it. Every
// element that was attached is destroyed this way, so nothing is left pointing at it.
void destroy_element(sys::state& state, owned_element e) noexcept;

// Takes the child out of its container and destroys it as destroy_element does; nothing when it is
// not a child of that container.
void remove_and_destroy(sys::state& state, element& parent, element* child) noexcept;

} // namespace ui
