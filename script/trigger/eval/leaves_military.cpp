// Condition leaves on wars, armies and navies, casus belli, truces, mobilisation, blockades and war scores.
#include "script/trigger/eval/leaf_support.hpp"

namespace trigger {

using namespace leaf_support;

// The war flag is stored on the nation, so a pop is first taken to its owner by pop_owner and the
// flag is read there. war_nation makes the same test without that step because its p already is a
// nation. war_exhaustion_pop and is_disarmed_pop take the same route through the owner.
TRIGGER_LEAF(war_pop) {
	return compare_to_true(node.code(), read(pop_owner(ws, p), ws.container.nation.is_at_war));
}
TRIGGER_LEAF(war_nation) {
	return compare_to_true(node.code(), read(p, ws.container.nation.is_at_war));
}
// The payload is compared with the stored figure as it stands, so scripts must write it in the
// units of the nation column. The pop and province forms below differ just in how they find the
// nation, and a change of scale would have to reach them as well.
TRIGGER_LEAF(war_exhaustion_nation) {
	return compare_values_float(node.code(), read(p, ws.container.nation.war_exhaustion), node.get<1>());
}
TRIGGER_LEAF(blockade_nation) {
	// The test is on a ratio of two stored counts, both limited to the central ones, so the
	// payload is a fraction: with 2 of 5 ports blockaded it is compared with 0.4.
	return compare_values_float(node.code(),
		count_ratio(read(p, ws.container.nation.central_blockaded), read(p, ws.container.nation.central_ports)),
		node.get<1>());
}
TRIGGER_LEAF(casus_belli_tag_nation) {
	// The payload holds a tag while cb_lanes takes a nation in its last place, so holder_of first
	// finds the nation that holds the tag now. The same node can therefore refer to another nation
	// once the tag changes hands.
	return compare_to_true(node.code(), cb_lanes(ws, p, holder_of(ws, node.slot<1>())));
}
TRIGGER_LEAF(casus_belli_from_nation) {
	return compare_to_true(node.code(), cb_lanes(ws, p, f));
}
// One body yields the _this_nation, _this_state, _this_province and _this_pop leaves that are
// instantiated at the end. The body works on this_nation and so needs no lookup of its own for the
// different kinds of scope.
TRIGGER_THIS_NATION_FAMILY(casus_belli_this, return compare_to_true(node.code(), cb_lanes(ws, p, this_nation));)
TRIGGER_LEAF(is_blockaded_province) {
	return compare_to_true(node.code(), read(p, ws.container.province.is_blockaded));
}
TRIGGER_LEAF(units_in_province_province) {
	// The count is turned into int32_t inside the lambda and the payload is cast to the same type,
	// so compare_op gets signed values of one width on both sides.
	auto const count = apply<dcon::province_id>(p, [&](dcon::province_id x) {
		return int32_t(count_regiments_in_province(ws, x));
	});
	return compare_op(node.code(), count, int32_t(node.get<1>()));
}
// Unlike units_in_province_province, this asks a yes or no question about one nation's units, so
// there is no number in the payload and the result goes through compare_to_true.
TRIGGER_LEAF(units_in_province_from_nation) {
	return compare_to_true(node.code(), units_lanes(ws, p, f));
}
TRIGGER_THIS_NATION_FAMILY(units_in_province_this, return compare_to_true(node.code(), units_lanes(ws, p, this_nation));)
TRIGGER_LEAF(war_with_tag_nation) {
	return compare_to_true(node.code(), war_lanes(ws, holder_of(ws, node.slot<1>()), p));
}
TRIGGER_LEAF(war_with_from_nation) {
	return compare_to_true(node.code(), war_lanes(ws, p, f));
}
TRIGGER_THIS_NATION_FAMILY(war_with_this, return compare_to_true(node.code(), war_lanes(ws, p, this_nation));)
TRIGGER_LEAF(unit_in_battle_province) {
	return test_never(node.code());
}
TRIGGER_LEAF(total_amount_of_divisions_nation) {
	// The column is read directly, without counting regiments here, so the answer is as current as
	// the last update of active_regiments. total_amount_of_ships_nation below calls count_ships
	// during the test instead.
	return compare_values_ushort_int(node.code(), read(p, ws.container.nation.active_regiments), int32_t(node.get<1>()));
}
TRIGGER_LEAF(lost_national_nation) {
	auto const revanchism = read(p, ws.container.nation.revanchism);
	// The value tested is the complement of revanchism: a stored 0.3 is compared as 0.7, so a
	// higher revanchism lowers it. The 1.0f is converted to the type that read returned, which
	// keeps the subtraction valid whichever type that is.
	return compare_values_float(node.code(), decltype(revanchism)(1.0f) - revanchism, node.get<1>());
}
TRIGGER_LEAF(total_amount_of_ships_nation) {
	auto const ships = apply<dcon::nation_id>(p, [&](dcon::nation_id n) { return int32_t(count_ships(ws, n)); });
	return compare_op(node.code(), ships, int32_t(node.get<1>()));
}
TRIGGER_LEAF(recruited_percentage_nation) {
	return compare_values_float(node.code(), 0.0f, node.get<1>());
}
TRIGGER_LEAF(recruited_percentage_pop) {
	return compare_values_float(node.code(), 0.0f, node.get<1>());
}
TRIGGER_LEAF(truce_with_tag_nation) {
	// The tag goes to has_truce_with_identity as it is, without holder_of, since that helper takes
	// an identity and not a nation. Reading it before the lambda saves decoding the payload again
	// for each nation.
	auto const tag = node.get<1>();
	return compare_to_true(node.code(),
		apply<dcon::nation_id>(p, [&](dcon::nation_id n) { return has_truce_with_identity(ws, n, tag); }));
}
TRIGGER_LEAF(truce_with_from_nation) {
	// Here both sides are nations already, so the lane helper is used in place of the lookup by
	// identity in truce_with_tag_nation.
	return compare_to_true(node.code(), truce_lanes(ws, p, f));
}
TRIGGER_THIS_NATION_FAMILY(truce_with_this, return compare_to_true(node.code(), truce_lanes(ws, p, this_nation));)
TRIGGER_LEAF(has_leader_nation) {
	// The leader is looked for by the name in the payload, among those has_leader_named finds for
	// the nation, so the test follows the name and not a particular leader record.
	auto const name = node.get<1>();
	return compare_to_true(node.code(),
		apply<dcon::nation_id>(p, [&](dcon::nation_id n) { return has_leader_named(ws, n, name); }));
}
TRIGGER_LEAF(has_recently_lost_war_nation) {
	// Lost within 1825 days, today included; the sum wraps as an unsigned day count.
	uint32_t const today = ws.current_date.value;
	return compare_to_true(node.code(), apply<nation_id>(p, [&](nation_id n) {
		// The date is taken as a plain unsigned number, which is what makes the sum and the
		// comparison below work on days.
		uint32_t const d = ws.container.nation.last_war_loss[n].value;
		// A loss on day 1000 counts up to and including day 2825 and no longer on day 2826. Zero
		// stands for no recorded loss and needs its own test: without it, a nation that has lost
		// nothing would pass on days 0 to 1825.
		return d != 0 && today <= d + 1825u;
	}));
}
TRIGGER_LEAF(is_mobilised_nation) {
	return compare_to_true(node.code(), read(p, ws.container.nation.is_mobilized));
}
TRIGGER_LEAF(mobilisation_size_nation) {
	// Modifier values share one keyed column, so the offset must be wrapped in the column's key
	// type before read_keyed can pick the mobilisation entry. What is compared is that modifier
	// value, not a number of mobilised troops.
	auto const key = dcon::national_modifier_value_key(uint32_t(sys::national_mod_offsets::mobilisation_size));
	return compare_values_float(node.code(), read_keyed(p, ws.container.nation.modifier_values, key), node.get<1>());
}
TRIGGER_LEAF(military_score_nation) {
	return compare_values_ushort(node.code(), read(p, ws.container.nation.military_score), node.get<1>());
}
TRIGGER_LEAF(military_score_from_nation) {
	// Both scores come from the same column and are compared with each other, so this node carries
	// no threshold, unlike military_score_nation.
	auto const& col = ws.container.nation.military_score;
	return compare_op(node.code(), read(p, col), read(f, col));
}
// The body is a macro argument. Commas inside parentheses are protected, but a bare one, as in a
// declaration of two variables, would split the body unless the macro is variadic.
TRIGGER_THIS_NATION_FAMILY(military_score_this,
	auto const& col = ws.container.nation.military_score;
	return compare_op(node.code(), read(p, col), read(this_nation, col));)
TRIGGER_LEAF(national_provinces_occupied_nation) {
	// The divisor is the full owned_province_count, not a central count as in blockade_nation.
	// With 3 of 12 provinces occupied the payload is compared with 0.25.
	return compare_values_float(node.code(),
		count_ratio(read(p, ws.container.nation.occupied_count), read(p, ws.container.nation.owned_province_count)),
		node.get<1>());
}
TRIGGER_LEAF(brigades_compare_nation_this_nation) {
	// The argument order sets the direction of the ratio: p comes first and t second. Exchanging
	// them would turn a ratio of 1.5 into about 0.67 and change which scripts pass.
	return compare_values_float(node.code(), regiment_ratio(ws, p, t), node.get<1>());
}
TRIGGER_LEAF(brigades_compare_nation_from_nation) {
	return compare_values_float(node.code(), regiment_ratio(ws, p, f), node.get<1>());
}
TRIGGER_LEAF(constructing_cb_tag_nation) {
	// Just the target of the casus belli under construction is matched. Its type, its progress and
	// whether it was discovered have leaves of their own, so a script that needs them together
	// must combine the conditions.
	return compare_to_true(node.code(), same(cb_target(ws, p), holder_of(ws, node.slot<1>())));
}
TRIGGER_LEAF(constructing_cb_from_nation) {
	return compare_to_true(node.code(), same(cb_target(ws, p), f));
}
TRIGGER_THIS_NATION_FAMILY(constructing_cb_this,
	return compare_to_true(node.code(), same(cb_target(ws, p), this_nation));)
TRIGGER_LEAF(constructing_cb_discovered_nation) {
	return compare_to_true(node.code(), read(p, ws.container.nation.constructing_cb_is_discovered));
}
TRIGGER_LEAF(constructing_cb_progress_nation) {
	// The progress is compared unscaled, so the payload has to use the same units as the stored
	// column.
	return compare_values_float(node.code(), read(p, ws.container.nation.constructing_cb_progress), node.get<1>());
}
TRIGGER_LEAF(constructing_cb_type_nation) {
	// This is an identity test on the type stored for the nation, and says nothing about the
	// target or the progress.
	return compare_to_true(node.code(), same(read(p, ws.container.nation.constructing_cb_type), node.slot<1>()));
}
TRIGGER_LEAF(war_score_nation) {
	return test_always(node.code());
}
TRIGGER_LEAF(is_disarmed_nation) {
	uint32_t const today = ws.current_date.value;
	return compare_to_true(node.code(), apply<nation_id>(p, [&](nation_id n) {
		// The stored date is the first day on which the nation is no longer disarmed: with 500 the
		// condition holds on day 499 and fails on day 500. Zero gives false.
		uint32_t const until = ws.container.nation.disarmed_until[n].value;
		return until != 0 && today < until;
	}));
}
TRIGGER_LEAF(war_exhaustion_pop) {
	return compare_values_float(node.code(), read(pop_owner(ws, p), ws.container.nation.war_exhaustion), node.get<1>());
}
// A province has no exhaustion of its own here, so the figure is that of its owner, not of the
// nation controlling it.
TRIGGER_LEAF(war_exhaustion_province) {
	return compare_values_float(node.code(), read(province_owner(ws, p), ws.container.nation.war_exhaustion),
		node.get<1>());
}
TRIGGER_LEAF(is_disarmed_pop) {
	return compare_to_true(node.code(), apply<dcon::nation_id>(pop_owner(ws, p), [&](dcon::nation_id n) {
		auto const until = ws.container.nation.disarmed_until[n];
		// This follows the same rule as is_disarmed_nation, written with date objects instead of
		// raw day numbers. The end date itself is excluded in both, and the two must change
		// together.
		return bool(until) && ws.current_date < until;
	}));
}
TRIGGER_LEAF(units_in_province_tag_province) {
	// The holder does not depend on the province, so it is looked up once, outside the lambda.
	auto const n = ws.container.identity_holder.nation[node.get<1>()];
	return compare_to_true(node.code(), apply<dcon::province_id>(p, [&](dcon::province_id x) {
		// The test of n comes first, so a tag that no nation holds gives false before
		// province_has_units_of is called with an empty nation.
		return n && province_has_units_of(ws, x, n);
	}));
}
TRIGGER_LEAF(brigades_compare_province_this_nation) {
	// The province is replaced by its owner before the ratio is formed, after which this matches
	// brigades_compare_nation_this_nation.
	return compare_values_float(node.code(), regiment_ratio(ws, province_owner(ws, p), t), node.get<1>());
}
TRIGGER_LEAF(brigades_compare_province_from_nation) {
	return compare_values_float(node.code(), regiment_ratio(ws, province_owner(ws, p), f), node.get<1>());
}
TRIGGER_LEAF(stronger_army_than_tag_nation) {
	// compare_regiments takes the operator code itself and returns the finished result, so there
	// is no payload number and no outer compare call. The sibling leaves pass the other nation in
	// the same last position.
	return compare_regiments(node.code(), ws, p, holder_of(ws, node.slot<1>()));
}
TRIGGER_LEAF(country_units_in_state_from_nation) {
	return compare_to_true(node.code(), units_in_state(ws, p, f));
}
TRIGGER_THIS_NATION_FAMILY(country_units_in_state_this,
	return compare_to_true(node.code(), units_in_state(ws, p, this_nation));)
TRIGGER_LEAF(country_units_in_state_tag_state) {
	// The tag is turned into its holder once, before the states are visited. The forms for from
	// and this start with a nation and use units_in_state directly.
	auto const n = ws.container.identity_holder.nation[node.get<1>()];
	return compare_to_true(node.code(), apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id s) {
		return has_units_in_state(ws, s, n);
	}));
}
TRIGGER_THIS_NATION_FAMILY(stronger_army_than_this,
	return compare_regiments(node.code(), ws, p, this_nation);)
