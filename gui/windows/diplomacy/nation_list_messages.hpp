// The messages and queries of the windows that list nations with sort and filter buttons: the
// diplomacy window's nation list and the production window's foreign-investment list answer and
// take the same ones.
#pragma once

#include <cstdint>

#include "core/data_container_ids.hpp"

namespace ui {

// The keys a nation list sorts by, numbered as ui::sort_nations_by reads them. A great power's column
// is its base with the great power's place added: great_power_influence | N the N-th great power's
// influence, great_power_investment | N its investment.
enum class nation_sort : uint8_t {
	name = 0,
	sphere_leader = 1,
	industrial_rank = 2,
	military_rank = 3,
	prestige_rank = 4,
	overall_rank = 5,
	relations = 6,
	opinion = 7,
	influence_priority = 8,
	player_investment = 9,
	player_influence = 10,
	factories = 11,
	great_power_influence = 0x40,
	great_power_investment = 0x80,
};
// The filters of a nation list, numbered as ui::nation_passes_filter reads them.
enum class nation_filter : uint8_t {
	all = 0,
	neighbours = 1,
	sphere = 2,
	enemies = 3,
	allies = 4,
	would_ally = 5,
	neighbours_through_subjects = 6,
	prioritised_outside_sphere = 7,
};

// A sort button's press: a nation_sort key, a great power's with its place added.
struct nation_sort_key {
	uint8_t value = 0;
};
// The list's key and order (1 keeps the key's order, 0 reverses it).
struct nation_sort_state {
	uint8_t key = 0;
	uint8_t in_order = 1;
};
// A filter button's press: a nation_filter.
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
