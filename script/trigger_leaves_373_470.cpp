// Condition codes 373 to 470: cultural unions between nations, minorities, revanchism, crime,
// subjects, regiment ratios, casus belli fabrication, spheres, releasable vassals, immigration and
// control dates, disarmament, movements, pop cultures and religions, needs, consciousness,
// literacy, militancy and military spending.
#include "gamerules/demographics.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "script/trigger_eval_leaf.hpp"
#include "script/trigger_object_tests.hpp"

namespace trigger {

namespace {

using dcon::nation_id;

// Stops at the culture group and does not go on to its union, so codes 373 to 376 compare the
// groups of two nations directly and do not depend on a union being defined.
template<typename S>
auto group_of_nation(sys::state const& ws, S n) {
	return group_of(ws, primary_culture(ws, n));
}
template<typename S>
auto cb_target(sys::state const& ws, S n) {
	return read(n, ws.container.nation.constructing_cb_target);
}
template<typename P, typename X>
auto substate_of(sys::state const& ws, P p, X overlord) {
	// Both halves are needed: the ruler test alone would accept an ordinary vassal of the
	// overlord, and the flag alone would accept a substate of some other nation. Code 409 tests
	// the flag by itself.
	return land(read(p, ws.container.nation.is_substate), same(ruler(ws, p), overlord));
}
template<typename S>
auto sphere_leader(sys::state const& ws, S n) {
	return read(n, ws.container.nation.in_sphere_of);
}
// Identity of a nation slot releasable as a vassal.
bool releasable(sys::state const& ws, int32_t from) {
	// The flag sits on the identity and not on the nation, and it is stored in the negative, so an
	// unset flag means releasable.
	auto const identity = ws.container.identity_holder_of_nation(nation_id::from_index(from));
	return !ws.container.national_identity.is_not_releasable.get(identity);
}
// The pop's movement stands for an issue of the given issue type.
template<typename S>
auto in_movement_of_type(sys::state const& ws, S s, uint8_t type) {
	return apply<dcon::pop_id>(s, [&](dcon::pop_id x) {
		auto const& c = ws.container;
		auto const m = c.pop_movement_membership.movement[x];
		// A pop in no movement has to leave here, before the empty id is used to look up an issue
		// option. The option gets the same guard below, so a movement without an associated option
		// gives false.
		if(!m)
			return false;
		auto const o = c.movement.associated_issue_option[m];
		return o && c.issue.issue_type[c.issue_option.parent_issue[o]] == type;
	});
}
// The primary's demographic value of the key of the `this` pop's culture (religion) is positive;
// false when the `this` pop has none.
template<typename P, typename T, typename Arr, typename Id, typename Get>
auto has_pops_like(sys::state const& ws, P p, T t, Arr const& arr, Id, Get&& attribute) {
	// The key depends on the pop in t and is built anew for each pair, so p cannot be read with
	// one shared key as in has_pops_of. The unnamed Id argument is there for its type, which turns
	// x back into an id of the right table; its value is not used. The test of a comes first so
	// that to_key is not called with an empty id.
	return pairwise(p, t, [&](int32_t x, int32_t y) {
		auto const a = attribute(dcon::pop_id::from_index(y));
		return a && get_keyed(arr, Id::from_index(x), demographics::to_key(ws, a)) > 0.0f;
	});
}
template<typename S, typename Arr, typename K>
auto has_pops_of(sys::state const& ws, S s, Arr const& arr, K kind) {
	using R = decltype(read_keyed(s, arr, demographics::key(0)) > 0.0f);
	// One kind serves the whole of p, so an empty kind can answer for every element at once. R is
	// the type the comparison below yields, which keeps the two return types equal.
	if(!kind)
		return R(false);
	return read_keyed(s, arr, demographics::to_key(ws, kind)) > 0.0f;
}
// Population-weighted average of an attribute key: 0 where the total is 0 (unlike the averages of
// codes 233 to 238, a negative or NaN total divides).
template<typename S, typename Arr>
auto average_of(S s, Arr const& arr, int32_t attribute) {
	auto const t = read_keyed(s, arr, demographics::key(demographics::total));
	auto const v = read_keyed(s, arr, demographics::key(attribute));
	using F = decltype(t);
	// A total of 200 with a literacy sum of 150 gives 0.75. The quotient is computed for a zero
	// total as well, and choose then discards it in favour of 0.
	return choose(t == F(0.0f), F(0.0f), v / t);
}
// Support times the define over the non-colonial population; unguarded, so no population gives
// infinity or NaN.
float movement_strength(sys::state const& ws, dcon::nation_id n, float best) {
	// A support of 5000 with a define of 3 and a non-colonial population of 100000 gives 0.15.
	// Codes 429 and 430 each pass in the strongest support of their own kind of movement.
	return (best * ws.defines.movement_support_uh_factor) / ws.container.nation.non_colonial_population[n];
}

} // namespace

TRIGGER_LEAF(373) {
	return compare_to_true(node[0], same(group_of_nation(ws, t), group_of_nation(ws, p)));
}
TRIGGER_LEAF(374) {
	return compare_to_true(node[0], same(group_of_nation(ws, province_owner(ws, t)), group_of_nation(ws, p)));
}
TRIGGER_LEAF(375) {
	return compare_to_true(node[0], same(group_of_nation(ws, state_owner(ws, t)), group_of_nation(ws, p)));
}
TRIGGER_LEAF(376) {
	return compare_to_true(node[0], same(group_of_nation(ws, pop_owner(ws, t)), group_of_nation(ws, p)));
}
// People outside the accepted cultures show up as a difference between two sums: 1000 in total
// with 990 accepted is true, 1000 with 1000 is false. The inequality is exact, without a
// tolerance. Codes 378 and 379 do the same for a state and a province.
TRIGGER_LEAF(377) {
	auto const total = read_keyed(p, ws.container.nation.demographics, demographics::key(demographics::total));
	auto const accepted = apply<nation_id>(p, [&](nation_id n) { return nation_accepted_culture_population(ws, n); });
	return compare_to_true(node[0], total != accepted);
}
TRIGGER_LEAF(378) {
	auto const total = read_keyed(p, ws.container.state_instance.demographics, demographics::key(demographics::total));
	auto const accepted = apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id s) {
		return state_accepted_culture_population(ws, s);
	});
	return compare_to_true(node[0], total != accepted);
}
TRIGGER_LEAF(379) {
	auto const total = read_keyed(p, ws.container.province.demographics, demographics::key(demographics::total));
	auto const accepted = apply<dcon::province_id>(p, [&](dcon::province_id x) {
		return province_accepted_culture_population(ws, x);
	});
	return compare_to_true(node[0], total != accepted);
}
TRIGGER_LEAF(380) {
	return compare_values_float(node[0], read(p, ws.container.nation.revanchism), payload_float(node + 1));
}
TRIGGER_LEAF(381) {
	return compare_values_float(node[0], read(pop_owner(ws, p), ws.container.nation.revanchism), payload_float(node + 1));
}
TRIGGER_LEAF(382) {
	// Any crime satisfies the condition; the payload's crime is not compared.
	return compare_to_true(node[0], lnot(is_empty(read(p, ws.container.province.crime))));
}
TRIGGER_LEAF(383) {
	return compare_values_ushort(node[0], read(p, ws.container.nation.substates_count), node[1]);
}
// Substates are taken out of the vassal count, so 5 vassals and 2 substates compare as 3. Code 383
// covers the substates by themselves.
TRIGGER_LEAF(384) {
	return compare_values_int_ushort(node[0],
		read(p, ws.container.nation.vassals_count) - read(p, ws.container.nation.substates_count), node[1]);
}
TRIGGER_LEAF(385) {
	return compare_values_float(node[0], regiment_ratio(ws, p, t), payload_float(node + 1));
}
TRIGGER_LEAF(386) {
	return compare_values_float(node[0], regiment_ratio(ws, p, f), payload_float(node + 1));
}
// Codes 387 to 392 look at the target of the casus belli under construction and ignore its type,
// which is the separate test of code 396.
TRIGGER_LEAF(387) {
	return compare_to_true(node[0], same(cb_target(ws, p), holder_of(ws, payload_slot(node[1]))));
}
TRIGGER_LEAF(388) {
	return compare_to_true(node[0], same(cb_target(ws, p), f));
}
TRIGGER_LEAF(389) {
	return compare_to_true(node[0], same(cb_target(ws, p), t));
}
TRIGGER_LEAF(390) {
	return compare_to_true(node[0], same(cb_target(ws, p), province_owner(ws, t)));
}
TRIGGER_LEAF(391) {
	return compare_to_true(node[0], same(cb_target(ws, p), state_owner(ws, t)));
}
TRIGGER_LEAF(392) {
	return compare_to_true(node[0], same(cb_target(ws, p), pop_owner(ws, t)));
}
TRIGGER_LEAF(393) {
	return compare_to_true(node[0], read(p, ws.container.nation.constructing_cb_is_discovered));
}
TRIGGER_LEAF(394) {
	return compare_values_float(node[0], read(p, ws.container.nation.constructing_cb_progress), payload_float(node + 1));
}
TRIGGER_LEAF(395) {
	auto const key =
		dcon::national_modifier_value_key(uint32_t(sys::national_mod_offsets::civilization_progress_modifier));
	return compare_values_float(node[0], read_keyed(p, ws.container.nation.modifier_values, key), payload_float(node + 1));
}
TRIGGER_LEAF(396) {
	return compare_to_true(node[0], same(read(p, ws.container.nation.constructing_cb_type), payload_slot(node[1])));
}
// In codes 397 to 402 the primary is the overlord and the other nation the subject, the reverse of
// codes 279 to 283. If nation 7 is ruled by nation 3, code 398 holds with p = 3 and f = 7, and
// code 279 with p = 7 and f = 3.
TRIGGER_LEAF(397) {
	return compare_to_true(node[0], same(ruler(ws, holder_of(ws, payload_slot(node[1]))), p));
}
TRIGGER_LEAF(398) {
	return compare_to_true(node[0], same(ruler(ws, f), p));
}
TRIGGER_LEAF(399) {
	return compare_to_true(node[0], same(ruler(ws, t), p));
}
TRIGGER_LEAF(400) {
	return compare_to_true(node[0], same(ruler(ws, province_owner(ws, t)), p));
}
TRIGGER_LEAF(401) {
	return compare_to_true(node[0], same(ruler(ws, state_owner(ws, t)), p));
}
TRIGGER_LEAF(402) {
	return compare_to_true(node[0], same(ruler(ws, pop_owner(ws, t)), p));
}
TRIGGER_LEAF(403) {
	return compare_to_true(node[0], substate_of(ws, p, holder_of(ws, payload_slot(node[1]))));
}
TRIGGER_LEAF(404) {
	return compare_to_true(node[0], substate_of(ws, p, f));
}
TRIGGER_LEAF(405) {
	return compare_to_true(node[0], substate_of(ws, p, t));
}
TRIGGER_LEAF(406) {
	return compare_to_true(node[0], substate_of(ws, p, province_owner(ws, t)));
}
TRIGGER_LEAF(407) {
	return compare_to_true(node[0], substate_of(ws, p, state_owner(ws, t)));
}
TRIGGER_LEAF(408) {
	return compare_to_true(node[0], substate_of(ws, p, pop_owner(ws, t)));
}
TRIGGER_LEAF(409) {
	return compare_to_true(node[0], read(p, ws.container.nation.is_substate));
}
// A game-wide setting, so the answer is the same for any scope. It is stored as a number and any
// nonzero value counts as enabled; code 435 works the same way.
TRIGGER_LEAF(410) {
	return compare_to_true(node[0], ws.military_definitions.great_wars_enabled != 0);
}
TRIGGER_LEAF(411) {
	return compare_to_true(node[0], apply<nation_id>(p, [&](nation_id n) { return nation_has_foreign_investment(ws, n); }));
}
// Asks whether the primary is in a sphere at all. Codes 413 to 418 turn the relation round and ask
// whether the primary leads the sphere that the other nation is in.
TRIGGER_LEAF(412) {
	return compare_to_true(node[0], lnot(is_empty(sphere_leader(ws, p))));
}
TRIGGER_LEAF(413) {
	return compare_to_true(node[0], same(sphere_leader(ws, holder_of(ws, payload_slot(node[1]))), p));
}
TRIGGER_LEAF(414) {
	return compare_to_true(node[0], same(sphere_leader(ws, f), p));
}
TRIGGER_LEAF(415) {
	return compare_to_true(node[0], same(sphere_leader(ws, t), p));
}
TRIGGER_LEAF(416) {
	return compare_to_true(node[0], same(sphere_leader(ws, province_owner(ws, t)), p));
}
TRIGGER_LEAF(417) {
	return compare_to_true(node[0], same(sphere_leader(ws, state_owner(ws, t)), p));
}
TRIGGER_LEAF(418) {
	return compare_to_true(node[0], same(sphere_leader(ws, pop_owner(ws, t)), p));
}
TRIGGER_LEAF(419) {
	return compare_values_ushort(node[0], read(p, ws.container.nation.owned_state_count), node[1]);
}
// The result depends on neither scopes nor payload; node[0] is all the helper gets. Code 431 does
// the same, and codes 426 to 428 are the counterpart with test_never.
TRIGGER_LEAF(420) {
	return test_always(node[0]);
}
// The from scope alone is examined, through a single index, so one answer applies to the whole of
// p. Code 422 gives the same result.
TRIGGER_LEAF(421) {
	return compare_to_true(node[0], releasable(ws, f.index));
}
TRIGGER_LEAF(422) {
	return compare_to_true(node[0], releasable(ws, f.index));
}
TRIGGER_LEAF(423) {
	// Last immigration plus the payload's days against today, as signed day counts.
	int32_t const today = int32_t(ws.current_date.value);
	auto const since = apply<dcon::province_id>(p, [&](dcon::province_id x) {
		// The payload is added to the left side. For immigration on day 1000 and a payload of 30,
		// day 1020 compares 1030 with 1020. A greater-or-equal condition therefore holds while the
		// 30 days are running, and a less-than condition once they are over.
		return int32_t(ws.container.province.last_immigration[x].value) + int32_t(node[1]);
	});
	return compare_op(node[0], since, today);
}
TRIGGER_LEAF(424) {
	auto const days = apply<dcon::province_id>(p, [&](dcon::province_id x) {
		// The left side is the number of days gone by, so the operators work the other way round
		// from code 423: after a change on day 1000, a greater-or-equal condition with payload 30
		// fails on day 1020 and holds from day 1030.
		return ws.current_date - ws.container.province.last_control_change[x];
	});
	return compare_values_int_ushort(node[0], days, node[1]);
}
TRIGGER_LEAF(425) {
	uint32_t const today = ws.current_date.value;
	return compare_to_true(node[0], apply<nation_id>(p, [&](nation_id n) {
		uint32_t const until = ws.container.nation.disarmed_until[n].value;
		// The end day itself is excluded: a date of 500 holds on day 499 and fails on day 500,
		// whereas the limit in code 290 includes its last day.
		return until != 0 && today < until;
	}));
}
TRIGGER_LEAF(426) {
	return test_never(node[0]);
}
TRIGGER_LEAF(427) {
	return test_never(node[0]);
}
TRIGGER_LEAF(428) {
	return test_never(node[0]);
}
TRIGGER_LEAF(429) {
	return compare_values_float(node[0], apply<nation_id>(p, [&](nation_id n) {
		return movement_strength(ws, n, strongest_social_movement_support(ws, n));
	}), payload_float(node + 1));
}
TRIGGER_LEAF(430) {
	return compare_values_float(node[0], apply<nation_id>(p, [&](nation_id n) {
		return movement_strength(ws, n, strongest_political_movement_support(ws, n));
	}), payload_float(node + 1));
}
TRIGGER_LEAF(431) {
	return test_always(node[0]);
}
// Codes 432 and 433 differ in the issue type number alone, so these literals must agree with the
// values stored in the issue_type column.
TRIGGER_LEAF(432) {
	return compare_to_true(node[0], in_movement_of_type(ws, p, 2));
}
TRIGGER_LEAF(433) {
	return compare_to_true(node[0], in_movement_of_type(ws, p, 1));
}
// The pair is ordered: the primary goes first and the `this` nation second, and both indices are
// read as nations.
TRIGGER_LEAF(434) {
	return compare_to_true(node[0], pairwise(p, t, [&](int32_t x, int32_t y) {
		return has_cultural_sphere(ws, nation_id::from_index(x), nation_id::from_index(y));
	}));
}
TRIGGER_LEAF(435) {
	return compare_to_true(node[0], ws.military_definitions.world_wars_enabled != 0);
}
// Compares two pops directly. Codes 437 to 439 instead ask whether the state, province or nation
// in p has any people of the `this` pop's culture, and codes 444 to 447 repeat the pattern for
// religion.
TRIGGER_LEAF(436) {
	return compare_to_true(node[0], same(read(t, ws.container.pop.culture), read(p, ws.container.pop.culture)));
}
TRIGGER_LEAF(437) {
	return compare_to_true(node[0], has_pops_like(ws, p, t, ws.container.state_instance.demographics, dcon::state_instance_id{},
		[&](dcon::pop_id x) { return ws.container.pop.culture[x]; }));
}
TRIGGER_LEAF(438) {
	return compare_to_true(node[0], has_pops_like(ws, p, t, ws.container.province.demographics, dcon::province_id{},
		[&](dcon::pop_id x) { return ws.container.pop.culture[x]; }));
}
TRIGGER_LEAF(439) {
	return compare_to_true(node[0], has_pops_like(ws, p, t, ws.container.nation.demographics, nation_id{},
		[&](dcon::pop_id x) { return ws.container.pop.culture[x]; }));
}
TRIGGER_LEAF(440) {
	return compare_to_true(node[0], same(read(p, ws.container.pop.culture), payload_slot(node[1])));
}
TRIGGER_LEAF(441) {
	return compare_to_true(node[0], has_pops_of(ws, p, ws.container.state_instance.demographics, dcon::culture_id(node[1])));
}
TRIGGER_LEAF(442) {
	return compare_to_true(node[0], has_pops_of(ws, p, ws.container.province.demographics, dcon::culture_id(node[1])));
}
TRIGGER_LEAF(443) {
	return compare_to_true(node[0], has_pops_of(ws, p, ws.container.nation.demographics, dcon::culture_id(node[1])));
}
TRIGGER_LEAF(444) {
	return compare_to_true(node[0], same(read(t, ws.container.pop.religion), read(p, ws.container.pop.religion)));
}
TRIGGER_LEAF(445) {
	return compare_to_true(node[0], has_pops_like(ws, p, t, ws.container.state_instance.demographics, dcon::state_instance_id{},
		[&](dcon::pop_id x) { return ws.container.pop.religion[x]; }));
}
TRIGGER_LEAF(446) {
	return compare_to_true(node[0], has_pops_like(ws, p, t, ws.container.province.demographics, dcon::province_id{},
		[&](dcon::pop_id x) { return ws.container.pop.religion[x]; }));
}
TRIGGER_LEAF(447) {
	return compare_to_true(node[0], has_pops_like(ws, p, t, ws.container.nation.demographics, nation_id{},
		[&](dcon::pop_id x) { return ws.container.pop.religion[x]; }));
}
TRIGGER_LEAF(448) {
	return compare_to_true(node[0], id_value(read(p, ws.container.pop.religion)) == int32_t(node[1] & 0xFF));
}
// The religion id is built from the low byte of the payload, in line with the mask in code 448,
// while codes 441 to 443 build the culture id from the whole unit.
TRIGGER_LEAF(449) {
	return compare_to_true(node[0],
		has_pops_of(ws, p, ws.container.state_instance.demographics, dcon::religion_id(uint8_t(node[1] & 0xFF))));
}
TRIGGER_LEAF(450) {
	return compare_to_true(node[0],
		has_pops_of(ws, p, ws.container.province.demographics, dcon::religion_id(uint8_t(node[1] & 0xFF))));
}
TRIGGER_LEAF(451) {
	return compare_to_true(node[0],
		has_pops_of(ws, p, ws.container.nation.demographics, dcon::religion_id(uint8_t(node[1] & 0xFF))));
}
TRIGGER_LEAF(452) {
	return compare_values_float(node[0], read(p, ws.container.pop.life_needs_satisfaction), payload_float(node + 1));
}
TRIGGER_LEAF(453) {
	return compare_values_float(node[0], read(p, ws.container.pop.everyday_needs_satisfaction), payload_float(node + 1));
}
TRIGGER_LEAF(454) {
	return compare_values_float(node[0], read(p, ws.container.pop.luxury_needs_satisfaction), payload_float(node + 1));
}
// For consciousness, literacy and militancy the pop code reads the stored value as it is, and the
// three codes after it divide the sum of a province, state or nation by its population.
TRIGGER_LEAF(455) {
	return compare_values_float(node[0], read(p, ws.container.pop.consciousness), payload_float(node + 1));
}
TRIGGER_LEAF(456) {
	return compare_values_float(node[0], average_of(p, ws.container.province.demographics, demographics::consciousness),
		payload_float(node + 1));
}
TRIGGER_LEAF(457) {
	return compare_values_float(node[0],
		average_of(p, ws.container.state_instance.demographics, demographics::consciousness), payload_float(node + 1));
}
TRIGGER_LEAF(458) {
	return compare_values_float(node[0], average_of(p, ws.container.nation.demographics, demographics::consciousness),
		payload_float(node + 1));
}
TRIGGER_LEAF(459) {
	return compare_values_float(node[0], read(p, ws.container.pop.literacy), payload_float(node + 1));
}
// Large pops weigh more in the average: 900 people at 0.2 and 100 at 1.0 give 280 over 1000, which
// is 0.28, and not the plain mean of 0.6.
TRIGGER_LEAF(460) {
	return compare_values_float(node[0], average_of(p, ws.container.province.demographics, demographics::literacy),
		payload_float(node + 1));
}
TRIGGER_LEAF(461) {
	return compare_values_float(node[0], average_of(p, ws.container.state_instance.demographics, demographics::literacy),
		payload_float(node + 1));
}
TRIGGER_LEAF(462) {
	return compare_values_float(node[0], average_of(p, ws.container.nation.demographics, demographics::literacy),
		payload_float(node + 1));
}
TRIGGER_LEAF(463) {
	return compare_values_float(node[0], read(p, ws.container.pop.militancy), payload_float(node + 1));
}
// Codes 464 to 466 average over the whole population, whereas codes 352 to 362 look at a single
// strata.
TRIGGER_LEAF(464) {
	return compare_values_float(node[0], average_of(p, ws.container.province.demographics, demographics::militancy),
		payload_float(node + 1));
}
TRIGGER_LEAF(465) {
	return compare_values_float(node[0], average_of(p, ws.container.state_instance.demographics, demographics::militancy),
		payload_float(node + 1));
}
TRIGGER_LEAF(466) {
	return compare_values_float(node[0], average_of(p, ws.container.nation.demographics, demographics::militancy),
		payload_float(node + 1));
}
// The scope goes from pop to province, state and nation in codes 467 to 470. The first three
// resolve the owner before spending_of is called, since the spending column belongs to nations.
TRIGGER_LEAF(467) {
	return compare_values_float_short(node[0], spending_of(ws, pop_owner(ws, p), ws.container.nation.military_spending),
		int16_t(node[1]));
}
TRIGGER_LEAF(468) {
	return compare_values_float_short(node[0], spending_of(ws, province_owner(ws, p), ws.container.nation.military_spending),
		int16_t(node[1]));
}
TRIGGER_LEAF(469) {
	return compare_values_float_short(node[0], spending_of(ws, state_owner(ws, p), ws.container.nation.military_spending),
		int16_t(node[1]));
}
TRIGGER_LEAF(470) {
	return compare_values_float_short(node[0], spending_of(ws, p, ws.container.nation.military_spending),
		int16_t(node[1]));
}

// Codes 373 to 379 are listed singly because the tens macro for 37 would also claim 370 to 372,
// which are defined in another source file. Code 470 stands alone because it is the sole code of
// its ten defined here.
TRIGGER_INSTANTIATE(373)
TRIGGER_INSTANTIATE(374)
TRIGGER_INSTANTIATE(375)
TRIGGER_INSTANTIATE(376)
TRIGGER_INSTANTIATE(377)
TRIGGER_INSTANTIATE(378)
TRIGGER_INSTANTIATE(379)
TRIGGER_INSTANTIATE_TENS(38)
TRIGGER_INSTANTIATE_TENS(39)
TRIGGER_INSTANTIATE_TENS(40)
TRIGGER_INSTANTIATE_TENS(41)
TRIGGER_INSTANTIATE_TENS(42)
TRIGGER_INSTANTIATE_TENS(43)
TRIGGER_INSTANTIATE_TENS(44)
TRIGGER_INSTANTIATE_TENS(45)
TRIGGER_INSTANTIATE_TENS(46)
TRIGGER_INSTANTIATE(470)

} // namespace trigger
