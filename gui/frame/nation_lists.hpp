// The filters and sort keys of the windows that list nations, and the nation status text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}

namespace ui {

// Filter kinds 0 all, 1 neighbours, 2 sphere, 3 enemies, 4 allies, 5 would ally, 6 neighbours through
// their subjects, 7 prioritised outside the sphere; any kind above 7 lets every nation pass.
[[nodiscard]] bool nation_passes_filter(sys::state& s, uint8_t filter, dcon::nation_id player, dcon::nation_id n);

// Sorts by key 0 to 11, 0x40 + n (the n-th great power's influence) or 0x80 + n (its investment); any
// other key keeps the order. Then, unless in order, reverses the list. Float keys put NaN after every
// number; equal keys keep their order except under 0x40 + n.
void sort_nations_by(sys::state& s, std::vector<dcon::nation_id>& list, uint8_t key, bool in_order);

// a's display name sorts before b's, byte by byte.
[[nodiscard]] bool compare_nation_names(sys::state& s, dcon::nation_id a, dcon::nation_id b);
// The factories in the provinces the nation owns.
[[nodiscard]] int32_t nation_sort_value_sum(sys::state const& s, dcon::nation_id n);
// The great power's foreign investment in a is larger than in b.
[[nodiscard]] bool compare_foreign_investment(sys::state const& s, dcon::nation_id great_power, dcon::nation_id a,
	dcon::nation_id b);
// The localised status text of the nation.
[[nodiscard]] std::string nation_status_key(sys::state& s, dcon::nation_id n);

// Descending order of floats with NaN after every number.
[[nodiscard]] bool greater_nan_last(float a, float b) noexcept;

} // namespace ui
