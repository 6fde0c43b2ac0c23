// A window's table of named children: each row names a child of the window's GUI definition and the
// class it is made as; the GUI file keeps the layout. One lookup in make_child replaces a chain of
// name comparisons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

// Moves an element dx right and dy down (in 16 bits, as its place is kept).
inline void move_element(element& e, int32_t dx, int32_t dy) noexcept {
	e.base_data.position_x = int16_t(e.base_data.position_x + dx);
	e.base_data.position_y = int16_t(e.base_data.position_y + dy);
}
// An element of class T made and moved so, for a maker whose amounts are known only when it runs.
template<typename T>
std::unique_ptr<T> make_moved(sys::state& state, element_definition_id id, int32_t dx, int32_t dy) {
	auto made = make_element<T>(state, id);
	if(made)
		move_element(*made, dx, dy);
	return made;
}

// Rows' makers: a child of class T; a child of class T given settings once it is made.
template<typename Window, typename T>
owned_element child_of(Window&, sys::state& state, element_definition_id id) {
	return make_element<T>(state, id);
}
// The settings apply in the order named; each is a type with
// `static void apply(T& made, Window& window, sys::state& state)` (those below, or a window's own).
template<typename Window, typename T, typename... Settings>
owned_element child_with(Window& window, sys::state& state, element_definition_id id) {
	auto made = make_element<T>(state, id);
	if(made)
		(Settings::apply(*made, window, state), ...);
	return made;
}

// Settings: a member of the child given a fixed value (the member may be T's or a base class's).
template<auto Member, auto Value>
struct member_is {
	static void apply(auto& made, auto&, sys::state&) {
		made.*Member = Value;
	}
};
// The child kept in a member of the window, which may point to T or to a base class of T.
template<auto Member>
struct kept_in {
	static void apply(auto& made, auto& window, sys::state&) {
		window.*Member = &made;
	}
};
// The child told the window it is made for, in a member of its own.
template<auto Member>
struct knows_window {
	static void apply(auto& made, auto& window, sys::state&) {
		made.*Member = &window;
	}
};
// The child stands dx right and dy down of its definition's place.
template<int16_t Dx, int16_t Dy>
struct moved_by {
	static void apply(element& made, auto&, sys::state&) {
		move_element(made, Dx, Dy);
	}
};
// The child made hidden, to be shown by its window: only its flag, or through set_visible (its
// on_hide runs).
struct flagged_hidden {
	static void apply(element& made, auto&, sys::state&) {
		made.flags = uint8_t(made.flags | element::is_invisible_mask);
	}
};
struct set_hidden {
	static void apply(element& made, auto&, sys::state& state) {
		made.set_visible(state, false);
	}
};
// A button that does not show its definition's text.
struct blank_button_text {
	static void apply(auto& made, auto&, sys::state& state) {
		made.set_button_text(state, "");
	}
};

// A child of class T that the window keeps in a member.
template<typename Window, typename T, auto Member>
owned_element kept_child(Window& window, sys::state& state, element_definition_id id) {
	return child_with<Window, T, kept_in<Member>>(window, state, id);
}
// A child made by a maker of its own (a function of the state and the definition), for a class the
// window's file does not see.
template<typename Window, auto Make>
owned_element made_by(Window&, sys::state& state, element_definition_id id) {
	return Make(state, id);
}

} // namespace ui
