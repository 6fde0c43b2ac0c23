// Making elements from GUI definitions: the default factory, which picks a class by the definition's
// type alone, and the one construction pattern every element class is made through, by definition
// id or by element name.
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

// The record of a definition id; null for none or an id past the definitions.
inline element_definition const* definition_of(sys::state const& state, element_definition_id id) noexcept {
	if(!id || size_t(id.index()) >= state.ui_definitions.gui.size())
		return nullptr;
	return &state.ui_definitions.gui[size_t(id.index())];
}

// Constructs T (with the arguments, before anything else runs), copies the definition, sizes it from
// its sprite and runs its on_create. Null, with nothing constructed, for an id without a definition.
template<typename T, typename... Args>
std::unique_ptr<T> make_element(sys::state& state, element_definition_id id, Args&&... args) {
	auto const* definition = definition_of(state, id);
	if(!definition)
		return nullptr;
	auto made = std::make_unique<T>(std::forward<Args>(args)...);
	made->base_data = *definition;
	element::set_size_from_sprite(state, made->base_data);
	made->on_create(state);
	return made;
}

// The same with the definition found by its element name; null, with nothing constructed, when no
// definition has that name.
template<typename T, typename... Args>
std::unique_ptr<T> make_element_by_name(sys::state& state, std::string_view name, Args&&... args) {
	auto const id = find_definition_by_name(state, name);
	if(!id)
		return nullptr;
	return make_element<T>(state, id, std::forward<Args>(args)...);
}

// The default factory: a generic window, a button (plain or script), a text, an image or a
// scrollbar by the definition's type; null for the other types and for an id without a definition.
owned_element make_element_by_gui_type(sys::state& state, element_definition_id id);

// Writes "missing GUI definition <name>" to standard error the first time the state's interface
// asks for the name.
void report_missing_definition(sys::state const& state, std::string_view name);

// The definition made by name, reporting the name once when the GUI files lack it.
element_definition_id definition_or_report(sys::state const& state, std::string_view name);

// Fills the index of definitions by name from the top-level records; the first of a name wins.
void fill_definitions_by_name(sys::state& state);

} // namespace ui
