// What the incremental technology and invention steps and their rebuild after a load share: the
// widths of the keyed columns they walk, the unit types a unit modifier reaches and the field-wise
// addition of unit statistics.
#pragma once
#include <algorithm>
#include <cstdint>

#include "core/state.hpp"

namespace culture::detail {

// The keys both the definition's flag column and the nation's column hold (a column not yet sized
// for a key never receives it).
inline uint32_t factory_type_keys(sys::state const& s) noexcept {
	auto const& c = s.container;
	return std::min({c.factory_type_size(), c.technology.activate_building.key_count(),
		c.invention.activate_building.key_count(), c.nation.active_building.key_count()});
}
inline uint32_t unit_type_keys(sys::state const& s) noexcept {
	auto const& c = s.container;
	return std::min({uint32_t(s.military_definitions.unit_definitions.size()), c.technology.activate_unit.key_count(),
		c.invention.activate_unit.key_count(), c.nation.active_unit.key_count(), c.nation.unit_stats.key_count()});
}
inline uint32_t crime_keys(sys::state const& s) noexcept {
	auto const& c = s.container;
	return std::min({uint32_t(s.culture_definitions.crimes.size()), c.invention.activate_crime.key_count(),
		c.nation.active_crime.key_count()});
}
inline uint32_t building_type_keys(sys::state const& s) noexcept {
	auto const& c = s.container;
	return std::min({uint32_t(economy::max_building_types), c.technology.increase_building.key_count(),
		c.invention.increase_building.key_count(), c.nation.max_building_level.key_count()});
}

// The unit types a unit modifier entry of `type` changes when applied directly: every land (naval)
// unit type from the third on for the army (navy) base type, else the type itself.
template<typename Visit>
void each_target_unit_type(sys::state const& s, dcon::unit_type_id type, Visit&& visit) {
	auto const& defs = s.military_definitions.unit_definitions;
	uint32_t const types = unit_type_keys(s);
	if(!type || uint32_t(type.index()) >= types)
		return;
	auto const army_base = s.military_definitions.army_base_type;
	auto const navy_base = s.military_definitions.navy_base_type;
	if(type == army_base || type == navy_base) {
		bool const land = type == army_base;
		for(uint32_t t = 2; t < types; ++t)
			if(defs[t].is_land == land)
				visit(dcon::unit_type_id::from_index(int32_t(t)));
		return;
	}
	visit(type);
}

} // namespace culture::detail
