// Attrition: armies in a province that cannot feed them, or under siege, lose a fixed share of
// their strength once a month.
#include <algorithm>
#include <cstdint>

#include "gamerules/military/units.hpp"
#include "gamerules/military/units_common.hpp"
#include "queries/military_queries.hpp"
#include "platform/parallel.hpp"
#include "queries/province_kinds.hpp"

namespace military {

namespace {

float load_of(float counted_strength) noexcept {
	return load_per_strength * counted_strength;
}

// Three times the strength of all counted armies of the province.
float province_load(sys::state const& ws, dcon::province_id p, bool with_battles) noexcept {
	auto const& c = ws.container;
	float total = 0.0f;
	for(auto a : c.army_location_of_location(p)) {
		if(!counts_for_attrition(ws, a, with_battles))
			continue;
		for(auto r : c.army_membership_of_army(a))
			total += c.regiment.strength[r];
	}
	return load_of(total);
}

// The check for army a, its controller's inputs read here.
bool suffers_attrition(sys::state const& ws, dcon::army_id a, dcon::province_id p, float load) noexcept {
	auto const n = ws.container.army_control.controller[a];
	return suffers_attrition(ws, n, attrition_inputs_of(ws, n), p, load);
}

// The share of its strength an army of n loses per month in the province under the load.
float share_lost(sys::state const& ws, dcon::nation_id n, attrition_inputs const& of_n, dcon::province_id p,
		float load) noexcept {
	return suffers_attrition(ws, n, of_n, p, load) ? ws.defines.siege_attrition * 0.01f : 0.0f;
}

} // namespace

int32_t hostile_fort(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept {
	auto const& c = ws.container;
	auto const& levels = c.province.building_level;
	auto const fort = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::fort));
	if(!n || fort.value > levels.key_count())
		return 0;
	int32_t highest = 0;
	for(auto adj : c.province_adjacency_of_connected_provinces(p)) {
		if((c.province_adjacency.type[adj] & (4 | 8)) != 0)
			continue;
		auto const a = c.province_adjacency_get_connected_provinces(adj, 0);
		auto const other = a == p ? c.province_adjacency_get_connected_provinces(adj, 1) : a;
		int32_t const level = levels.get(other, fort);
		if(level > highest && are_at_war(ws, n, detail::controller_of(ws, other)))
			highest = level;
	}
	return highest;
}

void apply_attrition(sys::state& ws, dcon::province_id p) {
	auto& c = ws.container;
	float const load = province_load(ws, p, false);
	float const share = ws.defines.siege_attrition * 0.01f;
	for(auto a : c.army_location_of_location(p)) {
		if(!counts_for_attrition(ws, a, false) || !suffers_attrition(ws, a, p, load))
			continue;
		for(auto r : c.army_membership_of_army(a)) {
			// The whole share becomes pop losses; the strength stops at 0.
			c.regiment.strength[r] = std::max(c.regiment.strength[r] - share, 0.0f);
			c.regiment.pending_damage[r] += share;
		}
	}
}

void apply_attrition_to_all_provinces(sys::state& ws) {
	size_t const land = provinces::land_province_count(ws);
	parallel::for_each_range(0, land, [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i)
			apply_attrition(ws, dcon::province_id::from_index(int32_t(i)));
	});
}

float attrition_in_province(sys::state const& ws, dcon::army_id a, dcon::province_id p) noexcept {
	if(!a || !p)
		return 0.0f;
	auto const n = ws.container.army_control.controller[a];
	return share_lost(ws, n, attrition_inputs_of(ws, n), p, province_load(ws, p, true));
}

bool will_receive_attrition(sys::state const& ws, dcon::army_id a) noexcept {
	return attrition_in_province(ws, a, ws.container.army_location.location[a]) > 0.0f;
}

float max_regiments_without_attrition(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept {
	float const supply = float(supply_limit_in_province(ws, n, p));
	float const local = provinces::provincial_modifier(ws, p, sys::provincial_mod_offsets::attrition);
	float const land_attrition = nations::national_modifier(ws, n, sys::national_mod_offsets::land_attrition);
	return (supply + local) / ((1.0f + land_attrition) * load_per_strength);
}

} // namespace military