TRIGGER_LEAF(stronger_army_than_from_nation) {
	return compare_regiments(node.code(), ws, p, f);
}
TRIGGER_LEAF(stronger_army_than_from_province) {
	// In this form f is a province, so its owner is the nation whose regiments are compared.
	return compare_regiments(node.code(), ws, p, province_owner(ws, f));
}
TRIGGER_LEAF(has_recently_lost_war_pop) {
	return compare_to_true(node.code(), apply<dcon::nation_id>(pop_owner(ws, p), [&](dcon::nation_id n) {
		auto const loss = ws.container.nation.last_war_loss[n];
		// The last day counts, as in has_recently_lost_war_nation: the loss date plus 1825 days
		// may equal the current date. The date is tested first so that an unset one gives false.
		return bool(loss) && loss + 1825 >= ws.current_date;
	}));
}
TRIGGER_LEAF(military_score_tag_nation) {
	// The tag's holder supplies the other score, read from the same column as the score of p, so
	// two nations are compared without a threshold.
	auto const other = read(holder_of(ws, node.slot<1>()), ws.container.nation.military_score);
	return compare_op(node.code(), read(p, ws.container.nation.military_score), other);
}
TRIGGER_LEAF(unit_has_leader_province) {
	return compare_to_true(node.code(),
		apply<dcon::province_id>(p, [&](dcon::province_id x) { return has_assigned_leader(ws, x); }));
}

