// The sort keys and filters of the windows that list nations, numbered as their bytes are sent.
#pragma once

#include <cstdint>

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

} // namespace ui
