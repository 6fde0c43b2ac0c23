// The messages and queries of the windows that list nations with sort and filter buttons: the
// diplomacy window's nation list and the production window's foreign-investment list answer and
// take the same ones.
#pragma once

#include <cstdint>

#include "core/data_container_ids.hpp"

namespace ui {

// A sort button's press: 0 name, 1 sphere leader, 2 industrial rank, 3 military rank, 4 prestige
// rank, 5 overall rank, 6 relations, 7 opinion, 8 influence priority, 9 the player's investment,
// 11 factories; 0x40 | N the N-th great power's influence, 0x80 | N its investment.
struct nation_sort_key {
	uint8_t value = 0;
};
// The list's key and order (1 keeps the key's order, 0 reverses it).
struct nation_sort_state {
	uint8_t key = 0;
	uint8_t in_order = 1;
};
// A filter button's press: the kinds of ui::nation_passes_filter.
struct nation_filter_kind {
	uint8_t value = 0;
};
// The list's filter kind and continent (none: any continent).
struct nation_list_filter {
	uint8_t kind = 0;
	dcon::modifier_id continent;
};
// After a selection: the list scrolls so that the nation's row is visible.
struct scroll_to_nation {
	dcon::nation_id nation;
};

} // namespace ui
