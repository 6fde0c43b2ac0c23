// A window's table of named children: each row names a child of the window's GUI definition and the
// class it is made as; the GUI file keeps the layout. One lookup in make_child replaces a chain of
// name comparisons.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "gui/framework/factory.hpp"

namespace ui {

template<typename Window>
struct child_row {
	std::string_view name; // lower case, as make_child receives it
	owned_element (*make)(Window& window, sys::state& state, element_definition_id id);
};

// True when no two rows name the same child: make_child_from makes the first row of a name, so a
// later one would never be made. Every table is checked by a static_assert where it is defined.
template<typename Window, size_t N>
constexpr bool child_names_unique(child_row<Window> const (&rows)[N]) noexcept {
	for(size_t i = 0; i < N; ++i)
		for(size_t j = i + 1; j < N; ++j)
			if(rows[i].name == rows[j].name)
				return false;
	return true;
}

// The child of that name made by its row; null (the default factory decides) when no row names it.
template<typename Window>
owned_element make_child_from(std::span<child_row<Window> const> rows, Window& window, sys::state& state,
		std::string_view name, element_definition_id id) {
	for(auto const& row : rows) {
		if(row.name == name)
			return row.make(window, state, id);
	}
	return nullptr;
}

// Rows' makers: a child of class T; a child of class T that the window keeps in a member.
template<typename Window, typename T>
owned_element child_of(Window&, sys::state& state, element_definition_id id) {
	return make_element<T>(state, id);
}
// The member may point to T or to a base class of T.
template<typename Window, typename T, auto Member>
owned_element kept_child(Window& window, sys::state& state, element_definition_id id) {
	auto made = make_element<T>(state, id);
	window.*Member = made.get();
	return made;
}
// A child made by a maker of its own (a function of the state and the definition), for a class the
// window's file does not see.
template<typename Window, auto Make>
owned_element made_by(Window&, sys::state& state, element_definition_id id) {
	return Make(state, id);
}

} // namespace ui