// The list names the leaves defined above, with the family leaves written out under their
// suffixes. A new leaf gets a line here, and a new family one for each scope suffix.
TRIGGER_INSTANTIATE(war_pop)
TRIGGER_INSTANTIATE(war_nation)
TRIGGER_INSTANTIATE(war_exhaustion_nation)
TRIGGER_INSTANTIATE(blockade_nation)
TRIGGER_INSTANTIATE(casus_belli_tag_nation)
TRIGGER_INSTANTIATE(casus_belli_from_nation)
TRIGGER_INSTANTIATE(casus_belli_this_nation)
TRIGGER_INSTANTIATE(casus_belli_this_state)
TRIGGER_INSTANTIATE(casus_belli_this_province)
TRIGGER_INSTANTIATE(casus_belli_this_pop)
TRIGGER_INSTANTIATE(is_blockaded_province)
TRIGGER_INSTANTIATE(units_in_province_province)
TRIGGER_INSTANTIATE(units_in_province_from_nation)
TRIGGER_INSTANTIATE(units_in_province_this_nation)
TRIGGER_INSTANTIATE(units_in_province_this_province)
TRIGGER_INSTANTIATE(units_in_province_this_state)
TRIGGER_INSTANTIATE(units_in_province_this_pop)
TRIGGER_INSTANTIATE(war_with_tag_nation)
TRIGGER_INSTANTIATE(war_with_from_nation)
TRIGGER_INSTANTIATE(war_with_this_nation)
TRIGGER_INSTANTIATE(war_with_this_province)
TRIGGER_INSTANTIATE(war_with_this_state)
TRIGGER_INSTANTIATE(war_with_this_pop)
TRIGGER_INSTANTIATE(unit_in_battle_province)
TRIGGER_INSTANTIATE(total_amount_of_divisions_nation)
TRIGGER_INSTANTIATE(lost_national_nation)
TRIGGER_INSTANTIATE(total_amount_of_ships_nation)
TRIGGER_INSTANTIATE(recruited_percentage_nation)
TRIGGER_INSTANTIATE(recruited_percentage_pop)
TRIGGER_INSTANTIATE(truce_with_tag_nation)
TRIGGER_INSTANTIATE(truce_with_from_nation)
TRIGGER_INSTANTIATE(truce_with_this_nation)
TRIGGER_INSTANTIATE(truce_with_this_province)
TRIGGER_INSTANTIATE(truce_with_this_state)
TRIGGER_INSTANTIATE(truce_with_this_pop)
TRIGGER_INSTANTIATE(has_leader_nation)
TRIGGER_INSTANTIATE(has_recently_lost_war_nation)
TRIGGER_INSTANTIATE(is_mobilised_nation)
TRIGGER_INSTANTIATE(mobilisation_size_nation)
TRIGGER_INSTANTIATE(military_score_nation)
TRIGGER_INSTANTIATE(military_score_from_nation)
TRIGGER_INSTANTIATE(military_score_this_nation)
TRIGGER_INSTANTIATE(military_score_this_pop)
TRIGGER_INSTANTIATE(military_score_this_state)
TRIGGER_INSTANTIATE(military_score_this_province)
TRIGGER_INSTANTIATE(national_provinces_occupied_nation)
TRIGGER_INSTANTIATE(brigades_compare_nation_this_nation)
TRIGGER_INSTANTIATE(brigades_compare_nation_from_nation)
TRIGGER_INSTANTIATE(constructing_cb_tag_nation)
TRIGGER_INSTANTIATE(constructing_cb_from_nation)
TRIGGER_INSTANTIATE(constructing_cb_this_nation)
TRIGGER_INSTANTIATE(constructing_cb_this_province)
TRIGGER_INSTANTIATE(constructing_cb_this_state)
TRIGGER_INSTANTIATE(constructing_cb_this_pop)
TRIGGER_INSTANTIATE(constructing_cb_discovered_nation)
TRIGGER_INSTANTIATE(constructing_cb_progress_nation)
TRIGGER_INSTANTIATE(constructing_cb_type_nation)
TRIGGER_INSTANTIATE(war_score_nation)
TRIGGER_INSTANTIATE(is_disarmed_nation)
TRIGGER_INSTANTIATE(war_exhaustion_pop)
TRIGGER_INSTANTIATE(war_exhaustion_province)
TRIGGER_INSTANTIATE(is_disarmed_pop)
TRIGGER_INSTANTIATE(units_in_province_tag_province)
TRIGGER_INSTANTIATE(brigades_compare_province_this_nation)
TRIGGER_INSTANTIATE(brigades_compare_province_from_nation)
TRIGGER_INSTANTIATE(stronger_army_than_tag_nation)
TRIGGER_INSTANTIATE(country_units_in_state_from_nation)
TRIGGER_INSTANTIATE(country_units_in_state_this_nation)
TRIGGER_INSTANTIATE(country_units_in_state_this_province)
TRIGGER_INSTANTIATE(country_units_in_state_this_state)
TRIGGER_INSTANTIATE(country_units_in_state_this_pop)
TRIGGER_INSTANTIATE(country_units_in_state_tag_state)
TRIGGER_INSTANTIATE(stronger_army_than_this_nation)
TRIGGER_INSTANTIATE(stronger_army_than_this_state)
TRIGGER_INSTANTIATE(stronger_army_than_this_province)
TRIGGER_INSTANTIATE(stronger_army_than_this_pop)
TRIGGER_INSTANTIATE(stronger_army_than_from_nation)
TRIGGER_INSTANTIATE(stronger_army_than_from_province)
TRIGGER_INSTANTIATE(has_recently_lost_war_pop)
TRIGGER_INSTANTIATE(military_score_tag_nation)
TRIGGER_INSTANTIATE(unit_has_leader_province)

} // namespace trigger
