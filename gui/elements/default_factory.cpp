// The default factory: the element class of each GUI type that no window claims for itself.
#include "gui/elements/default_factory.hpp"

#include "gui/framework/factory.hpp"

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/container.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/elements/texts.hpp"

namespace ui {

// Turns a definition's kind into an element: windows, texts, images and scrollbars map to one
// class each, and buttons split further by their script bits. The framework reaches this function
// through the pointer that install_default_factory stores in the state, so a child made that way
// follows the switch here.
owned_element make_element_by_gui_type(sys::state& state, element_definition_id id) {
	auto const* definition = definition_of(state, id);
	if(!definition)
		return nullptr;
	switch(get_kind(*definition)) {
	case element_kind::window:
		return make_element<window>(state, id);
	case element_kind::button:
		// Neither script value leads to the plain button, so a definition without script bits
		// needs no case of its own.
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
	// Kinds without a case yield null, just like an unknown id.
	default:
		return nullptr;
	}
}

void install_default_factory(sys::state& state) noexcept {
	state.ui_data.default_element = &make_element_by_gui_type;
}

} // namespace ui
