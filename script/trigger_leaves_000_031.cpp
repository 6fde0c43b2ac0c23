// Condition codes 0 to 31: the date, rank, technologies, life rating, unowned neighbours, state
// membership, unemployment, slavery, independence, national minorities, government, capital,
// technology school and a nation's primary and accepted cultures.
#include "gamerules/demographics.hpp"
#include "script/trigger_eval_leaf.hpp"
#include "script/trigger_object_tests.hpp"

namespace trigger {

namespace {

// Province of a payload or slot as a state definition, null for ids beyond the province count.
dcon::state_definition_id guarded_state_of(sys::state const& ws, dcon::province_id p) {
	// An id's value is one above its index, so a value equal to the province count is still the
	// last province. With 10 provinces, value 10 (index 9) is looked up and value 11 gives the
	// null definition.
	if(p.value > ws.container.province_size())
		return dcon::state_definition_id{};
	return ws.container.province_get_state(p);
}

// Steps E: the population is not all of the nation's primary culture.
template<typename Arr, typename Id>
bool has_national_minority(sys::state const& ws, dcon::nation_id n, Arr const& arr, Id x) {
	// A nation with no primary culture takes 0 as its share, so a population above zero then
	// counts as a minority. An empty population gives 0 against 0 and is false.
	auto const c = ws.container.nation.primary_culture[n];
	float const v = c ? arr.get(x, demographics::to_key(ws, c)) : 0.0f;
	float const t = arr.get(x, demographics::key(demographics::total));
	// The comparison is exact, with no tolerance: 100 of 100 is false, 99 of 100 is true.
	return v != t;
}

// Steps M: 1 - employed / employable, 0 when nobody is employable.
template<typename S, typename Arr>
auto unemployment_of(S s, Arr const& arr) {
	auto const e = read(s, arr, demographics::key(demographics::employable));
	auto const w = read(s, arr, demographics::key(demographics::employed));
	// With 200 employable and 150 employed the result is 1 - 0.75 = 0.25. The quotient is computed
	// before choose picks, so where employable is 0 the useless quotient is dropped in favour of
	// 0.
	return choose(e > decltype(e)(0.0f), decltype(e)(1.0f) - w / e, decltype(e)(0.0f));
}

} // namespace

// The test of code 272 under its own name.
bool has_empty_adjacent_state(sys::state const& ws, int32_t province) {
	return has_empty_adjacent_province(ws, dcon::province_id::from_index(province));
}

// Tests four candidate province indices at once: land, not in the given state instance, and
// without an owner. An index of -1 also passes the land test, being below first_sea_index, so the
// caller must mask off its padding lanes.
ve::vbitfield_type state_adjacent_unowned_filter_4(sys::state const& ws, int32_t state, int32_t first_sea_index,
	ve::int_vector candidates) {
	gath const q{candidates};
	// Sea provinces are numbered from first_sea_index upward, so this single comparison keeps the
	// land ones.
	auto const land = candidates < ve::int_vector(first_sea_index);
	auto const outside = indices(read(q, ws.container.province.state_membership)) != ve::int_vector(state);
	auto const unowned = is_empty(read(q, ws.container.province_ownership.nation));
	return land & outside & unowned;
}

// Collects the neighbours of the state's provinces into groups of four for the filter above and
// stops at the first hit. A neighbour shared by two provinces may be queued twice, which does no
// harm because just existence is asked.
bool state_has_empty_adjacent_state(sys::state const& ws, int32_t state) {
	auto const& c = ws.container;
	auto const s = dcon::state_instance_id::from_index(state);
	auto const owner = c.state_ownership.nation[s];
	int32_t const first_sea = ws.province_definitions.first_sea_province.index();
	int32_t group[4] = {-1, -1, -1, -1};
	int32_t filled = 0;
	auto test_group = [&]() {
		auto const hits = state_adjacent_unowned_filter_4(ws, state, first_sea,
			ve::int_vector(group[0], group[1], group[2], group[3]));
		// Keeps the lanes that hold a queued neighbour: with filled at 2, lanes 0 and 1 count and
		// the two -1 lanes cannot produce a hit.
		return ve::any(hits & ve::lanes_below(filled));
	};
	for(auto p : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
		// The loop runs over the state definition, whose provinces may belong to several nations.
		// Those not held by this instance's owner are not part of the instance and must not
		// contribute neighbours.
		if(c.province_ownership.nation[p] != owner)
			continue;
		for(auto row : c.province_adjacency_of_connected_provinces(p)) {
			// An adjacency row stores its two ends in no order relative to p, so when end 0 is p
			// itself the neighbour is end 1.
			auto q = c.province_adjacency_get_connected_provinces(row, 0);
			if(q == p)
				q = c.province_adjacency_get_connected_provinces(row, 1);
			if(!q)
				continue;
			group[filled++] = q.index();
			if(filled == 4) {
				if(test_group())
					return true;
				filled = 0;
				group[0] = group[1] = group[2] = group[3] = -1;
			}
		}
	}
	// Tests the incomplete last group. Six neighbours make one full group inside the loop and
	// leave two for here; with nothing left over the answer is false without another filter call.
	return filled > 0 && test_group();
}

// Leaf bodies receive ws, node and the slots from the macro. node[0] goes to the comparison
// helpers and the payload starts at node[1]; this leaf reads none of them.
TRIGGER_LEAF(0) {
	return true;
}
TRIGGER_LEAF(1) {
	// The current date is converted relative to start_date, so both are needed to obtain a
	// calendar year.
	int32_t const year = ws.current_date.to_ymd(ws.start_date).year;
	return compare_values_int_ushort(node[0], year, node[1]);
}
TRIGGER_LEAF(2) {
	int32_t const month = ws.current_date.to_ymd(ws.start_date).month;
	return compare_values_ushort_int(node[0], month, int32_t(node[1]));
}
TRIGGER_LEAF(3) {
	return compare_to_true(node[0], read(p, ws.container.province.is_coast));
}
// With payload 8 and ge, rank 5 holds (8 >= 5) and rank 9 fails. Swapping the operands would
// reverse the meaning of the condition.
TRIGGER_LEAF(4) {
	// The payload stands on the left: the default ge holds for ranks up to the payload.
	return compare_op(node[0], int32_t(node[1]), read(p, ws.container.nation.rank));
}
TRIGGER_LEAF(5) {
	return compare_to_true(node[0], read(p, ws.container.nation.active_technologies, dcon::technology_id(node[1])));
}
TRIGGER_LEAF(6) {
	auto const type = read(p, ws.container.pop.poptype);
	return compare_to_true(node[0], read(type, ws.container.pop_type.strata) == 2);
}
// The payload word is reinterpreted as signed, so 0xFFFF stands for -1 and not 65535.
TRIGGER_LEAF(7) {
	return compare_values_uchar_short(node[0], read(p, ws.container.province.life_rating), int16_t(node[1]));
}
// A state is judged by the life rating of its capital province alone; its other provinces are not
// read.
TRIGGER_LEAF(8) {
	auto const capital = read(p, ws.container.state_instance.capital);
	return compare_values_uchar_short(node[0], read(capital, ws.container.province.life_rating), int16_t(node[1]));
}
TRIGGER_LEAF(9) {
	return compare_to_true(node[0],
		apply<dcon::province_id>(p, [&](dcon::province_id x) { return has_empty_adjacent_state(ws, x.index()); }));
}
// The lambda handles one state at a time, since the neighbour search already uses four lanes
// internally.
TRIGGER_LEAF(10) {
	return compare_to_true(node[0], apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id x) {
		return state_has_empty_adjacent_state(ws, x.index());
	}));
}
TRIGGER_LEAF(11) {
	auto const target = lane_value(guarded_state_of(ws, dcon::province_id(node[1])));
	auto const own = apply<dcon::province_id>(p, [&](dcon::province_id x) { return guarded_state_of(ws, x); });
	return compare_to_true(node[0], same(own, target));
}
// Compares definitions, not instances: two instances of one definition under different owners both
// match a payload province lying in that definition.
TRIGGER_LEAF(12) {
	auto const target = lane_value(guarded_state_of(ws, dcon::province_id(node[1])));
	return compare_to_true(node[0], same(read(p, ws.container.state_instance.definition), target));
}
// Reads no slot, so the result depends on the node alone. payload_float takes an address because a
// float spans two 16-bit words, node[1] and node[2].
TRIGGER_LEAF(13) {
	return compare_values_float(node[0], 100.0f, payload_float(node + 1));
}
// The value is a fraction, so a payload of 0.25 means a quarter of the employable people.
TRIGGER_LEAF(14) {
	return compare_values_float(node[0], unemployment_of(p, ws.container.nation.demographics), payload_float(node + 1));
}
TRIGGER_LEAF(15) {
	return compare_values_float(node[0], unemployment_of(p, ws.container.state_instance.demographics),
		payload_float(node + 1));
}
TRIGGER_LEAF(16) {
	return compare_values_float(node[0], unemployment_of(p, ws.container.province.demographics), payload_float(node + 1));
}
TRIGGER_LEAF(17) {
	// 1 - employment / size for pop types with unemployment; 0 otherwise and for pops of no size.
	auto const type = read(p, ws.container.pop.poptype);
	auto const size = read(p, ws.container.pop.size);
	auto const employment = read(p, ws.container.pop.employment);
	using F = decltype(size);
	// The size test keeps the 0 / 0 quotient of an empty pop from being chosen. A pop of 1000 with
	// 750 employed gives 0.25.
	auto const counts = land(read(type, ws.container.pop_type.has_unemployment), size > F(0.0f));
	auto const value = choose(counts, F(1.0f) - employment / size, F(0.0f));
	return compare_values_float(node[0], value, payload_float(node + 1));
}
TRIGGER_LEAF(18) {
	auto const rules = read(p, ws.container.nation.combined_issue_rules);
	using I = decltype(rules);
	// Isolates one bit of the rule set; the other rules have no influence on the result.
	return compare_to_true(node[0], (rules & I(0x80000)) != I(0));
}
// As with the life rating, the capital province answers for the whole state.
TRIGGER_LEAF(19) {
	auto const capital = read(p, ws.container.state_instance.capital);
	return compare_to_true(node[0], read(capital, ws.container.province.is_slave));
}
TRIGGER_LEAF(20) {
	return compare_to_true(node[0], read(p, ws.container.province.is_slave));
}
TRIGGER_LEAF(21) {
	auto const slaves = lane_value(ws.culture_definitions.slaves);
	return compare_to_true(node[0], same(read(p, ws.container.pop.poptype), slaves));
}
// Independent means having no ruler. An id beyond the nation count is turned into a null ruler
// before the array is indexed, and so also passes as independent.
TRIGGER_LEAF(22) {
	auto const ruler = apply<dcon::nation_id>(p, [&](dcon::nation_id n) {
		return n.value > ws.container.nation_size() ? dcon::nation_id{} : ws.container.overlord.ruler[n];
	});
	return compare_to_true(node[0], is_empty(ruler));
}
// The population is the province's own, while the culture it is measured against is that of the
// province's owner.
TRIGGER_LEAF(23) {
	return compare_to_true(node[0], apply<dcon::province_id>(p, [&](dcon::province_id x) {
		return has_national_minority(ws, ws.container.province_ownership.nation[x], ws.container.province.demographics, x);
	}));
}
TRIGGER_LEAF(24) {
	return compare_to_true(node[0], apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id x) {
		return has_national_minority(ws, ws.container.state_ownership.nation[x], ws.container.state_instance.demographics,
			x);
	}));
}
TRIGGER_LEAF(25) {
	return compare_to_true(node[0], apply<dcon::nation_id>(p, [&](dcon::nation_id x) {
		return has_national_minority(ws, x, ws.container.nation.demographics, x);
	}));
}
// Just the low byte of the payload takes part: 0x0103 is compared as 3.
TRIGGER_LEAF(26) {
	return compare_to_true(node[0], id_value(read(p, ws.container.nation.government_type)) == int32_t(node[1] & 0xFF));
}
TRIGGER_LEAF(27) {
	auto const owner = read(read(p, ws.container.pop_location.province), ws.container.province_ownership.nation);
	return compare_to_true(node[0], id_value(read(owner, ws.container.nation.government_type)) == int32_t(node[1] & 0xFF));
}
TRIGGER_LEAF(28) {
	return compare_to_true(node[0], same(read(p, ws.container.nation.capital), payload_slot(node[1])));
}
TRIGGER_LEAF(29) {
	return compare_to_true(node[0], same(read(p, ws.container.nation.tech_school), payload_slot(node[1])));
}
TRIGGER_LEAF(30) {
	return compare_to_true(node[0], same(read(p, ws.container.nation.primary_culture), payload_slot(node[1])));
}
// Reads the accepted-culture flags and nothing else. The primary culture, tested by code 30,
// passes here just when its own flag is set too.
TRIGGER_LEAF(31) {
	return compare_to_true(node[0], read(p, ws.container.nation.accepted_cultures, dcon::culture_id(node[1])));
}

// A leaf defined above needs its entry here. The tens form covers ten consecutive codes; 30 and 31
// are listed singly because 32 to 39 are defined with the next range.
TRIGGER_INSTANTIATE(0)
TRIGGER_INSTANTIATE(1)
TRIGGER_INSTANTIATE(2)
TRIGGER_INSTANTIATE(3)
TRIGGER_INSTANTIATE(4)
TRIGGER_INSTANTIATE(5)
TRIGGER_INSTANTIATE(6)
TRIGGER_INSTANTIATE(7)
TRIGGER_INSTANTIATE(8)
TRIGGER_INSTANTIATE(9)
TRIGGER_INSTANTIATE_TENS(1)
TRIGGER_INSTANTIATE_TENS(2)
TRIGGER_INSTANTIATE(30)
TRIGGER_INSTANTIATE(31)

} // namespace trigger
