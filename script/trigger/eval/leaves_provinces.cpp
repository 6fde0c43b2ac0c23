// Condition leaves on provinces and states: regions, continents, terrain, ports, capitals, crime, colonies,
// flags and the national focus.
#include "script/trigger/eval/leaf_support.hpp"

namespace trigger {

using namespace leaf_support;

// The test of has_empty_adjacent_province under the name the state scope calls.
bool has_empty_adjacent_state(sys::state const& ws, int32_t province) {
	// The argument is a plain index and is turned back into a province id for the province-level
	// test. Nothing here leaves out neighbours in the same state; state_has_empty_adjacent_state
	// does that for the state scope.
	return has_empty_adjacent_province(ws, dcon::province_id::from_index(province));
}
// Tests four neighbouring provinces at once and returns a mask with a lane set where the candidate
// is land, lies outside the given state and has no owner. Filler lanes holding -1 pass the land
// test, since -1 is below first_sea_index, so the caller must mask them out.
ve::vbitfield_type state_adjacent_unowned_filter_4(sys::state const& ws, int32_t state, int32_t first_sea_index,
	ve::int_vector candidates) {
	// The candidates are neighbours in no particular order, so the reads fetch each lane by its
	// own index instead of loading a run of consecutive provinces.
	gath const q{candidates};
	// Land provinces are numbered before sea provinces. With a first sea index of 2700, province
	// 2699 is land and 2700 is sea. Without this test an unowned sea province would count as empty
	// land.
	auto const land = candidates < ve::int_vector(first_sea_index);
	// The state arrives as a plain index, so the membership ids are converted to indices before
	// the comparison.
	auto const outside = indices(read(q, ws.container.province.state_membership)) != ve::int_vector(state);
	auto const unowned = is_empty(read(q, ws.container.province_ownership.nation));
	return land & outside & unowned;
}
// Walks the state's provinces, gathers their neighbours in groups of four and stops at the first
// group with a hit. A neighbour shared by two provinces is tested twice, which cannot change a yes
// or no answer. With no neighbours collected the result is false.
bool state_has_empty_adjacent_state(sys::state const& ws, int32_t state) {
	auto const& c = ws.container;
	auto const s = dcon::state_instance_id::from_index(state);
	auto const owner = c.state_ownership.nation[s];
	int32_t const first_sea = ws.province_definitions.first_sea_province.index();
	int32_t group[4] = {-1, -1, -1, -1};
	int32_t filled = 0;
	// The lambda captures by reference, so each call sees the current group and count. It has to
	// run before filled is reset, or the mask would be empty.
	auto test_group = [&]() {
		auto const hits = state_adjacent_unowned_filter_4(ws, state, first_sea,
			ve::int_vector(group[0], group[1], group[2], group[3]));
		// Only the first filled lanes count. With filled at 2, lanes 0 and 1 are kept and the -1
		// fillers in lanes 2 and 3 are dropped whatever the filter said about them.
		return ve::any(hits & ve::lanes_below(filled));
	};
	for(auto p : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
		// The loop runs over the region's definition, which can be split between several nations.
		// Provinces held by someone other than this state's owner are not part of this state
		// instance and are skipped.
		if(c.province_ownership.nation[p] != owner)
			continue;
		for(auto row : c.province_adjacency_of_connected_provinces(p)) {
			// An adjacency row stores its two ends in either order, so the neighbour is whichever
			// end is not p. For a row 7 and 12, p = 12 takes end 0 and gets 7; p = 7 finds itself
			// at end 0 and takes end 1, which is 12.
			auto q = c.province_adjacency_get_connected_provinces(row, 0);
			if(q == p)
				q = c.province_adjacency_get_connected_provinces(row, 1);
			// A missing neighbour must not take a lane, because lanes below filled are treated as
			// real provinces.
			if(!q)
				continue;
			// The count reaches 4 only until the test just below, which either returns or resets
			// it, so the next write stays inside the four-element array.
			group[filled++] = q.index();
			if(filled == 4) {
				if(test_group())
					return true;
				// Starting over at zero and restoring the fillers keeps provinces of the previous
				// group from lingering in a later, partly filled one.
				filled = 0;
				group[0] = group[1] = group[2] = group[3] = -1;
			}
		}
	}
	// Tests the leftover of fewer than four. With six neighbours the loop tests one full group and
	// this line tests the last two; with exactly four or none, filled is 0 and the test is
	// skipped.
	return filled > 0 && test_group();
}
// This reads the same coast flag as is_coastal_province, so the two conditions agree. Being
// coastal is enough; no building is looked at.
TRIGGER_LEAF(port_province) {
	return compare_to_true(node.code(), read(p, ws.container.province.is_coast));
}
TRIGGER_LEAF(life_rating_province) {
	return compare_values_uchar_short(node.code(), read(p, ws.container.province.life_rating), node.get<1>());
}
// The state takes its rating from its capital province, not from an average or the best province.
TRIGGER_LEAF(life_rating_state) {
	auto const capital = read(p, ws.container.state_instance.capital);
	return compare_values_uchar_short(node.code(), read(capital, ws.container.province.life_rating), node.get<1>());
}
// The neighbour walk works on one province id, so apply hands it the slot's ids instead of the
// leaf reading a column.
TRIGGER_LEAF(has_empty_adjacent_state_province) {
	return compare_to_true(node.code(),
		apply<dcon::province_id>(p, [&](dcon::province_id x) { return has_empty_adjacent_state(ws, x.index()); }));
}
// The state version is a separate search over the state's provinces, and it ignores neighbours
// that belong to the state itself.
TRIGGER_LEAF(has_empty_adjacent_state_state) {
	return compare_to_true(node.code(), apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id x) {
		return state_has_empty_adjacent_state(ws, x.index());
	}));
}
// The payload is a province that stands for its state, not a state id. Both it and the main
// province are mapped to their states and those are compared: if provinces 5 and 9 lie in the same
// state, payload 5 passes for province 9.
TRIGGER_LEAF(state_id_province) {
	auto const target = lane_value(guarded_state_of(ws, node.get<1>()));
	auto const own = apply<dcon::province_id>(p, [&](dcon::province_id x) { return guarded_state_of(ws, x); });
	return compare_to_true(node.code(), same(own, target));
}
// The comparison uses the region definition, so if two nations each hold part of a region, both of
// their state instances pass.
TRIGGER_LEAF(state_id_state) {
	auto const target = lane_value(guarded_state_of(ws, node.get<1>()));
	return compare_to_true(node.code(), same(read(p, ws.container.state_instance.definition), target));
}
TRIGGER_LEAF(capital_nation) {
	return compare_to_true(node.code(), same(read(p, ws.container.nation.capital), node.slot<1>()));
}
TRIGGER_LEAF(terrain_province) {
	return compare_to_true(node.code(), same(read(p, ws.container.province.terrain), node.slot<1>()));
}
// A pop has no terrain of its own, so the terrain of its province is compared.
TRIGGER_LEAF(terrain_pop) {
	return compare_to_true(node.code(), same(read(pop_location(ws, p), ws.container.province.terrain), node.slot<1>()));
}
TRIGGER_LEAF(num_of_cities_nation) {
	return compare_values_ushort(node.code(), read(p, ws.container.nation.owned_province_count), node.get<1>());
}
// Two nations are compared with each other here, the main slot against the from slot, and the
// payload is not read.
TRIGGER_LEAF(num_of_cities_from_nation) {
	return cities_against(ws, node.code(), p, f);
}
// One body yields the nation, province, state and pop leaves of this condition. The macro supplies
// this_nation, so the body itself need not know what kind of object the this slot holds.
TRIGGER_THIS_NATION_FAMILY(num_of_cities_this,
	return cities_against(ws, node.code(), p, this_nation);)
