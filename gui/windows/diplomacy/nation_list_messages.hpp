// The messages and queries of the windows that list nations with sort and filter buttons: the
// diplomacy window's nation list and the production window's foreign-investment list answer and
// take the same ones.
#pragma once

#include <cstdint>

#include "core/data_container_ids.hpp"
#include "gui/frame/nation_list_keys.hpp"

namespace ui {

// A sort button's press: a nation_sort key, a great power's with its place added.
struct nation_sort_key {
	uint8_t value = 0;
};
// The list's key and order (1 keeps the key's order, 0 reverses it).
struct nation_sort_state {
	uint8_t key = 0;
	uint8_t in_order = 1;
};
// A filter button's press.
struct nation_filter_kind {
	nation_filter value = nation_filter::all;
};
// The list's filter kind and continent (none: any continent).
struct nation_list_filter {
	nation_filter kind = nation_filter::all;
	dcon::modifier_id continent;
};
// After a selection: the list scrolls so that the nation's row is visible.
struct scroll_to_nation {
	dcon::nation_id nation;
};

} // namespace ui
