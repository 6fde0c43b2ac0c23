// The line a button's tooltip ends with when its definition names a shortcut key, and the fixed
// English names of the virtual keys.
#pragma once

#include <string_view>

#include "gui/framework/element.hpp"
#include "text/layout.hpp"

namespace ui {

// The display name of a virtual-key code; empty for codes without one (and above 222).
std::string_view shortcut_key_name(uint32_t code) noexcept;

// Whether the element is a button whose definition names a shortcut key.
bool has_shortcut(element const& e) noexcept;
// For a button definition with a shortcut: the "shortcut_tooltip" text with x = the key's name, as
// a line of its own; nothing for any other element.
void add_shortcut_tooltip(sys::state& state, element const& e, text::layout_base& writer, text::layout_box& box);

} // namespace ui
