// The map modes' legend windows: plain windows from their definitions, children by the default factory.
#include "gui/frame/map_legends.hpp"

#include <array>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/window_registry.hpp"

namespace ui {

namespace {

struct legend {
	window_id window;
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
	{window_id::gradient_legend, gradient_mode},
	{window_id::civ_level_legend, [](uint8_t m) { return m == 19; }},
	{window_id::colonial_legend, [](uint8_t m) { return m == 7; }},
	{window_id::diplomatic_legend, [](uint8_t m) { return m == 4; }},
	{window_id::infrastructure_legend, [](uint8_t m) { return m == 6 || m == 24; }},
	{window_id::naval_legend, [](uint8_t m) { return m == 22; }},
	{window_id::rank_legend, [](uint8_t m) { return m == 17; }},
	{window_id::rec_legend, [](uint8_t m) { return m == 9; }},
}};

} // namespace

void show_map_legends(sys::state& state, uint8_t mode) {
	for(auto const& l : legends) {
		element* held = window_of(state, l.window);
		if(l.shows(mode)) {
			// A new legend is made in front on the root; none without a root or a definition.
			if(!held && state.ui_data.root)
				(void)make_window(state, l.window, *state.ui_data.root, true);
			else if(held)
				held->set_visible(state, true);
		} else if(held) {
			held->set_visible(state, false);
		}
	}
}

} // namespace ui