TRIGGER_LEAF(num_of_ports_nation) {
	// This uses the central_ports counter, while total_num_of_ports_nation uses total_ports. They
	// are separate fields and can give different answers for one nation.
	return compare_values_ushort(node.code(), read(p, ws.container.nation.central_ports), node.get<1>());
}
// A nation lies on the continent of its capital, wherever its other provinces are.
TRIGGER_LEAF(continent_nation) {
	return compare_to_true(node.code(), same(continent_of_capital(ws, p), node.slot<1>()));
}
TRIGGER_LEAF(continent_state) {
	auto const capital = read(p, ws.container.state_instance.capital);
	return compare_to_true(node.code(), same(read(capital, ws.container.province.continent), node.slot<1>()));
}
TRIGGER_LEAF(continent_province) {
	return compare_to_true(node.code(), same(read(p, ws.container.province.continent), node.slot<1>()));
}
TRIGGER_LEAF(continent_pop) {
	return compare_to_true(node.code(),
		same(read(pop_location(ws, p), ws.container.province.continent), node.slot<1>()));
}
// In the this group the continent of the this slot comes from continent_of_capital in the four
// leaves, whatever the main slot is. Only the way to the main slot's continent changes: its
// capital, its state capital, the province itself or the pop's province.
TRIGGER_LEAF(continent_this_nation) {
	return compare_to_true(node.code(), same(continent_of_capital(ws, t), continent_of_capital(ws, p)));
}
TRIGGER_LEAF(continent_this_state) {
	auto const capital = read(p, ws.container.state_instance.capital);
	return compare_to_true(node.code(),
		same(continent_of_capital(ws, t), read(capital, ws.container.province.continent)));
}
TRIGGER_LEAF(continent_this_province) {
	return compare_to_true(node.code(), same(continent_of_capital(ws, t), read(p, ws.container.province.continent)));
}
TRIGGER_LEAF(continent_this_pop) {
	return compare_to_true(node.code(),
		same(continent_of_capital(ws, t), read(pop_location(ws, p), ws.container.province.continent)));
}
// The from group mirrors the this group with f in place of t, so a change to how the main slot's
// continent is found belongs in both.
TRIGGER_LEAF(continent_from_nation) {
	return compare_to_true(node.code(), same(continent_of_capital(ws, f), continent_of_capital(ws, p)));
}
TRIGGER_LEAF(continent_from_state) {
	auto const capital = read(p, ws.container.state_instance.capital);
	return compare_to_true(node.code(),
		same(continent_of_capital(ws, f), read(capital, ws.container.province.continent)));
}
TRIGGER_LEAF(continent_from_province) {
	return compare_to_true(node.code(), same(continent_of_capital(ws, f), read(p, ws.container.province.continent)));
}
TRIGGER_LEAF(continent_from_pop) {
	return compare_to_true(node.code(),
		same(continent_of_capital(ws, f), read(pop_location(ws, p), ws.container.province.continent)));
}
// Empty means without an owner. The province's population is not consulted.
TRIGGER_LEAF(empty_province) {
	return compare_to_true(node.code(), is_empty(province_owner(ws, p)));
}
// The modifiers form a list per province, so apply searches it for one province at a time instead
// of comparing a column.
TRIGGER_LEAF(has_province_modifier_province) {
	return compare_to_true(node.code(), apply<dcon::province_id>(p, [&](dcon::province_id x) {
		return has_dated_modifier(ws.container.province.current_modifiers.get(x), node.get<1>());
	}));
}
// The region comes from the fixed definition membership and not from the state instance, so the
// answer does not depend on who owns the province.
TRIGGER_LEAF(region_state_province) {
	return compare_to_true(node.code(), same(read(p, ws.container.abstract_state_membership.state), node.slot<1>()));
}
TRIGGER_LEAF(is_coastal_province) {
	return compare_to_true(node.code(), read(p, ws.container.province.is_coast));
}
TRIGGER_LEAF(nationalism_province) {
	return compare_values_float(node.code(), read(p, ws.container.province.nationalism), float(node.get<1>()));
}
TRIGGER_LEAF(is_overseas_province) {
	return compare_to_true(node.code(), is_overseas(ws, p));
}
TRIGGER_LEAF(is_canal_enabled) {
	// Canal numbers outside the list (refused by the compiler and the loader) read the null row.
	auto const& canals = ws.province_definitions.canals;
	// Canal numbers in scripts start at 1: number 1 selects canals[0], and a number equal to the
	// list size selects the last entry. The range check comes before the subtraction, so 0 never
	// turns into a negative index.
	uint16_t const k = node.get<1>();
	auto const row = (k >= 1 && k <= canals.size()) ? canals[k - 1] : dcon::province_adjacency_id{};
	// The 8 bit marks the adjacency as closed, so the canal is enabled when the bit is clear: type
	// 9 fails and type 1 passes. The main slot is not read, and the answer is the same for
	// whichever object is tested.
	return compare_to_true(node.code(), (ws.container.province_adjacency.type[row] & 8) == 0);
}
// Goes from the province to its state and back to that state's capital, and passes when the trip
// ends where it began.
TRIGGER_LEAF(is_state_capital_province) {
	auto const state = read(p, ws.container.province.state_membership);
	return compare_to_true(node.code(), same(read(state, ws.container.state_instance.capital), p));
}
TRIGGER_LEAF(has_empty_adjacent_province_province) {
	return compare_to_true(node.code(),
		apply<dcon::province_id>(p, [&](dcon::province_id x) { return has_empty_adjacent_province(ws, x); }));
}
// Raw id values are compared, not indices. The mask keeps the low 16 bits of the main slot, so
// 0x1002A is compared as 0x2A.
TRIGGER_LEAF(province_id_province) {
	return compare_to_true(node.code(), (id_value(p) & decltype(id_value(p))(0xFFFF)) == int32_t(node.get<1>().value));
}
// The four crime leaves ask the same question about a nation. The narrower scopes first find the
// owner, so two provinces of one nation get the same answer whatever their local crime.
TRIGGER_LEAF(crime_higher_than_education_nation) {
	return compare_to_true(node.code(), crime_above_education(ws, p));
}
TRIGGER_LEAF(crime_higher_than_education_state) {
	return compare_to_true(node.code(), crime_above_education(ws, state_owner(ws, p)));
}
TRIGGER_LEAF(crime_higher_than_education_province) {
	return compare_to_true(node.code(), crime_above_education(ws, province_owner(ws, p)));
}
TRIGGER_LEAF(crime_higher_than_education_pop) {
	return compare_to_true(node.code(), crime_above_education(ws, pop_owner(ws, p)));
}
// Colonial status is taken from the state's capital province alone.
TRIGGER_LEAF(is_colonial_state) {
	return compare_to_true(node.code(),
		read(read(p, ws.container.state_instance.capital), ws.container.province.is_colonial));
}
TRIGGER_LEAF(is_colonial_province) {
	return compare_to_true(node.code(), read(p, ws.container.province.is_colonial));
}
TRIGGER_LEAF(total_num_of_ports_nation) {
	return compare_values_ushort(node.code(), read(p, ws.container.nation.total_ports), node.get<1>());
}
// The province must be the capital of its current owner. A former capital now held by another
// nation fails, because the new owner's capital is what is compared.
TRIGGER_LEAF(is_capital_province) {
	return compare_to_true(node.code(), same(read(province_owner(ws, p), ws.container.nation.capital), p));
}
TRIGGER_LEAF(has_crime_province) {
	// Any crime satisfies the condition; the payload's crime is not compared.
	return compare_to_true(node.code(), lnot(is_empty(read(p, ws.container.province.crime))));
}
TRIGGER_LEAF(number_of_states_nation) {
	return compare_values_ushort(node.code(), read(p, ws.container.nation.owned_state_count), node.get<1>());
}
TRIGGER_LEAF(has_recent_imigration_province) {
	// Last immigration plus the payload's days against today, as signed day counts.
	int32_t const today = int32_t(ws.current_date.value);
	// The payload is added to the immigration date instead of being subtracted from today, so
	// early dates cannot push the sum below zero.
	auto const since = apply<dcon::province_id>(p, [&](dcon::province_id x) {
		return int32_t(ws.container.province.last_immigration[x].value) + int32_t(node.get<1>());
	});
	// With immigration on day 100 and a payload of 30, the left side is 130. On day 120 a
	// greater-or-equal comparison gives true, and from day 131 it gives false.
	return compare_op(node.code(), since, today);
}
// This tests whether the slot itself holds no state, unlike empty_province, which looks for a
// missing owner.
TRIGGER_LEAF(empty_state) {
	return compare_to_true(node.code(), is_empty(p));
}
TRIGGER_LEAF(is_overseas_pop) {
	return compare_to_true(node.code(), is_overseas(ws, pop_location(ws, p)));
}
TRIGGER_LEAF(is_overseas_state) {
	return compare_to_true(node.code(), is_overseas(ws, read(p, ws.container.state_instance.capital)));
}
TRIGGER_LEAF(region_state_state) {
	return compare_to_true(node.code(), same(read(p, ws.container.state_instance.definition), node.slot<1>()));
}
// A pop reaches its region through its province's definition membership, the same source as in
// region_state_province.
TRIGGER_LEAF(region_state_pop) {
	auto const definition = read(pop_location(ws, p), ws.container.abstract_state_membership.state);
	return compare_to_true(node.code(), same(definition, node.slot<1>()));
}
TRIGGER_LEAF(is_colonial_pop) {
	return compare_to_true(node.code(), read(pop_location(ws, p), ws.container.province.is_colonial));
}
// The pop's province is looked up once and used twice: to find the state's capital, and as the
// value compared with it.
TRIGGER_LEAF(is_state_capital_pop) {
	auto const location = pop_location(ws, p);
	auto const capital = read(read(location, ws.container.province.state_membership), ws.container.state_instance.capital);
	return compare_to_true(node.code(), same(location, capital));
}
// The region test takes a province, so the state version passes its capital and the pop version
// its location. A state is thus in a region when its capital is.
TRIGGER_LEAF(region_region_province) {
	return compare_to_true(node.code(), in_region(ws, p, node.get<1>()));
}
TRIGGER_LEAF(region_region_state) {
	return compare_to_true(node.code(), in_region(ws, read(p, ws.container.state_instance.capital), node.get<1>()));
}
TRIGGER_LEAF(region_region_pop) {
	return compare_to_true(node.code(), in_region(ws, pop_location(ws, p), node.get<1>()));
}
// The whole state is handed to state_is_coastal instead of reading the capital's coast flag, so
// this leaf does not follow the capital shortcut of is_colonial_state.
TRIGGER_LEAF(is_coastal_state) {
	return compare_to_true(node.code(), apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id s) {
		return provinces::state_is_coastal(ws, s);
	}));
}
// A specific focus is required: the one stored on the state must equal the payload, and having
// some other focus does not pass.
TRIGGER_LEAF(has_national_focus_state) {
	return compare_to_true(node.code(), same(read(p, ws.container.state_instance.owner_focus), node.slot<1>()));
}
// The focus is stored on the state, so provinces of one state share the answer.
TRIGGER_LEAF(has_national_focus_province) {
	auto const state = read(p, ws.container.province.state_membership);
	return compare_to_true(node.code(), same(read(state, ws.container.state_instance.owner_focus), node.slot<1>()));
}
// The payload selects one flag within the province's flag_variables, and the leaf passes when that
// flag is set.
TRIGGER_LEAF(has_province_flag_province) {
	return compare_to_true(node.code(), read(p, ws.container.province.flag_variables, node.get<1>()));
}

