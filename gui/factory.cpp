// The default factory and the index of definitions by name.
#include "gui/factory.hpp"

#include "gui/container.hpp"
#include "gui/element_kinds.hpp"

namespace ui {

// Two lookups in turn: the name to its text key, then the key to the definition. A miss in either
// returns a default-constructed id, which callers must test for.
element_definition_id find_definition_by_name(sys::state const& state, std::string_view name) noexcept {
	auto const key = state.key_lookup.find(name);
	if(key == state.key_lookup.end())
		return element_definition_id{};
	auto const found = state.ui_data.defs_by_name.find(*key);
	if(found == state.ui_data.defs_by_name.end())
		return element_definition_id{};
	return found->second;
}

owned_element make_element_by_gui_type(sys::state& state, element_definition_id id) {
	auto const* definition = definition_of(state, id);
	if(!definition)
		return nullptr;
	// The script bits only matter for buttons. A kind without a case here gives nullptr, as does
	// an id with no definition, so callers must expect null.
	switch(get_kind(*definition)) {
	case element_kind::window:
		return make_element<window>(state, id);
	case element_kind::button:
		switch(script_button_bits(*definition)) {
		case button_is_province_script:
			return make_element<province_script_button>(state, id, id);
		case button_is_nation_script:
			return make_element<nation_script_button>(state, id, id);
		default:
			return make_element<button>(state, id);
		}
	case element_kind::text:
		return make_element<simple_text>(state, id);
	case element_kind::image:
		return make_element<image>(state, id);
	case element_kind::scrollbar:
		return make_element<scrollbar>(state, id);
	default:
		return nullptr;
	}
}

void fill_definitions_by_name(sys::state& state) {
	auto& index = state.ui_data.defs_by_name;
	auto const& gui = state.ui_definitions.gui;
	index.clear();
	index.max_load_factor(0.8f);
	// Walks from the last definition to the first, so among top-level definitions sharing a name
	// the lowest index wins: with one name at 3 and 7, 7 is stored, then overwritten by 3. The id
	// is built from the index plus one.
	for(size_t i = gui.size(); i-- > 0;) {
		auto const& d = gui[i];
		if(is_top_level(d) && d.name != 0)
			index.insert_or_assign(dcon::text_key(d.name), element_definition_id(uint16_t(i + 1)));
	}
}

} // namespace ui
