// Walking a modifier record's (slot, value) list, shared by the single additions and the rebuilds.
#pragma once
#include <cstdint>

#include "core/state.hpp"

namespace sys {

// Calls visit(slot, value) for each entry in list order: the list ends at the first slot 0 or after the
// last entry. Slots beyond the table's width (unsized tables, damaged records) are skipped, never written.
template<typename Record, typename Visit>
inline void each_modifier_entry(Record const& r, uint32_t slot_count, Visit&& visit) {
	for(uint32_t i = 0; i < modifier_definition_size; ++i) {
		uint32_t const slot = r.offsets[i];
		if(slot == 0)
			return;
		if(slot <= slot_count)
			visit(slot, r.values[i]);
	}
}

// Adds value × factor of each entry to the nation's row of the national table.
inline void add_national_values(sys::state& ws, national_modifier_definition const& r, dcon::nation_id n,
	float factor) noexcept {
	auto& table = ws.container.nation.modifier_values;
	each_modifier_entry(r, table.key_count(), [&](uint32_t slot, float v) { table.values(slot)[n.value] += v * factor; });
}

// Adds value × factor of each entry to the province's row of the provincial table.
inline void add_provincial_values(sys::state& ws, provincial_modifier_definition const& r, dcon::province_id p,
	float factor) noexcept {
	auto& table = ws.container.province.modifier_values;
	each_modifier_entry(r, table.key_count(), [&](uint32_t slot, float v) { table.values(slot)[p.value] += v * factor; });
}

} // namespace sys