// Leaves made by a family macro are listed by their expanded names, so num_of_cities_this takes
// four rows. A new leaf above needs a row here as well.
TRIGGER_INSTANTIATE(port_province)
TRIGGER_INSTANTIATE(life_rating_province)
TRIGGER_INSTANTIATE(life_rating_state)
TRIGGER_INSTANTIATE(has_empty_adjacent_state_province)
TRIGGER_INSTANTIATE(has_empty_adjacent_state_state)
TRIGGER_INSTANTIATE(state_id_province)
TRIGGER_INSTANTIATE(state_id_state)
TRIGGER_INSTANTIATE(capital_nation)
TRIGGER_INSTANTIATE(terrain_province)
TRIGGER_INSTANTIATE(terrain_pop)
TRIGGER_INSTANTIATE(num_of_cities_nation)
TRIGGER_INSTANTIATE(num_of_cities_from_nation)
TRIGGER_INSTANTIATE(num_of_cities_this_nation)
TRIGGER_INSTANTIATE(num_of_cities_this_province)
TRIGGER_INSTANTIATE(num_of_cities_this_state)
TRIGGER_INSTANTIATE(num_of_cities_this_pop)
TRIGGER_INSTANTIATE(num_of_ports_nation)
TRIGGER_INSTANTIATE(continent_nation)
TRIGGER_INSTANTIATE(continent_state)
TRIGGER_INSTANTIATE(continent_province)
TRIGGER_INSTANTIATE(continent_pop)
TRIGGER_INSTANTIATE(continent_this_nation)
TRIGGER_INSTANTIATE(continent_this_state)
TRIGGER_INSTANTIATE(continent_this_province)
TRIGGER_INSTANTIATE(continent_this_pop)
TRIGGER_INSTANTIATE(continent_from_nation)
TRIGGER_INSTANTIATE(continent_from_state)
TRIGGER_INSTANTIATE(continent_from_province)
TRIGGER_INSTANTIATE(continent_from_pop)
TRIGGER_INSTANTIATE(empty_province)
TRIGGER_INSTANTIATE(has_province_modifier_province)
TRIGGER_INSTANTIATE(region_state_province)
TRIGGER_INSTANTIATE(is_coastal_province)
TRIGGER_INSTANTIATE(nationalism_province)
TRIGGER_INSTANTIATE(is_overseas_province)
TRIGGER_INSTANTIATE(is_canal_enabled)
TRIGGER_INSTANTIATE(is_state_capital_province)
TRIGGER_INSTANTIATE(has_empty_adjacent_province_province)
TRIGGER_INSTANTIATE(province_id_province)
TRIGGER_INSTANTIATE(crime_higher_than_education_nation)
TRIGGER_INSTANTIATE(crime_higher_than_education_state)
TRIGGER_INSTANTIATE(crime_higher_than_education_province)
TRIGGER_INSTANTIATE(crime_higher_than_education_pop)
TRIGGER_INSTANTIATE(is_colonial_state)
TRIGGER_INSTANTIATE(is_colonial_province)
TRIGGER_INSTANTIATE(total_num_of_ports_nation)
TRIGGER_INSTANTIATE(is_capital_province)
TRIGGER_INSTANTIATE(has_crime_province)
TRIGGER_INSTANTIATE(number_of_states_nation)
TRIGGER_INSTANTIATE(has_recent_imigration_province)
TRIGGER_INSTANTIATE(empty_state)
TRIGGER_INSTANTIATE(is_overseas_pop)
TRIGGER_INSTANTIATE(is_overseas_state)
TRIGGER_INSTANTIATE(region_state_state)
TRIGGER_INSTANTIATE(region_state_pop)
TRIGGER_INSTANTIATE(is_colonial_pop)
TRIGGER_INSTANTIATE(is_state_capital_pop)
TRIGGER_INSTANTIATE(region_region_province)
TRIGGER_INSTANTIATE(region_region_state)
TRIGGER_INSTANTIATE(region_region_pop)
TRIGGER_INSTANTIATE(is_coastal_state)
TRIGGER_INSTANTIATE(has_national_focus_state)
TRIGGER_INSTANTIATE(has_national_focus_province)
TRIGGER_INSTANTIATE(has_province_flag_province)

} // namespace trigger
