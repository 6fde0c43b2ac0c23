// The messages of the production window: its page, the foreign investment it opens on, the state
// list's order, a state picked for building, and the goods filter's questions and changes.
#pragma once

#include <cstdint>

#include "core/data_container_ids.hpp"

namespace ui {

// The window's pages.
enum class production_tab : uint8_t { factories = 0, investments = 1, pop_projects = 2, goods_production = 3 };
// The page to show.
struct production_window_tab {
	production_tab tab = production_tab::factories;
};
struct open_foreign_investment {
	dcon::nation_id nation;
};
struct investment_target {
	dcon::nation_id nation;
};
// The orders of the state lists (the capitalists by their share); a value past the last keeps the
// nation's order.
enum class production_order : int32_t {
	name = 0,
	factories = 1,
	primary_workers = 2,
	secondary_workers = 3,
	capitalists = 4,
	railroads = 5,
	focus = 6,
};
struct production_sort_order {
	production_order order = production_order::name;
};
struct production_selection {
	dcon::state_instance_id state;
	uint8_t build = 0;
	int16_t x = 0;
	int16_t y = 0;
};
// Opens the window on the state (open_window_with): its factories page for a state of the player,
// else the investment page of its owner; then the state is selected for building.
struct production_at_state {
	dcon::state_instance_id state;
};
struct commodity_filter_query {
	uint8_t commodity = 0;
	bool shown = false;
};
struct commodity_filter_toggle {
	uint8_t commodity = 0;
};
// Every good shown or every good hidden, with one refresh of the window.
struct commodity_filter_set_all {
	bool shown = true;
};

} // namespace ui
