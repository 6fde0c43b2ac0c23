// Making elements from GUI definitions: the one construction pattern every element class is made
// through, by definition id or by element name. The default factory, which picks a class by the
// definition's type alone, is the elements' (gui/elements/default_factory.hpp), handed over through
// the interface state.
#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/element.hpp"

namespace ui {

// The definition of a top-level element of that name; none when the GUI files define none.
element_definition_id find_definition_by_name(sys::state const& state, std::string_view name) noexcept;

// The definition made by name, reporting the name once when the GUI files lack it.
element_definition_id definition_or_report(sys::state const& state, std::string_view name);

// The record of a definition id; null for none or an id past the definitions.
inline element_definition const* definition_of(sys::state const& state, element_definition_id id) noexcept {
	if(!id || size_t(id.index()) >= state.ui_definitions.gui.size())
		return nullptr;
	return &state.ui_definitions.gui[size_t(id.index())];
}

// What follows an element's construction: the definition is copied and sized from its sprite, then
// on_create runs. An icon or button whose sprite is missing (no sprite file defines the name its
// definition gives, or the texture cannot be read) is marked, its sprite's name is reported once, and
// without a size in its definition it takes 16 x 16 unless its on_create sized it (a button sizes
// itself by its text); that size stands in until its window or list gives a better one (below). A
// shown clickable button left without a size, or given a size of 0 in its file, is named once.
void create_from_definition(sys::state& state, element& e, element_definition_id id, element_definition const& definition);

// Once a window's children are made: each button whose size stands in takes the box spanned by a
// 16 x 16 box at its position and the siblings drawn over it that overlap that span, joined as long
// as one more overlaps (a tab's icon and label drawn over a tab button that took its size from its
// sprite), and with the tab's name: the text that follows them in the file on their row, from
// right of that span up to the next button on the row (the box stops there), or a few pixels on its
// left, with the texts drawn over it (a shadow). A button that no sibling overlaps keeps its size.
void widen_stand_in_sizes(sys::state& state, element& parent);
// Once a list has made a row: each button of the row whose size stands in reaches from its position
// to the row's far edges (a row button that took the row's width from its sprite).
void fit_stand_in_sizes_to_row(sys::state& state, element& row);

// Constructs T (with the arguments, before anything else runs) and makes it from the definition as
// above. Null, with nothing constructed, for an id without a definition.
template<typename T, typename... Args>
std::unique_ptr<T> make_element(sys::state& state, element_definition_id id, Args&&... args) {
	auto const* definition = definition_of(state, id);
	if(!definition)
		return nullptr;
	auto made = std::make_unique<T>(std::forward<Args>(args)...);
	create_from_definition(state, *made, id, *definition);
	return made;
}

// The same with the definition found by its element name; null, with nothing constructed, when no
// definition has that name (the name is then reported once, as definition_or_report does).
template<typename T, typename... Args>
std::unique_ptr<T> make_element_by_name(sys::state& state, std::string_view name, Args&&... args) {
	auto const id = definition_or_report(state, name);
	if(!id)
		return nullptr;
	return make_element<T>(state, id, std::forward<Args>(args)...);
}

// Writes "missing GUI definition <name>" to standard error the first time the state's interface
// asks for the name.
void report_missing_definition(sys::state const& state, std::string_view name);

// The name of the sprite that the definition gives and no sprite file defines; empty for none.
std::string_view missing_sprite_name(sys::state const& state, element_definition_id id) noexcept;
// Writes "missing sprite <name>" to standard error the first time an element is made without it.
void report_missing_sprite(sys::state const& state, std::string_view name);


// Fills the index of definitions by name from the top-level records; the first of a name wins.
void fill_definitions_by_name(sys::state& state);

} // namespace ui
