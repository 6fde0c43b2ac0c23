// The overlapping box's layout, shared by every item type.
#pragma once

#include "gui/framework/factory.hpp"

namespace ui {

template<typename Item, typename Sub>
void overlapping_box<Item, Sub>::update_subelements(sys::state& state) {
	if(get_kind(base_data) != element_kind::overlapping_box)
		return;
	while(subelements.size() < contents.size()) {
		auto made = make_element_by_name<Sub>(state, subelement_name(state));
		if(!made)
			break; // no definition of that name: no sub-elements
		if(subelement_width <= 0)
			subelement_width = made->base_data.size_x;
		subelements.push_back(made.get());
		add_child_to_front(std::move(made));
	}
	auto const layout = lay_out_overlapping(base_data.size_x, base_data.data.overlapping_box.spacing, subelement_width,
			uint64_t(contents.size()), base_data.data.overlapping_box.alignment);
	int32_t x = layout.first_x;
	for(size_t i = 0; i < subelements.size(); ++i) {
		auto& sub = *subelements[i];
		if(i < contents.size()) {
			update_subelement(state, sub, contents[i]);
			sub.base_data.position_x = int16_t(std::clamp(x, int32_t(INT16_MIN), int32_t(INT16_MAX)));
			x += layout.step;
			sub.set_visible(state, true);
		} else {
			sub.set_visible(state, false);
		}
	}
}

} // namespace ui
