// Colonial points: the budget a nation ranked within the colonial rank spends on colonisation, from
// its ships, naval bases and technologies, and what its colonisations and colonial provinces use.
#include "gamerules/nations/nations.hpp"
#include "gamerules/narrowing.hpp"

#include <algorithm>

namespace nations {

namespace {

// Above its naval supply a nation's colonial points from ships fall to max(0, this - used / supply) of their
// value.
inline constexpr float naval_overuse_base = 2.0f;

} // namespace

// Sums the points of each ship in the navies the nation controls, then scales the whole sum by the
// supply factor, not ship by ship.
float colonial_points_from_ships(sys::state const& s, dcon::nation_id n) {
	auto const& con = s.container;
	auto const& units = s.military_definitions.unit_definitions;
	int32_t points = 0;
	for(auto navy : con.navy_control_of_controller(n)) {
		for(auto ship : con.navy_membership_of_navy(navy)) {
			auto const type = con.ship.type[ship];
			// The type indexes the definitions directly, so a ship with no type or one past the
			// end adds nothing.
			if(type && size_t(type.index()) < units.size())
				points += units[size_t(type.index())].colonial_points;
		}
	}
	float const used = float(con.nation.used_naval_supply_points[n]);
	// The floor of 1 keeps the division below from dividing by zero when the nation has no naval
	// supply.
	float const supply = std::max(float(con.nation.naval_supply_points[n]), 1.0f);
	// With supply 100, using 150 gives 2 - 1.5 = 0.5, and 200 or more gives 0. At exactly 100 both
	// branches give 1, so there is no jump.
	float const factor = used <= supply ? 1.0f : std::max(0.0f, naval_overuse_base - used / supply);
	return float(points) * factor * s.defines.colonial_points_from_supply_factor;
}

float colonial_points_from_naval_bases(sys::state const& s, dcon::nation_id n) {
	auto const& con = s.container;
	// Building levels are keyed by the enum value plus one, while the definitions are indexed by
	// the plain value.
	auto const base_key = dcon::province_building_type_key(uint32_t(economy::province_building_type::naval_base) + 1);
	auto const& base = s.economy_definitions.building_definitions[size_t(economy::province_building_type::naval_base)];
	auto const home_region = con.province.connected_region_id[con.nation.capital[n]];

	float points = 0.0f;
	for(auto p : con.province_ownership_of_nation(n)) {
		uint8_t const level = con.province.building_level.get(p, base_key);
		if(level == 0)
			continue;
		// On a core the level picks one table entry: level 1 reads the first, and levels past the
		// end read the last. Off a core, a base in the capital's region earns a flat amount
		// whatever its level.
		if(con.province.is_owner_core.get(p))
			points += float(base.colonial_points[std::min<size_t>(level, base.colonial_points.size()) - 1]);
		else if(con.province.connected_region_id[p] == home_region)
			points += s.defines.colonial_points_for_non_core_base;
	}

	// Outside the capital's region, a state adds one point when the nation owns ports there but
	// none of them on a core. Base levels play no part.
	for(auto st : con.state_ownership_of_nation(n)) {
		if(con.province.connected_region_id[con.state_instance.capital[st]] == home_region)
			continue;
		bool coastal_core = false;
		bool coastal_other = false;
		for(auto p : con.abstract_state_membership_of_state(con.state_instance.definition[st])) {
			// The state definition can include provinces of other owners, which must not count.
			if(con.province_ownership.nation[p] != n || !con.province.port_to[p])
				continue;
			if(con.province.is_owner_core.get(p)) {
				coastal_core = true;
				break;
			}
			coastal_other = true;
		}
		if(!coastal_core && coastal_other)
			points += 1.0f;
	}
	return points;
}

float colonial_points_from_technology(sys::state const& s, dcon::nation_id n) {
	auto const& con = s.container;
	float points = 0.0f;
	for(auto t : con.technology_range()) {
		if(con.nation.active_technologies.get(n, t))
			points += float(con.technology.colonial_points[t]);
	}
	return points;
}

int32_t max_colonial_points(sys::state const& s, dcon::nation_id n) {
	if(!rank_within_colonial_rank(s, s.container.nation.rank[n]))
		return 0;
	// Each source drops its fraction before the sum: 2.7, 3.6 and 1.0 give 2 + 3 + 1 = 6, not 7.
	return narrowing::to_int32(colonial_points_from_naval_bases(s, n)) + narrowing::to_int32(colonial_points_from_ships(s, n)) +
		narrowing::to_int32(colonial_points_from_technology(s, n));
}

float used_colonial_points(sys::state const& s, dcon::nation_id n) {
	auto const& con = s.container;
	auto const rail_key = dcon::province_building_type_key(uint32_t(economy::province_building_type::railroad) + 1);
	float const rail_value =
		s.economy_definitions.building_definitions[size_t(economy::province_building_type::railroad)].infrastructure;
	float used = 0.0f;
	for(auto c : con.colonization_of_colonizer(n))
		used += float(con.colonization.points_invested[c]);
	for(auto p : con.province_ownership_of_nation(n)) {
		if(!con.province.is_colonial.get(p))
			continue;
		// Each colonial province costs the base amount even without a railroad. With base 1, level
		// 3, infrastructure 0.5 and railway factor 2, it costs 1 + 3 * 0.5 * 2 = 4.
		used += s.defines.colonization_colony_province_maintainance +
			float(con.province.building_level.get(p, rail_key)) * rail_value * s.defines.colonization_colony_railway_maintainance;
	}
	return used;
}

// Can be negative: a nation outside the colonial rank has a maximum of 0 but still pays for its
// colonies, so 5.9 used gives -5.
int32_t free_colonial_points(sys::state const& s, dcon::nation_id n) {
	return max_colonial_points(s, n) - narrowing::to_int32(used_colonial_points(s, n));
}

} // namespace nations
