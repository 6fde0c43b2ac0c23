// The default factory: the element class of each GUI type that no window claims for itself, and its
// handing to the framework, which makes a window's other children through it.
#pragma once

#include "core/interface/gfx_ids.hpp"
#include "gui/framework/element.hpp"

namespace sys {
struct state;
}

namespace ui {

// A generic window, a button (plain or script), a text, an image or a scrollbar by the definition's
// type; null for the other types and for an id without a definition.
owned_element make_element_by_gui_type(sys::state& state, element_definition_id id);

// Hands the default factory to the state's interface: from then on a window makes each child it does
// not make itself through it. Called where the interface is set up, before any window is made.
void install_default_factory(sys::state& state) noexcept;

} // namespace ui
