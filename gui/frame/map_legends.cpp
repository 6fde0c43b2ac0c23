// The map modes' legend windows: plain windows from their definitions, children by the default factory.
#include "gui/frame/map_legends.hpp"

#include <array>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/window_registry.hpp"
#include "mapview/map_modes/map_modes.hpp"

namespace ui {

namespace {

// Ties each legend window to a test on the map mode; show_map_legends walks that table, makes or
// shows the matching window and hides the rest. A window is created only when it is to be shown.
// The tests share no mode, so at most one legend matches: fort mode, for example, shows
// infrastructure_legend, and a mode that fits no row shows none.
struct legend {
	window_id window;
	bool (*shows)(uint8_t mode);
};

// The byte is cast without a range check; a value that is not listed ends in the default case and
// gets no gradient.
bool gradient_mode(uint8_t m) {
	using enum map::mode;
	switch(map::mode(m)) {
	case rebels:
	case administration:
	case population_density:
	case supply:
	case migration:
	case relations:
	case crisis:
	case income:
	case consciousness:
	case militancy:
	case literacy:
	case employment:
	case population_change:
	case life_needs:
	case everyday_needs:
	case luxury_needs:
	case officers:
	case factory_workers:
	case life_rating:
	case mobilization:
		return true;
	default:
		return false;
	}
}

constexpr std::array<legend, 8> legends = {{
	{window_id::gradient_legend, gradient_mode},
	{window_id::civ_level_legend, [](uint8_t m) { return m == uint8_t(map::mode::civilization_level); }},
	{window_id::colonial_legend, [](uint8_t m) { return m == uint8_t(map::mode::colonial); }},
	{window_id::diplomatic_legend, [](uint8_t m) { return m == uint8_t(map::mode::diplomatic); }},
	{window_id::infrastructure_legend, [](uint8_t m) { return m == uint8_t(map::mode::infrastructure) || m == uint8_t(map::mode::fort); }},
	{window_id::naval_legend, [](uint8_t m) { return m == uint8_t(map::mode::naval); }},
	{window_id::rank_legend, [](uint8_t m) { return m == uint8_t(map::mode::rank); }},
	{window_id::rec_legend, [](uint8_t m) { return m == uint8_t(map::mode::recruitment); }},
}};

} // namespace

void show_map_legends(sys::state& state, uint8_t mode) {
	for(auto const& l : legends) {
		// Looked up for each row, since a legend that was never made has to be told from one that
		// is merely hidden.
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
