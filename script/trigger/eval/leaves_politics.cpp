// Condition leaves on governments, parties, ideologies, issues, reforms, movements, rebels and the upper house.
#include "script/trigger/eval/leaf_support.hpp"

namespace trigger {

using namespace leaf_support;

TRIGGER_LEAF(government_nation) {
	// The payload is given as a plain id, which is_id compares with the stored government. Where
	// same is used in this file, the payload is passed through slot instead.
	return compare_to_true(node.code(), is_id(read(p, ws.container.nation.government_type), node.get<1>()));
}
TRIGGER_LEAF(government_pop) {
	// The owner is reached in two reads, from pop to province and from province to owner, and the
	// government is then taken from that nation.
	auto const owner = read(read(p, ws.container.pop_location.province), ws.container.province_ownership.nation);
	return compare_to_true(node.code(), is_id(read(owner, ws.container.nation.government_type), node.get<1>()));
}
TRIGGER_LEAF(has_faction_nation) {
	return compare_to_true(node.code(), apply<dcon::nation_id>(p, [&](dcon::nation_id n) {
		// The question is whether the nation has a faction of this type at all, so the search is
		// left to a helper that works on one nation at a time.
		return nation_has_faction_of_type(ws, n, node.get<1>());
	}));
}
TRIGGER_LEAF(has_faction_pop) {
	// This form looks at the pop's own membership and not at its nation: the pop must itself
	// belong to a faction of the type in the payload.
	auto const faction = read(p, ws.container.pop_rebellion_membership.rebel_faction);
	return compare_to_true(node.code(), same(read(faction, ws.container.rebel_faction.type), node.slot<1>()));
}
TRIGGER_LEAF(num_of_revolts_nation) {
	return compare_values_ushort(node.code(), read(p, ws.container.nation.rebel_controlled_count), node.get<1>());
}
TRIGGER_LEAF(revolt_percentage_nation) {
	// The ratio uses the central counts, so rebel control elsewhere does not raise it. With 3 of
	// 12 central provinces held by rebels the payload is compared with 0.25. num_of_revolts_nation
	// above compares a plain count.
	return compare_values_float(node.code(),
		count_ratio(read(p, ws.container.nation.central_rebel_controlled),
			read(p, ws.container.nation.central_province_count)),
		node.get<1>());
}
TRIGGER_LEAF(ruling_party_ideology_pop) {
	auto const party = read(pop_owner(ws, p), ws.container.nation.ruling_party);
	// The ideology belongs to the party, so the path runs from pop to owner, to ruling party, to
	// ideology. A change of ruling party therefore changes the answer at once.
	return compare_to_true(node.code(), same(read(party, ws.container.political_party.ideology), node.slot<1>()));
}
TRIGGER_LEAF(ruling_party_ideology_nation) {
	auto const party = read(p, ws.container.nation.ruling_party);
	return compare_to_true(node.code(), same(read(party, ws.container.political_party.ideology), node.slot<1>()));
}
TRIGGER_LEAF(ruling_party_nation) {
	auto const party = read(p, ws.container.nation.ruling_party);
	int32_t const key = int32_t(node.get<1>().value);
	// Parties are matched by the key of their name and not by party id, so two party records that
	// share a name key both satisfy the condition. Both sides are compared as int32_t.
	return compare_to_true(node.code(), id_value(read(party, ws.container.political_party.name)) == key);
}
TRIGGER_LEAF(is_ideology_enabled) {
	// The flag belongs to the ideology itself and not to a nation, so the answer is the same for
	// whatever scope the condition is tested in.
	return compare_to_true(node.code(), ws.container.ideology.enabled.get(node.get<1>()));
}
TRIGGER_LEAF(political_reform_want_nation) {
	// No guard: a nation without non-colonial population gives 0 / 0 or x / 0, compared as such.
	auto const support = read(p, ws.container.nation.demographics, demographics::key(demographics::political_movement_support));
	// The divisor is the non-colonial population, so people in colonies do not dilute the share.
	auto const population = read(p, ws.container.nation.non_colonial_population);
	// The support is scaled by the define before the division. With support 100, a factor of 2 and
	// a population of 1000 the value compared is 0.2, so changing the define shifts the outcome of
	// existing scripts.
	return compare_values_float(node.code(), support * ws.defines.movement_support_uh_factor / population,
		node.get<1>());
}
TRIGGER_LEAF(political_reform_want_pop) {
	// A pop carries its own desire value, which is compared without the define and without a
	// division, unlike the nation form.
	return compare_values_float(node.code(), read(p, ws.container.pop.political_reform_desire), node.get<1>());
}
TRIGGER_LEAF(social_reform_want_nation) {
	// No guard: a nation without non-colonial population gives 0 / 0 or x / 0, compared as such.
	auto const support = read(p, ws.container.nation.demographics, demographics::key(demographics::social_movement_support));
	// The same divisor as in political_reform_want_nation keeps the two wants comparable; they
	// differ in the demographics key from which the support is read.
	auto const population = read(p, ws.container.nation.non_colonial_population);
	return compare_values_float(node.code(), support * ws.defines.movement_support_uh_factor / population,
		node.get<1>());
}
TRIGGER_LEAF(social_reform_want_pop) {
	return compare_values_float(node.code(), read(p, ws.container.pop.social_reform_desire), node.get<1>());
}
TRIGGER_LEAF(plurality_nation) {
	// The payload is written as a percentage while the column is compared as a fraction: a payload
	// of 50 becomes 0.5. plurality_pop has to divide in the same way.
	return compare_values_float(node.code(), read(p, ws.container.nation.plurality), node.get<1>() / 100.0f);
}
TRIGGER_LEAF(corruption_nation) {
	// Crimes are counted over the central provinces and divided by the number of those provinces,
	// so 2 of 8 give 0.25. The same divisor serves revolt_percentage_nation.
	return compare_values_float(node.code(),
		count_ratio(read(p, ws.container.nation.central_crime_count), read(p, ws.container.nation.central_province_count)),
		node.get<1>());
}
TRIGGER_LEAF(is_next_reform_issue_option_nation) {
	return compare_to_true(node.code(), is_next_issue_option(ws, p, node.get<1>()));
}
TRIGGER_LEAF(is_next_reform_issue_option_pop) {
	// Reforms are a matter of the nation, so the pop is replaced by its owner and the same helper
	// decides.
	return compare_to_true(node.code(), is_next_issue_option(ws, pop_owner(ws, p), node.get<1>()));
}
TRIGGER_LEAF(rebel_power_fraction_nation) {
	return test_never(node.code());
}
TRIGGER_LEAF(controlled_by_rebels_province) {
	// Any faction in the relation is enough, as the test is that the entry is not empty.
	// controlled_by_reb_rebel asks for one particular faction instead.
	return compare_to_true(node.code(), lnot(is_empty(read(p, ws.container.province_rebel_control.rebel_faction))));
}
TRIGGER_LEAF(agree_with_ruling_party_pop) {
	// The pop's support share of the ruling party's ideology, 0 for a pop of no size.
	auto const share = apply<dcon::pop_id>(p, [&](dcon::pop_id x) {
		auto const& c = ws.container;
		// The lookup goes from the pop's province to its owner and from there to the ruling party
		// and its ideology, one record at a time.
		auto const owner = c.province_ownership.nation[c.pop_location.province[x]];
		auto const ideology = c.political_party.ideology[c.nation.ruling_party[owner]];
		// Both cases are left before the share is read: without an ideology there is no key to
		// build, and the negated comparison also catches a size that is not a number. The 0
		// returned is still compared, so a threshold of 0 can be met.
		if(!ideology || !(c.pop.size[x] > 0.0f))
			return 0.0f;
		return get_keyed(c.pop.demographics, x, demographics::pop_key(ws, ideology));
	});
	return compare_values_float(node.code(), share, node.get<1>());
}
TRIGGER_LEAF(election_nation) {
	// The election runs until its end date, which no longer counts.
	uint32_t const today = ws.current_date.value;
	return compare_to_true(node.code(), apply<nation_id>(p, [&](nation_id n) {
		uint32_t const e = ws.container.nation.election_ends[n].value;
		// With an end date of 400 the condition holds on day 399 and fails on day 400. A date of
		// zero means that no election is recorded and gives false.
		return e != 0 && e > today;
	}));
}
TRIGGER_LEAF(pop_majority_issue_nation) {
	// The dominant option is read from a column and not worked out here, so the answer is as
	// current as its last update. The state, province and pop forms read the column of their own
	// record in the same way.
	return compare_to_true(node.code(), same(read(p, ws.container.nation.dominant_issue_option), node.slot<1>()));
}
TRIGGER_LEAF(pop_majority_issue_state) {
	return compare_to_true(node.code(),
		same(read(p, ws.container.state_instance.dominant_issue_option), node.slot<1>()));
}
TRIGGER_LEAF(pop_majority_issue_province) {
	return compare_to_true(node.code(), same(read(p, ws.container.province.dominant_issue_option), node.slot<1>()));
}
TRIGGER_LEAF(pop_majority_issue_pop) {
	return compare_to_true(node.code(), same(read(p, ws.container.pop.dominant_issue_option), node.slot<1>()));
}
TRIGGER_LEAF(pop_majority_ideology_nation) {
	// This parallels the issue test but compares ideologies, with the plain payload id passed to
	// is_id.
	return compare_to_true(node.code(), is_id(read(p, ws.container.nation.dominant_ideology), node.get<1>()));
}
TRIGGER_LEAF(pop_majority_ideology_state) {
	return compare_to_true(node.code(),
		is_id(read(p, ws.container.state_instance.dominant_ideology), node.get<1>()));
}
TRIGGER_LEAF(pop_majority_ideology_province) {
	return compare_to_true(node.code(), is_id(read(p, ws.container.province.dominant_ideology), node.get<1>()));
}
TRIGGER_LEAF(pop_majority_ideology_pop) {
	return compare_to_true(node.code(), is_id(read(p, ws.container.pop.dominant_ideology), node.get<1>()));
}
TRIGGER_LEAF(revanchism_nation) {
	return compare_values_float(node.code(), read(p, ws.container.nation.revanchism), node.get<1>());
}
TRIGGER_LEAF(revanchism_pop) {
	// The value is the owner's, used unscaled. lost_national_nation tests the complement of the
	// same column.
	return compare_values_float(node.code(), read(pop_owner(ws, p), ws.container.nation.revanchism), node.get<1>());
}
TRIGGER_LEAF(social_movement_strength_nation) {
	return compare_values_float(node.code(), apply<nation_id>(p, [&](nation_id n) {
		// The strongest social movement is found first, and its support is then turned into a
		// strength for this nation. The political leaf differs just in which movement it looks
		// for, so the two values are on the same footing.
		return movement_strength(ws, n, strongest_social_movement_support(ws, n));
	}), node.get<1>());
}
TRIGGER_LEAF(political_movement_strength_nation) {
	return compare_values_float(node.code(), apply<nation_id>(p, [&](nation_id n) {
		return movement_strength(ws, n, strongest_political_movement_support(ws, n));
	}), node.get<1>());
}
TRIGGER_LEAF(social_movement_bool_pop) {
	// The last argument separates this test from the political one: 2 is passed here and 1 there.
	// Exchanging them would exchange the two conditions.
	return compare_to_true(node.code(), in_movement_of_type(ws, p, 2));
}
TRIGGER_LEAF(political_movement_bool_pop) {
	return compare_to_true(node.code(), in_movement_of_type(ws, p, 1));
}
TRIGGER_LEAF(upper_house) {
	auto const ideology = node.get<3>();
	// The payload is a fraction while the column holds percentages, so 0.25 in a script is
	// compared as 25. This is the opposite conversion to plurality_nation. The ideology stands at
	// position 3, behind the threshold at position 1.
	return compare_values_float(node.code(), read_keyed(p, ws.container.nation.upper_house, ideology),
		node.get<1>() * 100.0f);
}
// Party loyalty in the payload province: no slot is read.
TRIGGER_LEAF(party_loyalty_nation_province_id) {
	// Position 1 gives the province, position 2 the threshold and position 3 the key that selects
	// the loyalty. As the scope plays no part, the sibling leaves share this body, and a change to
	// the payload order must be made in each of them.
	return compare_values_float_short(node.code(), party_loyalty_in(ws, node.get<1>(), node.get<3>()), node.get<2>());
}
TRIGGER_LEAF(party_loyalty_from_nation_province_id) {
	return compare_values_float_short(node.code(), party_loyalty_in(ws, node.get<1>(), node.get<3>()), node.get<2>());
}
TRIGGER_LEAF(party_loyalty_province_province_id) {
	return compare_values_float_short(node.code(), party_loyalty_in(ws, node.get<1>(), node.get<3>()), node.get<2>());
}
TRIGGER_LEAF(party_loyalty_from_province_province_id) {
	return compare_values_float_short(node.code(), party_loyalty_in(ws, node.get<1>(), node.get<3>()), node.get<2>());
}
TRIGGER_LEAF(party_loyalty_from_province) {
	// Here the province comes from f, whose index is turned into a province id. With no province
	// in the payload the other entries move up: the threshold is at position 1 and the loyalty key
	// at position 2.
	return compare_values_float_short(node.code(),
		party_loyalty_in(ws, dcon::province_id::from_index(f.index), node.get<2>()),
		node.get<1>());
}
TRIGGER_LEAF(party_loyalty_province_from_nation) {
	// The province is p itself, so province_loyalty is used in place of party_loyalty_in. The
	// payload order is that of party_loyalty_from_province, and f is not read.
	return compare_values_float_short(node.code(), province_loyalty(ws, p, node.get<2>()), node.get<1>());
}
// One body yields the nation, state and province leaves. Their demographics hold totals, so
// share_of is needed to get a share before the comparison. The pop form is written separately
// below because it must skip that step.
TRIGGER_MAIN_DEMOGRAPHICS_FAMILY(variable_ideology_name,
	auto const k = demographics::to_key(ws, node.get<1>());
	return compare_values_float(node.code(), share_of(p, demographics_of(ws, p), k), node.get<2>());)
// A pop's demographics hold shares already.
TRIGGER_LEAF(variable_ideology_name_pop) {
	// Pop demographics have their own key function. A key from to_key belongs to the layout of the
	// larger scopes and must not be used here.
	auto const k = demographics::pop_key(ws, node.get<1>());
	return compare_values_float(node.code(), read(p, ws.container.pop.demographics, k), node.get<2>());
}
// The steps are those of variable_ideology_name, with an issue option as the source of the key.
TRIGGER_MAIN_DEMOGRAPHICS_FAMILY(variable_issue_name,
	auto const k = demographics::to_key(ws, node.get<1>());
	return compare_values_float(node.code(), share_of(p, demographics_of(ws, p), k), node.get<2>());)
TRIGGER_LEAF(variable_issue_name_pop) {
	auto const k = demographics::pop_key(ws, node.get<1>());
	return compare_values_float(node.code(), read(p, ws.container.pop.demographics, k), node.get<2>());
}
// This family covers nation, state, province and pop, and the body works on the main_nation of
// each. Position 1 names the issue group and position 2 the option that must be in force in it.
TRIGGER_MAIN_NATION_FAMILY(variable_issue_group_name,
	return compare_to_true(node.code(), has_option(main_nation, ws.container.nation.issues, node.get<1>(), node.slot<2>()));)
TRIGGER_LEAF(party_loyalty_province_from_province) {
	return compare_values_float_short(node.code(), province_loyalty(ws, p, node.get<2>()), node.get<1>());
}
TRIGGER_LEAF(party_loyalty_province) {
	return compare_values_float_short(node.code(), province_loyalty(ws, p, node.get<2>()), node.get<1>());
}
// Movements are not tested through this code.
TRIGGER_LEAF(political_movement_bool_from_rebel) {
	return test_never(node.code());
}
TRIGGER_LEAF(social_movement_bool_from_rebel) {
	return test_never(node.code());
}
TRIGGER_LEAF(is_next_reform_reform_option_nation) {
	// Reform options have their own helper, separate from the one for issue options, so the two
	// kinds of payload id are not mixed.
	return compare_to_true(node.code(), is_next_reform_option(ws, p, node.get<1>()));
}
TRIGGER_LEAF(is_next_reform_reform_option_pop) {
	return compare_to_true(node.code(), is_next_reform_option(ws, pop_owner(ws, p), node.get<1>()));
}
// This matches variable_issue_group_name but looks in the reforms column, so its payload must name
// a reform group and a reform option.
TRIGGER_MAIN_NATION_FAMILY(variable_reform_group_name,
	return compare_to_true(node.code(), has_option(main_nation, ws.container.nation.reforms, node.get<1>(), node.slot<2>()));)
TRIGGER_LEAF(plurality_pop) {
	// The division by 100 repeats that of plurality_nation, so that a threshold such as 50 means
	// the same in both scopes.
	return compare_values_float(node.code(), read(pop_owner(ws, p), ws.container.nation.plurality),
		node.get<1>() / 100.0f);
}
TRIGGER_LEAF(ruling_party_ideology_province) {
	// The owner's ruling party decides, not that of a nation occupying the province.
	auto const party = read(province_owner(ws, p), ws.container.nation.ruling_party);
	return compare_to_true(node.code(), same(read(party, ws.container.political_party.ideology), node.slot<1>()));
}

// The names follow the definitions above. The demographics families appear here for nation, state
// and province, with their pop forms defined by hand, while the main nation families include the
// pop form themselves.
TRIGGER_INSTANTIATE(government_nation)
TRIGGER_INSTANTIATE(government_pop)
TRIGGER_INSTANTIATE(has_faction_nation)
TRIGGER_INSTANTIATE(has_faction_pop)
TRIGGER_INSTANTIATE(num_of_revolts_nation)
TRIGGER_INSTANTIATE(revolt_percentage_nation)
TRIGGER_INSTANTIATE(ruling_party_ideology_pop)
TRIGGER_INSTANTIATE(ruling_party_ideology_nation)
TRIGGER_INSTANTIATE(ruling_party_nation)
TRIGGER_INSTANTIATE(is_ideology_enabled)
TRIGGER_INSTANTIATE(political_reform_want_nation)
TRIGGER_INSTANTIATE(political_reform_want_pop)
TRIGGER_INSTANTIATE(social_reform_want_nation)
TRIGGER_INSTANTIATE(social_reform_want_pop)
TRIGGER_INSTANTIATE(plurality_nation)
TRIGGER_INSTANTIATE(corruption_nation)
TRIGGER_INSTANTIATE(is_next_reform_issue_option_nation)
TRIGGER_INSTANTIATE(is_next_reform_issue_option_pop)
TRIGGER_INSTANTIATE(rebel_power_fraction_nation)
TRIGGER_INSTANTIATE(controlled_by_rebels_province)
TRIGGER_INSTANTIATE(agree_with_ruling_party_pop)
TRIGGER_INSTANTIATE(election_nation)
TRIGGER_INSTANTIATE(pop_majority_issue_nation)
TRIGGER_INSTANTIATE(pop_majority_issue_state)
TRIGGER_INSTANTIATE(pop_majority_issue_province)
TRIGGER_INSTANTIATE(pop_majority_issue_pop)
TRIGGER_INSTANTIATE(pop_majority_ideology_nation)
TRIGGER_INSTANTIATE(pop_majority_ideology_state)
TRIGGER_INSTANTIATE(pop_majority_ideology_province)
TRIGGER_INSTANTIATE(pop_majority_ideology_pop)
TRIGGER_INSTANTIATE(revanchism_nation)
TRIGGER_INSTANTIATE(revanchism_pop)
TRIGGER_INSTANTIATE(social_movement_strength_nation)
TRIGGER_INSTANTIATE(political_movement_strength_nation)
TRIGGER_INSTANTIATE(social_movement_bool_pop)
TRIGGER_INSTANTIATE(political_movement_bool_pop)
TRIGGER_INSTANTIATE(upper_house)
TRIGGER_INSTANTIATE(party_loyalty_nation_province_id)
TRIGGER_INSTANTIATE(party_loyalty_from_nation_province_id)
TRIGGER_INSTANTIATE(party_loyalty_province_province_id)
TRIGGER_INSTANTIATE(party_loyalty_from_province_province_id)
TRIGGER_INSTANTIATE(party_loyalty_from_province)
TRIGGER_INSTANTIATE(party_loyalty_province_from_nation)
TRIGGER_INSTANTIATE(variable_ideology_name_nation)
TRIGGER_INSTANTIATE(variable_ideology_name_state)
TRIGGER_INSTANTIATE(variable_ideology_name_province)
TRIGGER_INSTANTIATE(variable_ideology_name_pop)
TRIGGER_INSTANTIATE(variable_issue_name_nation)
TRIGGER_INSTANTIATE(variable_issue_name_state)
TRIGGER_INSTANTIATE(variable_issue_name_province)
TRIGGER_INSTANTIATE(variable_issue_name_pop)
TRIGGER_INSTANTIATE(variable_issue_group_name_nation)
TRIGGER_INSTANTIATE(variable_issue_group_name_state)
TRIGGER_INSTANTIATE(variable_issue_group_name_province)
TRIGGER_INSTANTIATE(variable_issue_group_name_pop)
TRIGGER_INSTANTIATE(party_loyalty_province_from_province)
TRIGGER_INSTANTIATE(party_loyalty_province)
TRIGGER_INSTANTIATE(political_movement_bool_from_rebel)
TRIGGER_INSTANTIATE(social_movement_bool_from_rebel)
TRIGGER_INSTANTIATE(is_next_reform_reform_option_nation)
TRIGGER_INSTANTIATE(is_next_reform_reform_option_pop)
TRIGGER_INSTANTIATE(variable_reform_group_name_nation)
TRIGGER_INSTANTIATE(variable_reform_group_name_state)
TRIGGER_INSTANTIATE(variable_reform_group_name_province)
TRIGGER_INSTANTIATE(variable_reform_group_name_pop)
TRIGGER_INSTANTIATE(plurality_pop)
TRIGGER_INSTANTIATE(ruling_party_ideology_province)

} // namespace trigger
