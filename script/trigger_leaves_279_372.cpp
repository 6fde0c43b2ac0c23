// Condition codes 279 to 372: vassalage, alliances, debts, lost wars, mobilisation, spending,
// colonies, factories, elections, global flags, scores, occupation, great powers, taxes, majority
// religion, culture, issue and ideology, strata militancy and cultural unions.
#include "gamerules/demographics.hpp"
#include "gamerules/economy_queries.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "script/trigger_eval_leaf.hpp"
#include "script/trigger_object_tests.hpp"

namespace trigger {

namespace {

using dcon::nation_id;

// The union identity of the group of the nation's primary culture.
template<typename S>
auto union_of_nation(sys::state const& ws, S n) {
	// The chain runs from nation to primary culture to culture group to union identity. The result
	// is an identity, not a nation, and it is empty when the group has no union, which code 366
	// tests.
	return union_of(ws, group_of(ws, primary_culture(ws, n)));
}
template<typename A, typename B>
auto allied(sys::state const& ws, A a, B b) {
	// The lambda reads both indices as nations whatever the caller passed, so provinces, states
	// and pops must be turned into their owners first, as codes 287 to 289 do.
	return pairwise(a, b, [&](int32_t x, int32_t y) {
		return is_allied_to(ws, nation_id::from_index(x), nation_id::from_index(y));
	});
}
// The argument order carries the meaning: the first nation owes, the second is owed. Codes 301 to
// 306 therefore pass the primary nation first, and swapping the two would ask the opposite
// question.
template<typename A, typename B>
auto in_default(sys::state const& ws, A debtor, B creditor) {
	return pairwise(debtor, creditor, [&](int32_t x, int32_t y) {
		return economy::is_bankrupt_debtor_of(ws, nation_id::from_index(x), nation_id::from_index(y));
	});
}
// True when administrative spending is at least education spending, so equal settings count: 50
// against 50 holds, 49 against 50 does not. Codes 293 to 296 share it and differ in how they reach
// the nation.
template<typename S>
auto crime_above_education(sys::state const& ws, S n) {
	return read(n, ws.container.nation.administrative_spending) >= read(n, ws.container.nation.education_spending);
}
// The size-weighted militancy of a strata: militancy key over total key, 0 without population.
template<typename S, typename Arr>
auto strata_militancy(S s, Arr const& arr, int32_t strata) {
	// The strata number is added to the poor keys, so the militancy keys and the total keys of the
	// three strata must lie next to each other in the same order. Strata 0 is poor. A militancy
	// sum of 30 over a total of 10 gives 3. Reordering the key constants would make the codes from
	// 352 to 362 that use this read another strata.
	return share_of_total(read_keyed(s, arr, demographics::key(demographics::poor_militancy + strata)),
		read_keyed(s, arr, demographics::key(demographics::poor_total + strata)));
}
template<typename S>
auto pop_strata_militancy(sys::state const& ws, S s, int32_t strata) {
	auto const type_strata = read(read(s, ws.container.pop.poptype), ws.container.pop_type.strata);
	auto const m = read(s, ws.container.pop.militancy);
	using F = decltype(m);
	// A pop of another strata counts as militancy 0 and is not skipped, so a less-than condition
	// can hold for it. For a pop of militancy 4 in strata 2, codes 355 and 359 see 0 and code 363
	// sees 4. The zero takes the type of m so that both choices match.
	return choose(type_strata == strata, m, F(0.0f));
}
// Compares the union of the nation's culture group with a given identity, not two unions with each
// other. Against another nation's identity it holds when that nation carries the union's identity,
// not when both nations merely share a union.
template<typename S>
auto same_culture_union(sys::state const& ws, S n, auto identity) {
	return same(union_of_nation(ws, n), identity);
}

} // namespace

// The macro supplies the names used in the bodies: ws is the game state, node the condition's code
// units, p the primary scope, t the `this` scope and f the from scope. In codes 279 to 283 the
// primary is the subject and the other nation the overlord; codes 398 to 402 ask the reverse.
TRIGGER_LEAF(279) {
	return compare_to_true(node[0], same(ruler(ws, p), f));
}
TRIGGER_LEAF(280) {
	return compare_to_true(node[0], same(ruler(ws, p), t));
}
TRIGGER_LEAF(281) {
	return compare_to_true(node[0], same(ruler(ws, p), province_owner(ws, t)));
}
TRIGGER_LEAF(282) {
	return compare_to_true(node[0], same(ruler(ws, p), state_owner(ws, t)));
}
TRIGGER_LEAF(283) {
	return compare_to_true(node[0], same(ruler(ws, p), pop_owner(ws, t)));
}
// The payload names an identity and holder_of finds the nation holding it, so the condition
// follows the identity and not a fixed nation. The holder is passed first here, while codes 285 to
// 289 pass p first.
TRIGGER_LEAF(284) {
	return compare_to_true(node[0], allied(ws, holder_of(ws, payload_slot(node[1])), p));
}
TRIGGER_LEAF(285) {
	return compare_to_true(node[0], allied(ws, p, f));
}
TRIGGER_LEAF(286) {
	return compare_to_true(node[0], allied(ws, p, t));
}
TRIGGER_LEAF(287) {
	return compare_to_true(node[0], allied(ws, p, province_owner(ws, t)));
}
TRIGGER_LEAF(288) {
	return compare_to_true(node[0], allied(ws, p, state_owner(ws, t)));
}
TRIGGER_LEAF(289) {
	return compare_to_true(node[0], allied(ws, p, pop_owner(ws, t)));
}
TRIGGER_LEAF(290) {
	// Lost within 1825 days, today included; the sum wraps as an unsigned day count.
	uint32_t const today = ws.current_date.value;
	return compare_to_true(node[0], apply<nation_id>(p, [&](nation_id n) {
		uint32_t const d = ws.container.nation.last_war_loss[n].value;
		// A date of 0 is treated as no loss on record. A loss on day 1000 holds through day 2825
		// and fails from day 2826. The limit is added to the loss date because subtracting it from
		// an early unsigned today would wrap below zero.
		return d != 0 && today <= d + 1825u;
	}));
}
TRIGGER_LEAF(291) {
	return compare_to_true(node[0], read(p, ws.container.nation.is_mobilized));
}
TRIGGER_LEAF(292) {
	// The modifier is fixed by this key, so the payload holds the threshold and does not select a
	// modifier.
	auto const key = dcon::national_modifier_value_key(uint32_t(sys::national_mod_offsets::mobilisation_size));
	return compare_values_float(node[0], read_keyed(p, ws.container.nation.modifier_values, key), payload_float(node + 1));
}
TRIGGER_LEAF(293) {
	return compare_to_true(node[0], crime_above_education(ws, p));
}
TRIGGER_LEAF(294) {
	return compare_to_true(node[0], crime_above_education(ws, state_owner(ws, p)));
}
TRIGGER_LEAF(295) {
	return compare_to_true(node[0], crime_above_education(ws, province_owner(ws, p)));
}
TRIGGER_LEAF(296) {
	return compare_to_true(node[0], crime_above_education(ws, pop_owner(ws, p)));
}
TRIGGER_LEAF(297) {
	// The pop's support share of the ruling party's ideology, 0 for a pop of no size.
	auto const share = apply<dcon::pop_id>(p, [&](dcon::pop_id x) {
		auto const& c = ws.container;
		// The pop is judged by the government of the nation owning its province: the path is pop,
		// province, owner, ruling party, ideology.
		auto const owner = c.province_ownership.nation[c.pop_location.province[x]];
		auto const ideology = c.political_party.ideology[c.nation.ruling_party[owner]];
		// The size test is written as a negation so that a NaN size also gives 0. An empty
		// ideology has to leave here, before pop_key would build a key from it.
		if(!ideology || !(c.pop.size[x] > 0.0f))
			return 0.0f;
		return get_keyed(c.pop.demographics, x, demographics::pop_key(ws, ideology));
	});
	return compare_values_float(node[0], share, payload_float(node + 1));
}
// A state counts as colonial when its capital province does; its other provinces are not looked
// at.
TRIGGER_LEAF(298) {
	return compare_to_true(node[0], read(read(p, ws.container.state_instance.capital), ws.container.province.is_colonial));
}
TRIGGER_LEAF(299) {
	return compare_to_true(node[0], read(p, ws.container.province.is_colonial));
}
TRIGGER_LEAF(300) {
	return compare_to_true(node[0], apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id s) {
		return economy::state_has_factory(ws, s);
	}));
}
TRIGGER_LEAF(301) {
	return compare_to_true(node[0], in_default(ws, p, holder_of(ws, payload_slot(node[1]))));
}
TRIGGER_LEAF(302) {
	return compare_to_true(node[0], in_default(ws, p, f));
}
TRIGGER_LEAF(303) {
	return compare_to_true(node[0], in_default(ws, p, t));
}
TRIGGER_LEAF(304) {
	return compare_to_true(node[0], in_default(ws, p, province_owner(ws, t)));
}
TRIGGER_LEAF(305) {
	return compare_to_true(node[0], in_default(ws, p, state_owner(ws, t)));
}
TRIGGER_LEAF(306) {
	return compare_to_true(node[0], in_default(ws, p, pop_owner(ws, t)));
}
TRIGGER_LEAF(307) {
	return compare_values_ushort(node[0], read(p, ws.container.nation.total_ports), node[1]);
}
TRIGGER_LEAF(309) {
	// The election runs until its end date, which no longer counts.
	uint32_t const today = ws.current_date.value;
	return compare_to_true(node[0], apply<nation_id>(p, [&](nation_id n) {
		uint32_t const e = ws.container.nation.election_ends[n].value;
		return e != 0 && e > today;
	}));
}
TRIGGER_LEAF(310) {
	auto const& flags = ws.national_definitions.global_flag_variables;
	// The payload counts flags from 1, so 40 reads entry 39, and 0 is false, as is a number past
	// the table. Both range tests must stay ahead of the subscript, which they protect through
	// short-circuit evaluation. No scope is read, so the answer is the same for any primary.
	return compare_to_true(node[0], node[1] != 0 && size_t(node[1]) <= flags.size() && flags[node[1] - 1]);
}
// Goes up to the owner and back down to its capital, so being the capital of a nation other than
// the current owner does not count.
TRIGGER_LEAF(311) {
	return compare_to_true(node[0], same(read(province_owner(ws, p), ws.container.nation.capital), p));
}
TRIGGER_LEAF(312) {
	return compare_to_true(node[0], same(read(p, ws.container.nation.national_value), payload_slot(node[1])));
}
TRIGGER_LEAF(313) {
	return compare_values_ushort(node[0], read(p, ws.container.nation.industrial_score), node[1]);
}
// Both sides come from the same column, so no payload is read. The primary's score is the left
// operand: with 120 against 80 a greater-than condition holds.
TRIGGER_LEAF(314) {
	auto const& col = ws.container.nation.industrial_score;
	return compare_op(node[0], read(p, col), read(f, col));
}
TRIGGER_LEAF(315) {
	auto const& col = ws.container.nation.industrial_score;
	return compare_op(node[0], read(p, col), read(t, col));
}
TRIGGER_LEAF(316) {
	auto const& col = ws.container.nation.industrial_score;
	return compare_op(node[0], read(p, col), read(pop_owner(ws, t), col));
}
TRIGGER_LEAF(317) {
	auto const& col = ws.container.nation.industrial_score;
	return compare_op(node[0], read(p, col), read(state_owner(ws, t), col));
}
TRIGGER_LEAF(318) {
	auto const& col = ws.container.nation.industrial_score;
	return compare_op(node[0], read(p, col), read(province_owner(ws, t), col));
}
TRIGGER_LEAF(319) {
	return compare_values_ushort(node[0], read(p, ws.container.nation.military_score), node[1]);
}
// Follows the scheme of codes 314 to 318. The owners come in the order pop, state, province, the
// reverse of the order in codes 287 to 289.
TRIGGER_LEAF(320) {
	auto const& col = ws.container.nation.military_score;
	return compare_op(node[0], read(p, col), read(f, col));
}
TRIGGER_LEAF(321) {
	auto const& col = ws.container.nation.military_score;
	return compare_op(node[0], read(p, col), read(t, col));
}
TRIGGER_LEAF(322) {
	auto const& col = ws.container.nation.military_score;
	return compare_op(node[0], read(p, col), read(pop_owner(ws, t), col));
}
TRIGGER_LEAF(323) {
	auto const& col = ws.container.nation.military_score;
	return compare_op(node[0], read(p, col), read(state_owner(ws, t), col));
}
TRIGGER_LEAF(324) {
	auto const& col = ws.container.nation.military_score;
	return compare_op(node[0], read(p, col), read(province_owner(ws, t), col));
}
TRIGGER_LEAF(325) {
	return compare_to_true(node[0], read(p, ws.container.nation.is_civilized));
}
TRIGGER_LEAF(326) {
	return compare_to_true(node[0], read(pop_owner(ws, p), ws.container.nation.is_civilized));
}
TRIGGER_LEAF(327) {
	return compare_to_true(node[0], read(province_owner(ws, p), ws.container.nation.is_civilized));
}
// The ratio is a fraction of the owned provinces: 3 occupied out of 12 compares as 0.25, so the
// payload must be a fraction and not a percentage.
TRIGGER_LEAF(328) {
	return compare_values_float(node[0],
		count_ratio(read(p, ws.container.nation.occupied_count), read(p, ws.container.nation.owned_province_count)),
		payload_float(node + 1));
}
TRIGGER_LEAF(329) {
	return compare_to_true(node[0], read(p, ws.container.nation.is_great_power));
}
TRIGGER_LEAF(330) {
	return compare_to_true(node[0], read(pop_owner(ws, p), ws.container.nation.is_great_power));
}
// The cast gives the payload a sign, so a unit of 65535 is compared as -1. Codes 332 to 336 use
// the same cast.
TRIGGER_LEAF(331) {
	return compare_values_char_short(node[0], read(p, ws.container.nation.rich_tax), int16_t(node[1]));
}
TRIGGER_LEAF(332) {
	return compare_values_char_short(node[0], read(p, ws.container.nation.middle_tax), int16_t(node[1]));
}
TRIGGER_LEAF(333) {
	return compare_values_char_short(node[0], read(p, ws.container.nation.poor_tax), int16_t(node[1]));
}
TRIGGER_LEAF(334) {
	return compare_values_float_short(node[0], spending_of(ws, p, ws.container.nation.social_spending),
		int16_t(node[1]));
}
TRIGGER_LEAF(335) {
	return compare_values_float_short(node[0], spending_of(ws, pop_owner(ws, p), ws.container.nation.social_spending),
		int16_t(node[1]));
}
TRIGGER_LEAF(336) {
	return compare_values_float_short(node[0], spending_of(ws, province_owner(ws, p), ws.container.nation.social_spending),
		int16_t(node[1]));
}
TRIGGER_LEAF(337) {
	return compare_to_true(node[0], read(p, ws.container.nation.is_colonial_nation));
}
// The mask keeps the low byte of the payload, so a unit of 0x0105 is compared as 5. Religions and
// ideologies are compared this way on id values, while cultures and issue options use the whole
// unit.
TRIGGER_LEAF(338) {
	return compare_to_true(node[0], id_value(read(p, ws.container.nation.dominant_religion)) == int32_t(node[1] & 0xFF));
}
TRIGGER_LEAF(339) {
	return compare_to_true(node[0],
		id_value(read(p, ws.container.state_instance.dominant_religion)) == int32_t(node[1] & 0xFF));
}
TRIGGER_LEAF(340) {
	return compare_to_true(node[0], id_value(read(p, ws.container.province.dominant_religion)) == int32_t(node[1] & 0xFF));
}
TRIGGER_LEAF(341) {
	return compare_to_true(node[0], same(read(p, ws.container.nation.dominant_culture), payload_slot(node[1])));
}
TRIGGER_LEAF(342) {
	return compare_to_true(node[0], state_culture_is(ws, p, node[1]));
}
TRIGGER_LEAF(343) {
	return compare_to_true(node[0], province_culture_is(ws, p, node[1]));
}
TRIGGER_LEAF(344) {
	return compare_to_true(node[0], same(read(p, ws.container.nation.dominant_issue_option), payload_slot(node[1])));
}
TRIGGER_LEAF(345) {
	return compare_to_true(node[0],
		same(read(p, ws.container.state_instance.dominant_issue_option), payload_slot(node[1])));
}
TRIGGER_LEAF(346) {
	return compare_to_true(node[0], same(read(p, ws.container.province.dominant_issue_option), payload_slot(node[1])));
}
TRIGGER_LEAF(347) {
	return compare_to_true(node[0], same(read(p, ws.container.pop.dominant_issue_option), payload_slot(node[1])));
}
TRIGGER_LEAF(348) {
	return compare_to_true(node[0], id_value(read(p, ws.container.nation.dominant_ideology)) == int32_t(node[1] & 0xFF));
}
TRIGGER_LEAF(349) {
	return compare_to_true(node[0],
		id_value(read(p, ws.container.state_instance.dominant_ideology)) == int32_t(node[1] & 0xFF));
}
TRIGGER_LEAF(350) {
	return compare_to_true(node[0], id_value(read(p, ws.container.province.dominant_ideology)) == int32_t(node[1] & 0xFF));
}
TRIGGER_LEAF(351) {
	return compare_to_true(node[0], id_value(read(p, ws.container.pop.dominant_ideology)) == int32_t(node[1] & 0xFF));
}
// The militancy codes come in fours, for nation, state, province and pop: 352 to 355 use strata 0,
// 356 to 359 strata 1 and 360 to 363 strata 2.
TRIGGER_LEAF(352) {
	return compare_values_float(node[0], strata_militancy(p, ws.container.nation.demographics, 0), payload_float(node + 1));
}
TRIGGER_LEAF(353) {
	return compare_values_float(node[0], strata_militancy(p, ws.container.state_instance.demographics, 0),
		payload_float(node + 1));
}
TRIGGER_LEAF(354) {
	return compare_values_float(node[0], strata_militancy(p, ws.container.province.demographics, 0),
		payload_float(node + 1));
}
TRIGGER_LEAF(355) {
	return compare_values_float(node[0], pop_strata_militancy(ws, p, 0), payload_float(node + 1));
}
TRIGGER_LEAF(356) {
	return compare_values_float(node[0], strata_militancy(p, ws.container.nation.demographics, 1), payload_float(node + 1));
}
TRIGGER_LEAF(357) {
	return compare_values_float(node[0], strata_militancy(p, ws.container.state_instance.demographics, 1),
		payload_float(node + 1));
}
TRIGGER_LEAF(358) {
	return compare_values_float(node[0], strata_militancy(p, ws.container.province.demographics, 1),
		payload_float(node + 1));
}
TRIGGER_LEAF(359) {
	return compare_values_float(node[0], pop_strata_militancy(ws, p, 1), payload_float(node + 1));
}
TRIGGER_LEAF(360) {
	return compare_values_float(node[0], strata_militancy(p, ws.container.nation.demographics, 2), payload_float(node + 1));
}
TRIGGER_LEAF(361) {
	return compare_values_float(node[0], strata_militancy(p, ws.container.state_instance.demographics, 2),
		payload_float(node + 1));
}
TRIGGER_LEAF(362) {
	return compare_values_float(node[0], strata_militancy(p, ws.container.province.demographics, 2),
		payload_float(node + 1));
}
TRIGGER_LEAF(363) {
	return compare_values_float(node[0], pop_strata_militancy(ws, p, 2), payload_float(node + 1));
}
// The comparison is strict, so equal rates such as 30 and 30 fail.
TRIGGER_LEAF(364) {
	return compare_to_true(node[0], read(p, ws.container.nation.rich_tax) > read(p, ws.container.nation.poor_tax));
}
// Starts from the pop's own culture and not from the primary culture of its nation, so the answer
// can differ from that of code 366 for the nation it lives in.
TRIGGER_LEAF(365) {
	return compare_to_true(node[0], lnot(is_empty(union_of(ws, group_of(ws, read(p, ws.container.pop.culture))))));
}
TRIGGER_LEAF(366) {
	return compare_to_true(node[0], lnot(is_empty(union_of_nation(ws, p))));
}
TRIGGER_LEAF(367) {
	return compare_to_true(node[0], same_culture_union(ws, p, payload_slot(node[1])));
}
TRIGGER_LEAF(368) {
	return compare_to_true(node[0], same_culture_union(ws, p, identity_of(ws, f)));
}
TRIGGER_LEAF(369) {
	return compare_to_true(node[0], same_culture_union(ws, p, identity_of(ws, t)));
}
TRIGGER_LEAF(370) {
	return compare_to_true(node[0], same_culture_union(ws, p, identity_of(ws, province_owner(ws, t))));
}
TRIGGER_LEAF(371) {
	return compare_to_true(node[0], same_culture_union(ws, p, identity_of(ws, state_owner(ws, t))));
}
TRIGGER_LEAF(372) {
	return compare_to_true(node[0], same_culture_union(ws, p, identity_of(ws, pop_owner(ws, t))));
}

