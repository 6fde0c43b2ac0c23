// The messages of the production window: its page, the foreign investment it opens on, the state
// list's order, a state picked for building, and the goods filter's questions and changes.
#pragma once

#include <cstdint>

#include "core/data_container_ids.hpp"

namespace ui {

// The page: 0 factories, 1 investments, 2 pop projects, 3 goods production.
struct production_window_tab {
	uint8_t tab = 0;
};
struct open_foreign_investment {
	dcon::nation_id nation;
};
struct investment_target {
	dcon::nation_id nation;
};
// 0 name, 1 factories, 2 primary workers, 3 secondary workers, 4 capitalists' share, 5 railroads,
// 6 focus; 7 and above keep the nation's order.
struct production_sort_order {
	int32_t order = 0;
};
struct production_selection {
	dcon::state_instance_id state;
	uint8_t build = 0;
	int16_t x = 0;
	int16_t y = 0;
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
