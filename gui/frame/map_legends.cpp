// The map modes' legend windows: plain windows from their definitions, children by the default factory.
#include "gui/frame/map_legends.hpp"

#include <array>
#include <string_view>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"

namespace ui {

namespace {

struct legend {
	element* ui::state::*pointer;
	std::string_view definition;
	bool (*shows)(uint8_t mode);
};

bool gradient_mode(uint8_t m) {
	switch(m) {
	case 3: case 8: case 12: case 15: case 18: case 20: case 21: case 26: case 27: case 28: case 29:
	case 30: case 33: case 35: case 36: case 37: case 38: case 39: case 40: case 44:
		return true;
	default:
		return false;
	}
}

constexpr std::array<legend, 8> legends = {{
	{&ui::state::map_gradient_legend, "bramo_map_legend_gradient_window", gradient_mode},
	{&ui::state::map_civ_level_legend, "bramo_map_legend_civ_level", [](uint8_t m) { return m == 19; }},
	{&ui::state::map_colonial_legend, "bramo_map_legend_colonial", [](uint8_t m) { return m == 7; }},
	{&ui::state::map_diplomatic_legend, "bramo_map_legend_diplomatic", [](uint8_t m) { return m == 4; }},
	{&ui::state::map_infrastructure_legend, "bramo_map_legend_infrastructure", [](uint8_t m) { return m == 6 || m == 24; }},
	{&ui::state::map_naval_legend, "bramo_map_legend_naval", [](uint8_t m) { return m == 22; }},
	{&ui::state::map_rank_legend, "bramo_map_legend_rank", [](uint8_t m) { return m == 17; }},
	{&ui::state::map_rec_legend, "bramo_map_legend_rec", [](uint8_t m) { return m == 9; }},
}};

// A new legend is a window from its definition, in front on the root; null without a root or a
// definition of that name.
element* make_legend(sys::state& state, std::string_view name) {
	if(!state.ui_data.root)
		return nullptr;
	auto made = make_element_by_name<window>(state, name);
	if(!made)
		return nullptr;
	element* const kept = made.get();
	state.ui_data.root->add_child_to_front(std::move(made));
	return kept;
}

} // namespace

void show_map_legends(sys::state& state, uint8_t mode) {
	for(auto const& l : legends) {
		element*& held = state.ui_data.*l.pointer;
		if(l.shows(mode)) {
			if(!held)
				held = make_legend(state, l.definition);
			else
				held->set_visible(state, true);
		} else if(held) {
			held->set_visible(state, false);
		}
	}
}

} // namespace ui