// TRIGGER_INSTANTIATE_TENS covers ten codes, so 28 stands for 280 to 289, and it fits where all
// ten leaves are defined above. The codes from 300 to 309 are listed singly because 308 is not
// among them, and 370 to 372 because the rest of their ten is defined in another source file.
TRIGGER_INSTANTIATE(279)
TRIGGER_INSTANTIATE_TENS(28)
TRIGGER_INSTANTIATE_TENS(29)
TRIGGER_INSTANTIATE(300)
TRIGGER_INSTANTIATE(301)
TRIGGER_INSTANTIATE(302)
TRIGGER_INSTANTIATE(303)
TRIGGER_INSTANTIATE(304)
TRIGGER_INSTANTIATE(305)
TRIGGER_INSTANTIATE(306)
TRIGGER_INSTANTIATE(307)
// 308 is defined and instantiated in trigger_eval_fixed_codes.cpp.
TRIGGER_INSTANTIATE(309)
TRIGGER_INSTANTIATE_TENS(31)
TRIGGER_INSTANTIATE_TENS(32)
TRIGGER_INSTANTIATE_TENS(33)
TRIGGER_INSTANTIATE_TENS(34)
TRIGGER_INSTANTIATE_TENS(35)
TRIGGER_INSTANTIATE_TENS(36)
TRIGGER_INSTANTIATE(370)
TRIGGER_INSTANTIATE(371)
TRIGGER_INSTANTIATE(372)

} // namespace trigger
