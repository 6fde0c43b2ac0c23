// Condition leaves on pops and their strata: needs, militancy, consciousness, literacy, types and totals.
#include "script/trigger/eval/leaf_support.hpp"

namespace trigger {

using namespace leaf_support;

// The stratum belongs to the pop type, not to the pop, so the leaf reads twice: from the pop to
// its type, then from the type to its strata number. Rich is 2 here, while strata_middle_pop tests
// for 1 and strata_poor_pop for 0. A type with strata 1 therefore fails this leaf and passes the
// middle one. Renumbering the strata means changing the three leaves together.
TRIGGER_LEAF(strata_rich_pop) {
	auto const type = read(p, ws.container.pop.poptype);
	return compare_to_true(node.code(), read(type, ws.container.pop_type.strata) == 2);
}
// Slavery at nation scope is one bit of the combined rules mask, so the leaf depends on that field
// being up to date with the nation's issues. The other bits have no influence: 0x80001 still
// passes, while 0x7FFFF gives zero and fails.
TRIGGER_LEAF(is_slave_nation) {
	auto const rules = read(p, ws.container.nation.combined_issue_rules);
	using I = decltype(rules);
	// The mask and the zero are built in the type that read returned, so both sides of the test
	// have the same shape whether the slot holds one nation or several lanes.
	return compare_to_true(node.code(), (rules & I(0x80000)) != I(0));
}
// The capital province stands for the whole state. A state whose capital is not flagged fails even
// if another of its provinces is flagged.
TRIGGER_LEAF(is_slave_state) {
	auto const capital = read(p, ws.container.state_instance.capital);
	return compare_to_true(node.code(), read(capital, ws.container.province.is_slave));
}
TRIGGER_LEAF(is_slave_province) {
	return compare_to_true(node.code(), read(p, ws.container.province.is_slave));
}
// This looks at the pop's own type and not at where it lives. A pop of another type in a slave
// province fails here although is_slave_province passes for that province.
TRIGGER_LEAF(is_slave_pop) {
	// The slave type is a single id from the culture definitions, so it is prepared once as a lane
	// value and compared with the type of the pop in the main slot.
	auto const slaves = lane_value(ws.culture_definitions.slaves);
	return compare_to_true(node.code(), same(read(p, ws.container.pop.poptype), slaves));
}
// The population-weighted average of a demographic key over the main slot's own demographics, for
// the nation, state and province codes of one key alike.
#define TRIGGER_DEMOGRAPHIC_AVERAGE(name, average, key)                                                                  \
	TRIGGER_LEAF(name) {                                                                                                \
		return compare_values_float(node.code(), average(p, demographics_of(ws, p), demographics::key),                 \
			node.get<1>());                                                                                             \
	}

// The three scopes expand to the same body, and the scope enters only through p, from which
// demographics_of finds the matching column. These average_ leaves use average_of, whereas
// militancy_nation, consciousness_nation and their siblings further down use unguarded_average_of.
// That helper is the one difference between, say, average_militancy_nation and militancy_nation,
// so do not fold the pairs together without comparing the two helpers.
TRIGGER_DEMOGRAPHIC_AVERAGE(average_militancy_nation, average_of, militancy)
TRIGGER_DEMOGRAPHIC_AVERAGE(average_militancy_state, average_of, militancy)
TRIGGER_DEMOGRAPHIC_AVERAGE(average_militancy_province, average_of, militancy)
TRIGGER_DEMOGRAPHIC_AVERAGE(average_consciousness_nation, average_of, consciousness)
TRIGGER_DEMOGRAPHIC_AVERAGE(average_consciousness_state, average_of, consciousness)
TRIGGER_DEMOGRAPHIC_AVERAGE(average_consciousness_province, average_of, consciousness)
TRIGGER_MAIN_DEMOGRAPHICS_FAMILY(total_pops,
	return compare_values_float(node.code(), read(p, demographics_of(ws, p), demographics::key(demographics::total)),
		node.get<1>());)
TRIGGER_LEAF(total_pops_pop) {
	// At pop scope the total is that of the province the pop lives in, not the size of the pop. A
	// pop of 50 in a province of 1000 compares 1000 with the payload, and its neighbours in that
	// province get the same answer.
	return compare_values_float(node.code(),
		read(pop_location(ws, p), ws.container.province.demographics, demographics::key(demographics::total)),
		node.get<1>());
}
// The nation, state and province versions ask one helper whether the type is present, and differ
// only in the demographics column they pass. That column must belong to the same kind of object as
// p, because p is what indexes it.
TRIGGER_LEAF(has_pop_type_nation) {
	return compare_to_true(node.code(), has_pops_of_type(ws, p, ws.container.nation.demographics, node.get<1>()));
}
// The presence is looked up in the state's own demographics, so unlike is_slave_state this leaf
// does not go through the capital province.
TRIGGER_LEAF(has_pop_type_state) {
	return compare_to_true(node.code(),
		has_pops_of_type(ws, p, ws.container.state_instance.demographics, node.get<1>()));
}
// The answer comes from the stored demographics and not from a walk over the province's pops, so
// it is as current as those figures are.
TRIGGER_LEAF(has_pop_type_province) {
	return compare_to_true(node.code(), has_pops_of_type(ws, p, ws.container.province.demographics, node.get<1>()));
}
// A pop has a single type, so equality with the payload replaces the demographics lookup of the
// wider scopes. The other pops in its province do not matter, unlike in total_pops_pop.
TRIGGER_LEAF(has_pop_type_pop) {
	return compare_to_true(node.code(), same(read(p, ws.container.pop.poptype), node.slot<1>()));
}
// The arguments are the leaf name, the demographic key and the stratum. The four scopes of a group
// repeat the same key and stratum, so the scope is not an argument of its own. The stratum is
// spelled both in the name and in the last argument; when a row is copied, both have to be
// changed, or the leaf reports another stratum than its name says.
TRIGGER_STRATA(poor_strata_militancy_nation, militancy, poor)
TRIGGER_STRATA(poor_strata_militancy_state, militancy, poor)
TRIGGER_STRATA(poor_strata_militancy_province, militancy, poor)
TRIGGER_STRATA(poor_strata_militancy_pop, militancy, poor)
TRIGGER_STRATA(middle_strata_militancy_nation, militancy, middle)
TRIGGER_STRATA(middle_strata_militancy_state, militancy, middle)
TRIGGER_STRATA(middle_strata_militancy_province, militancy, middle)
TRIGGER_STRATA(middle_strata_militancy_pop, militancy, middle)
TRIGGER_STRATA(rich_strata_militancy_nation, militancy, rich)
TRIGGER_STRATA(rich_strata_militancy_state, militancy, rich)
TRIGGER_STRATA(rich_strata_militancy_province, militancy, rich)
TRIGGER_STRATA(rich_strata_militancy_pop, militancy, rich)
TRIGGER_LEAF(life_needs_pop) {
	// The pop's own satisfaction is compared here, not an average over its province or stratum.
	// The payload is the threshold, and node.code() carries which comparison is wanted.
	return compare_values_float(node.code(), read(p, ws.container.pop.life_needs_satisfaction), node.get<1>());
}
// The three needs levels are separate fields of the pop, so a pop can pass the life needs leaf and
// fail this one with the same threshold.
TRIGGER_LEAF(everyday_needs_pop) {
	return compare_values_float(node.code(), read(p, ws.container.pop.everyday_needs_satisfaction), node.get<1>());
}
// The pop's stored figure is used directly, while the strata leaves for luxury needs further down
// work from the luxury_needs demographic key.
TRIGGER_LEAF(luxury_needs_pop) {
	return compare_values_float(node.code(), read(p, ws.container.pop.luxury_needs_satisfaction), node.get<1>());
}
// The value is the pop's own. The province, state and nation leaves that follow compare a
// population-weighted average instead, so a small discontented pop can pass here while its
// province fails.
TRIGGER_LEAF(consciousness_pop) {
	return compare_values_float(node.code(), read(p, ws.container.pop.consciousness), node.get<1>());
}
// The same expansion as the average_consciousness_ leaves, but through unguarded_average_of. The
// script conditions with and without the prefix thus keep separate leaves.
TRIGGER_DEMOGRAPHIC_AVERAGE(consciousness_province, unguarded_average_of, consciousness)
TRIGGER_DEMOGRAPHIC_AVERAGE(consciousness_state, unguarded_average_of, consciousness)
TRIGGER_DEMOGRAPHIC_AVERAGE(consciousness_nation, unguarded_average_of, consciousness)
TRIGGER_LEAF(literacy_pop) {
	// Literacy is a field of the pop and needs no division by a population, which the averaged
	// versions below do need.
	return compare_values_float(node.code(), read(p, ws.container.pop.literacy), node.get<1>());
}
// Literacy has this unguarded set only; there are no average_literacy_ leaves in this group to
// match the militancy and consciousness ones.
TRIGGER_DEMOGRAPHIC_AVERAGE(literacy_province, unguarded_average_of, literacy)
TRIGGER_DEMOGRAPHIC_AVERAGE(literacy_state, unguarded_average_of, literacy)
TRIGGER_DEMOGRAPHIC_AVERAGE(literacy_nation, unguarded_average_of, literacy)
TRIGGER_LEAF(militancy_pop) {
	// This reads the pop's own militancy, without regard to stratum. The poor, middle and rich
	// strata leaves are the ones that select by stratum.
	return compare_values_float(node.code(), read(p, ws.container.pop.militancy), node.get<1>());
}
// These take the whole population of the scope into the average, whereas the strata militancy
// leaves above restrict it to one stratum.
TRIGGER_DEMOGRAPHIC_AVERAGE(militancy_province, unguarded_average_of, militancy)
TRIGGER_DEMOGRAPHIC_AVERAGE(militancy_state, unguarded_average_of, militancy)
TRIGGER_DEMOGRAPHIC_AVERAGE(militancy_nation, unguarded_average_of, militancy)
TRIGGER_STRATA(rich_strata_life_needs_nation, life_needs, rich)
TRIGGER_STRATA(rich_strata_life_needs_state, life_needs, rich)
TRIGGER_STRATA(rich_strata_life_needs_province, life_needs, rich)
TRIGGER_STRATA(rich_strata_life_needs_pop, life_needs, rich)
TRIGGER_STRATA(rich_strata_everyday_needs_nation, everyday_needs, rich)
TRIGGER_STRATA(rich_strata_everyday_needs_state, everyday_needs, rich)
TRIGGER_STRATA(rich_strata_everyday_needs_province, everyday_needs, rich)
TRIGGER_STRATA(rich_strata_everyday_needs_pop, everyday_needs, rich)
TRIGGER_STRATA(rich_strata_luxury_needs_nation, luxury_needs, rich)
TRIGGER_STRATA(rich_strata_luxury_needs_state, luxury_needs, rich)
TRIGGER_STRATA(rich_strata_luxury_needs_province, luxury_needs, rich)
TRIGGER_STRATA(rich_strata_luxury_needs_pop, luxury_needs, rich)
TRIGGER_STRATA(middle_strata_life_needs_nation, life_needs, middle)
TRIGGER_STRATA(middle_strata_life_needs_state, life_needs, middle)
TRIGGER_STRATA(middle_strata_life_needs_province, life_needs, middle)
TRIGGER_STRATA(middle_strata_life_needs_pop, life_needs, middle)
TRIGGER_STRATA(middle_strata_everyday_needs_nation, everyday_needs, middle)
TRIGGER_STRATA(middle_strata_everyday_needs_state, everyday_needs, middle)
TRIGGER_STRATA(middle_strata_everyday_needs_province, everyday_needs, middle)
TRIGGER_STRATA(middle_strata_everyday_needs_pop, everyday_needs, middle)
TRIGGER_STRATA(middle_strata_luxury_needs_nation, luxury_needs, middle)
TRIGGER_STRATA(middle_strata_luxury_needs_state, luxury_needs, middle)
TRIGGER_STRATA(middle_strata_luxury_needs_province, luxury_needs, middle)
TRIGGER_STRATA(middle_strata_luxury_needs_pop, luxury_needs, middle)
TRIGGER_STRATA(poor_strata_life_needs_nation, life_needs, poor)
TRIGGER_STRATA(poor_strata_life_needs_state, life_needs, poor)
TRIGGER_STRATA(poor_strata_life_needs_province, life_needs, poor)
TRIGGER_STRATA(poor_strata_life_needs_pop, life_needs, poor)
TRIGGER_STRATA(poor_strata_everyday_needs_nation, everyday_needs, poor)
TRIGGER_STRATA(poor_strata_everyday_needs_state, everyday_needs, poor)
TRIGGER_STRATA(poor_strata_everyday_needs_province, everyday_needs, poor)
TRIGGER_STRATA(poor_strata_everyday_needs_pop, everyday_needs, poor)
TRIGGER_STRATA(poor_strata_luxury_needs_nation, luxury_needs, poor)
TRIGGER_STRATA(poor_strata_luxury_needs_state, luxury_needs, poor)
TRIGGER_STRATA(poor_strata_luxury_needs_province, luxury_needs, poor)
TRIGGER_STRATA(poor_strata_luxury_needs_pop, luxury_needs, poor)
TRIGGER_MAIN_DEMOGRAPHICS_FAMILY(variable_pop_type_name,
	auto const k = demographics::to_key(ws, node.get<1>());
	return compare_values_float(node.code(), share_of(p, demographics_of(ws, p), k), node.get<2>());)
TRIGGER_LEAF(variable_pop_type_name_pop) {
	// The share in the pop's province, not of the pop itself.
	auto const k = demographics::to_key(ws, node.get<1>());
	// The node carries two payloads: the first names the pop type and becomes the demographics
	// key, the second is the threshold. The compared number is therefore in position 2, not in
	// position 1 as in total_pops_pop.
	return compare_values_float(node.code(), share_of(pop_location(ws, p), ws.container.province.demographics, k),
		node.get<2>());
}
// The middle stratum is the number 1, tested for equality and not as a lower bound, so a type with
// strata 2 does not pass as middle or better.
TRIGGER_LEAF(strata_middle_pop) {
	auto const type = read(p, ws.container.pop.poptype);
	return compare_to_true(node.code(), read(type, ws.container.pop_type.strata) == 1);
}
// Zero is a real stratum here, not a sign of a missing value: a pop type whose strata field holds
// 0 counts as poor.
TRIGGER_LEAF(strata_poor_pop) {
	auto const type = read(p, ws.container.pop.poptype);
	return compare_to_true(node.code(), read(type, ws.container.pop_type.strata) == 0);
}

// The leaf bodies live in this source file, so a new leaf needs its own row here to be usable from
// other translation units. Macro families are listed under their expanded names: total_pops,
// written once above, appears as total_pops_nation, total_pops_state and total_pops_province.
TRIGGER_INSTANTIATE(strata_rich_pop)
TRIGGER_INSTANTIATE(is_slave_nation)
TRIGGER_INSTANTIATE(is_slave_state)
TRIGGER_INSTANTIATE(is_slave_province)
TRIGGER_INSTANTIATE(is_slave_pop)
TRIGGER_INSTANTIATE(average_militancy_nation)
TRIGGER_INSTANTIATE(average_militancy_state)
TRIGGER_INSTANTIATE(average_militancy_province)
TRIGGER_INSTANTIATE(average_consciousness_nation)
TRIGGER_INSTANTIATE(average_consciousness_state)
TRIGGER_INSTANTIATE(average_consciousness_province)
TRIGGER_INSTANTIATE(total_pops_nation)
TRIGGER_INSTANTIATE(total_pops_state)
TRIGGER_INSTANTIATE(total_pops_province)
TRIGGER_INSTANTIATE(total_pops_pop)
TRIGGER_INSTANTIATE(has_pop_type_nation)
TRIGGER_INSTANTIATE(has_pop_type_state)
TRIGGER_INSTANTIATE(has_pop_type_province)
TRIGGER_INSTANTIATE(has_pop_type_pop)
TRIGGER_INSTANTIATE(poor_strata_militancy_nation)
TRIGGER_INSTANTIATE(poor_strata_militancy_state)
TRIGGER_INSTANTIATE(poor_strata_militancy_province)
TRIGGER_INSTANTIATE(poor_strata_militancy_pop)
TRIGGER_INSTANTIATE(middle_strata_militancy_nation)
TRIGGER_INSTANTIATE(middle_strata_militancy_state)
TRIGGER_INSTANTIATE(middle_strata_militancy_province)
TRIGGER_INSTANTIATE(middle_strata_militancy_pop)
TRIGGER_INSTANTIATE(rich_strata_militancy_nation)
TRIGGER_INSTANTIATE(rich_strata_militancy_state)
TRIGGER_INSTANTIATE(rich_strata_militancy_province)
TRIGGER_INSTANTIATE(rich_strata_militancy_pop)
TRIGGER_INSTANTIATE(life_needs_pop)
TRIGGER_INSTANTIATE(everyday_needs_pop)
TRIGGER_INSTANTIATE(luxury_needs_pop)
TRIGGER_INSTANTIATE(consciousness_pop)
TRIGGER_INSTANTIATE(consciousness_province)
TRIGGER_INSTANTIATE(consciousness_state)
TRIGGER_INSTANTIATE(consciousness_nation)
TRIGGER_INSTANTIATE(literacy_pop)
TRIGGER_INSTANTIATE(literacy_province)
TRIGGER_INSTANTIATE(literacy_state)
TRIGGER_INSTANTIATE(literacy_nation)
TRIGGER_INSTANTIATE(militancy_pop)
TRIGGER_INSTANTIATE(militancy_province)
TRIGGER_INSTANTIATE(militancy_state)
TRIGGER_INSTANTIATE(militancy_nation)
TRIGGER_INSTANTIATE(rich_strata_life_needs_nation)
TRIGGER_INSTANTIATE(rich_strata_life_needs_state)
TRIGGER_INSTANTIATE(rich_strata_life_needs_province)
TRIGGER_INSTANTIATE(rich_strata_life_needs_pop)
TRIGGER_INSTANTIATE(rich_strata_everyday_needs_nation)
TRIGGER_INSTANTIATE(rich_strata_everyday_needs_state)
TRIGGER_INSTANTIATE(rich_strata_everyday_needs_province)
TRIGGER_INSTANTIATE(rich_strata_everyday_needs_pop)
TRIGGER_INSTANTIATE(rich_strata_luxury_needs_nation)
TRIGGER_INSTANTIATE(rich_strata_luxury_needs_state)
TRIGGER_INSTANTIATE(rich_strata_luxury_needs_province)
TRIGGER_INSTANTIATE(rich_strata_luxury_needs_pop)
TRIGGER_INSTANTIATE(middle_strata_life_needs_nation)
TRIGGER_INSTANTIATE(middle_strata_life_needs_state)
TRIGGER_INSTANTIATE(middle_strata_life_needs_province)
TRIGGER_INSTANTIATE(middle_strata_life_needs_pop)
TRIGGER_INSTANTIATE(middle_strata_everyday_needs_nation)
TRIGGER_INSTANTIATE(middle_strata_everyday_needs_state)
TRIGGER_INSTANTIATE(middle_strata_everyday_needs_province)
TRIGGER_INSTANTIATE(middle_strata_everyday_needs_pop)
TRIGGER_INSTANTIATE(middle_strata_luxury_needs_nation)
TRIGGER_INSTANTIATE(middle_strata_luxury_needs_state)
TRIGGER_INSTANTIATE(middle_strata_luxury_needs_province)
TRIGGER_INSTANTIATE(middle_strata_luxury_needs_pop)
TRIGGER_INSTANTIATE(poor_strata_life_needs_nation)
TRIGGER_INSTANTIATE(poor_strata_life_needs_state)
TRIGGER_INSTANTIATE(poor_strata_life_needs_province)
TRIGGER_INSTANTIATE(poor_strata_life_needs_pop)
TRIGGER_INSTANTIATE(poor_strata_everyday_needs_nation)
TRIGGER_INSTANTIATE(poor_strata_everyday_needs_state)
TRIGGER_INSTANTIATE(poor_strata_everyday_needs_province)
TRIGGER_INSTANTIATE(poor_strata_everyday_needs_pop)
TRIGGER_INSTANTIATE(poor_strata_luxury_needs_nation)
TRIGGER_INSTANTIATE(poor_strata_luxury_needs_state)
TRIGGER_INSTANTIATE(poor_strata_luxury_needs_province)
TRIGGER_INSTANTIATE(poor_strata_luxury_needs_pop)
TRIGGER_INSTANTIATE(variable_pop_type_name_nation)
TRIGGER_INSTANTIATE(variable_pop_type_name_state)
TRIGGER_INSTANTIATE(variable_pop_type_name_province)
TRIGGER_INSTANTIATE(variable_pop_type_name_pop)
TRIGGER_INSTANTIATE(strata_middle_pop)
TRIGGER_INSTANTIATE(strata_poor_pop)

} // namespace trigger
