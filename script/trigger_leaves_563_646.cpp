// Condition codes 563 to 646: naval-base rights, placeholders that always or never hold, work
// available, shares of named ideologies, issue options and pop types, named issues, reforms and
// commodities, strata, nation facts seen from a province, state or pop, religion against `this` and
// `from`, state owners, armies in a province, shared borders and regiment ratios.
#include "gamerules/demographics.hpp"
#include "gamerules/economy_queries.hpp"
#include "script/trigger_eval_leaf.hpp"
#include "script/trigger_object_tests.hpp"

namespace trigger {

namespace {

// Employed members of the pop type at least its population.
template<typename S, typename Arr>
auto work_available(sys::state const& ws, S s, Arr const& arr, uint16_t type_word) {
	auto const type = dcon::pop_type_id(type_word);
	// Holds when nobody of the type lacks a job: 200 employed of 200 passes, 199 does not. An
	// object without pops of the type passes as well, because 0 >= 0.
	return read(s, arr, demographics::to_employment_key(ws, type)) >= read(s, arr, demographics::to_key(ws, type));
}

// A demographic value as a share of the total population, 0 when the total is not above 0.
template<typename S, typename Arr>
auto share_of(S s, Arr const& arr, dcon::demographic_key_key k) {
	// 30 supporters among 120 people give 0.25. The divisor is the whole population, also when k
	// counts a single pop type, so the shares of different types can be compared with each other.
	return share_of_total(read(s, arr, k), read(s, arr, demographics::key(demographics::total)));
}

// The option is the one after the nation's current option of its reform (ids on 16 bits).
// Whether the nation a slot stands for holds the payload's option of the node's issue or reform.
template<slot_kind k, typename Key, typename S, typename Arr>
auto has_option(sys::state const& ws, S s, Arr const& arr, uint16_t const* node) {
	// Key and arr have to go together, issue_id with nation.issues or reform_id with
	// nation.reforms, since word 1 is the index into arr. The argument k tells nation_of how to
	// get from the slot to a nation, and word 2 is the option that has to be current.
	return same(read(nation_of<k>(ws, s), arr, Key(node[1])), payload_slot(node[2]));
}
// Finds the reform from the option, then compares the option with the nation's current one plus 1:
// if 7 is current, 8 passes and 9 does not. This depends on the options of a reform having
// consecutive ids. The first option cannot pass while the nation holds any option of that reform.
template<typename N>
auto is_next_reform(sys::state const& ws, N n, uint16_t option) {
	auto const reform = ws.container.reform_option.parent_reform[dcon::reform_option_id(option)];
	auto const current = id_value(read(n, ws.container.nation.reforms, reform));
	using I = decltype(current);
	// The mask keeps the sum in 16 bits, so a current value of 0xFFFF wraps to 0 instead of
	// becoming 65536.
	return ((current + I(1)) & I(0xFFFF)) == I(int32_t(option));
}

} // namespace

TRIGGER_LEAF(563) {
	return compare_to_true(node[0], building_test(ws, p, f, naval_base_possible));
}
TRIGGER_LEAF(564) {
	return compare_to_true(node[0], building_test(ws, p, t, naval_base_possible));
}
TRIGGER_LEAF(565) {
	return compare_to_true(node[0], building_test(ws, p, t, naval_base_possible));
}
// The railway and fort rights in the capital are not restricted by this system.
TRIGGER_LEAF(566) {
	// Only the code word is passed on, so slots and payload have no influence on codes 566 to 573.
	return test_always(node[0]);
}
TRIGGER_LEAF(567) {
	return test_always(node[0]);
}
TRIGGER_LEAF(568) {
	return test_always(node[0]);
}
TRIGGER_LEAF(569) {
	return test_always(node[0]);
}
TRIGGER_LEAF(570) {
	return test_always(node[0]);
}
TRIGGER_LEAF(571) {
	return test_always(node[0]);
}
TRIGGER_LEAF(572) {
	return test_always(node[0]);
}
TRIGGER_LEAF(573) {
	return test_always(node[0]);
}
TRIGGER_LEAF(574) {
	return compare_to_true(node[0], work_available(ws, p, ws.container.nation.demographics, node[1]));
}
TRIGGER_LEAF(575) {
	return compare_to_true(node[0], work_available(ws, p, ws.container.state_instance.demographics, node[1]));
}
TRIGGER_LEAF(576) {
	return compare_to_true(node[0], work_available(ws, p, ws.container.province.demographics, node[1]));
}
// The key is built once, before the slot is read, because the ideology is the same for the whole
// node. With the id in word 1, the float limit starts at word 2, not at word 1 as in 602.
TRIGGER_LEAF(578) {
	auto const k = demographics::to_key(ws, dcon::ideology_id(node[1]));
	return compare_values_float(node[0], share_of(p, ws.container.nation.demographics, k), payload_float(node + 2));
}
TRIGGER_LEAF(579) {
	auto const k = demographics::to_key(ws, dcon::ideology_id(node[1]));
	return compare_values_float(node[0], share_of(p, ws.container.state_instance.demographics, k), payload_float(node + 2));
}
TRIGGER_LEAF(580) {
	auto const k = demographics::to_key(ws, dcon::ideology_id(node[1]));
	return compare_values_float(node[0], share_of(p, ws.container.province.demographics, k), payload_float(node + 2));
}
// A pop's demographics hold shares already.
TRIGGER_LEAF(581) {
	// The key comes from pop_key, not from to_key as for the larger objects. share_of has no place
	// here, as it would divide a share by a total again.
	auto const k = demographics::pop_key(ws, dcon::ideology_id(node[1]));
	return compare_values_float(node[0], read(p, ws.container.pop.demographics, k), payload_float(node + 2));
}
// Issue options repeat the pattern of 578 to 581: three codes that divide by the total, then a pop
// code that reads a ready share.
TRIGGER_LEAF(582) {
	auto const k = demographics::to_key(ws, dcon::issue_option_id(node[1]));
	return compare_values_float(node[0], share_of(p, ws.container.nation.demographics, k), payload_float(node + 2));
}
TRIGGER_LEAF(583) {
	auto const k = demographics::to_key(ws, dcon::issue_option_id(node[1]));
	return compare_values_float(node[0], share_of(p, ws.container.state_instance.demographics, k), payload_float(node + 2));
}
TRIGGER_LEAF(584) {
	auto const k = demographics::to_key(ws, dcon::issue_option_id(node[1]));
	return compare_values_float(node[0], share_of(p, ws.container.province.demographics, k), payload_float(node + 2));
}
TRIGGER_LEAF(585) {
	auto const k = demographics::pop_key(ws, dcon::issue_option_id(node[1]));
	return compare_values_float(node[0], read(p, ws.container.pop.demographics, k), payload_float(node + 2));
}
TRIGGER_LEAF(586) {
	return compare_to_true(node[0], has_option<slot_kind::nation, dcon::issue_id>(ws, p, ws.container.nation.issues, node));
}
TRIGGER_LEAF(587) {
	return compare_to_true(node[0], has_option<slot_kind::state, dcon::issue_id>(ws, p, ws.container.nation.issues, node));
}
TRIGGER_LEAF(588) {
	return compare_to_true(node[0], has_option<slot_kind::province, dcon::issue_id>(ws, p, ws.container.nation.issues, node));
}
TRIGGER_LEAF(589) {
	return compare_to_true(node[0], has_option<slot_kind::pop, dcon::issue_id>(ws, p, ws.container.nation.issues, node));
}
// The share of a pop type among all people of the object, not its employment: 50 of 200 gives
// 0.25.
TRIGGER_LEAF(590) {
	auto const k = demographics::to_key(ws, dcon::pop_type_id(node[1]));
	return compare_values_float(node[0], share_of(p, ws.container.nation.demographics, k), payload_float(node + 2));
}
TRIGGER_LEAF(591) {
	auto const k = demographics::to_key(ws, dcon::pop_type_id(node[1]));
	return compare_values_float(node[0], share_of(p, ws.container.state_instance.demographics, k), payload_float(node + 2));
}
TRIGGER_LEAF(592) {
	auto const k = demographics::to_key(ws, dcon::pop_type_id(node[1]));
	return compare_values_float(node[0], share_of(p, ws.container.province.demographics, k), payload_float(node + 2));
}
TRIGGER_LEAF(593) {
	// The share in the pop's province, not of the pop itself.
	auto const k = demographics::to_key(ws, dcon::pop_type_id(node[1]));
	return compare_values_float(node[0], share_of(pop_location(ws, p), ws.container.province.demographics, k),
		payload_float(node + 2));
}
TRIGGER_LEAF(594) {
	return compare_values_float(node[0], read(p, ws.container.nation.stockpiles, dcon::commodity_id(node[1])),
		payload_float(node + 2));
}
// The strata belongs to the pop's type, so it takes two reads. Codes 595 and 596 differ only in
// the number they compare with, 1 and 0.
TRIGGER_LEAF(595) {
	auto const type = read(p, ws.container.pop.poptype);
	return compare_to_true(node[0], read(type, ws.container.pop_type.strata) == 1);
}
TRIGGER_LEAF(596) {
	auto const type = read(p, ws.container.pop.poptype);
	return compare_to_true(node[0], read(type, ws.container.pop_type.strata) == 0);
}
// Same body as 553 and 621, so the three have to change together.
TRIGGER_LEAF(597) {
	return compare_values_float_short(node[0], province_loyalty(ws, p, node[2]), int16_t(node[1]));
}
TRIGGER_LEAF(598) {
	auto const rules = read(p, ws.container.nation.combined_issue_rules);
	using I = decltype(rules);
	// Tests a single bit: rules of 0x45 contain 0x40 and pass, 0x3F does not. Code 599 repeats the
	// test for the owner of a province and must use the same bit.
	return compare_to_true(node[0], (rules & I(0x40)) != I(0));
}
TRIGGER_LEAF(599) {
	auto const rules = read(province_owner(ws, p), ws.container.nation.combined_issue_rules);
	using I = decltype(rules);
	return compare_to_true(node[0], (rules & I(0x40)) != I(0));
}
TRIGGER_LEAF(600) {
	return compare_to_true(node[0], same(read(pop_owner(ws, p), ws.container.nation.national_value), payload_slot(node[1])));
}
TRIGGER_LEAF(601) {
	return compare_to_true(node[0],
		same(read(province_owner(ws, p), ws.container.nation.national_value), payload_slot(node[1])));
}
TRIGGER_LEAF(602) {
	return compare_values_float(node[0], read(pop_owner(ws, p), ws.container.nation.war_exhaustion), payload_float(node + 1));
}
// The culture of the pop in t is read first, so the lambda receives a province index and a culture
// index, not a pop index.
TRIGGER_LEAF(603) {
	return compare_to_true(node[0], pairwise(p, read(t, ws.container.pop.culture), [&](int32_t x, int32_t c) {
		return province_is_core_of_culture(ws, dcon::province_id::from_index(x), dcon::culture_id::from_index(c));
	}));
}
TRIGGER_LEAF(604) {
	return compare_to_true(node[0], same(identity_of(ws, pop_owner(ws, p)), payload_slot(node[1])));
}
TRIGGER_LEAF(605) {
	return compare_to_true(node[0],
		read(pop_owner(ws, p), ws.container.nation.flag_variables, dcon::national_flag_key(node[1])));
}
TRIGGER_LEAF(606) {
	return compare_to_true(node[0],
		read(province_owner(ws, p), ws.container.nation.flag_variables, dcon::national_flag_key(node[1])));
}
TRIGGER_LEAF(607) {
	// The modifiers are a list that has to be searched, so apply handles one nation at a time. The
	// list is that of the province's owner, not of the province itself.
	return compare_to_true(node[0], apply<dcon::nation_id>(province_owner(ws, p), [&](dcon::nation_id n) {
		return has_dated_modifier(ws.container.nation.current_modifiers.get(n), node[1]);
	}));
}
TRIGGER_LEAF(608) {
	return compare_to_true(node[0], same(read(p, ws.container.nation.religion), payload_slot(node[1])));
}
// f is a rebel faction in this code, whereas 610 reads the same slot as a nation. The code number
// alone decides how a slot is interpreted.
TRIGGER_LEAF(609) {
	return compare_to_true(node[0],
		same(read(p, ws.container.nation.religion), read(f, ws.container.rebel_faction.religion)));
}
TRIGGER_LEAF(610) {
	return compare_to_true(node[0], same(read(p, ws.container.nation.religion), read(f, ws.container.nation.religion)));
}
// Codes 611 to 614 compare p's religion with that of a nation found through t: t itself, then the
// owner of a state, a province or a pop.
TRIGGER_LEAF(611) {
	return compare_to_true(node[0], same(read(p, ws.container.nation.religion), read(t, ws.container.nation.religion)));
}
TRIGGER_LEAF(612) {
	return compare_to_true(node[0],
		same(read(p, ws.container.nation.religion), read(state_owner(ws, t), ws.container.nation.religion)));
}
TRIGGER_LEAF(613) {
	return compare_to_true(node[0],
		same(read(p, ws.container.nation.religion), read(province_owner(ws, t), ws.container.nation.religion)));
}
TRIGGER_LEAF(614) {
	return compare_to_true(node[0],
		same(read(p, ws.container.nation.religion), read(pop_owner(ws, t), ws.container.nation.religion)));
}
TRIGGER_LEAF(615) {
	return compare_values_float(node[0], read(province_owner(ws, p), ws.container.nation.war_exhaustion),
		payload_float(node + 1));
}
TRIGGER_LEAF(616) {
	return compare_to_true(node[0], read(province_owner(ws, p), ws.container.nation.is_great_power));
}
TRIGGER_LEAF(617) {
	// Only a real union group matches: a culture without a group against a nation without a union is false.
	return compare_to_true(node[0],
		same_real(group_of(ws, read(p, ws.container.pop.culture)), union_group(ws, identity_of(ws, pop_owner(ws, t)))));
}
TRIGGER_LEAF(618) {
	return compare_to_true(node[0], apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id s) {
		return economy::state_has_factory(ws, s);
	}));
}
// The province only leads to its state, and the factory test is put to that state. Code 620 does
// the same without a type, and 618 starts from the state itself.
TRIGGER_LEAF(619) {
	auto const type = dcon::factory_type_id(node[1]);
	return compare_to_true(node[0], apply<dcon::province_id>(p, [&](dcon::province_id x) {
		return economy::state_has_factory_of_type(ws, ws.container.province.state_membership[x], type);
	}));
}
TRIGGER_LEAF(620) {
	return compare_to_true(node[0], apply<dcon::province_id>(p, [&](dcon::province_id x) {
		return economy::state_has_factory(ws, ws.container.province.state_membership[x]);
	}));
}
TRIGGER_LEAF(621) {
	return compare_values_float_short(node[0], province_loyalty(ws, p, node[2]), int16_t(node[1]));
}
TRIGGER_LEAF(622) {
	return compare_to_true(node[0], read(p, ws.container.nation.active_inventions, dcon::invention_id(node[1])));
}
// Movements are not tested through this code.
TRIGGER_LEAF(623) {
	return test_never(node[0]);
}
TRIGGER_LEAF(624) {
	return test_never(node[0]);
}
// Word 1 is the option alone. The payload needs no reform, because is_next_reform derives it from
// the option. Code 626 asks the same of a pop's owner.
TRIGGER_LEAF(625) {
	return compare_to_true(node[0], is_next_reform(ws, p, node[1]));
}
TRIGGER_LEAF(626) {
	return compare_to_true(node[0], is_next_reform(ws, pop_owner(ws, p), node[1]));
}
// Counterpart of 586 to 589 for reforms. Key type and array have to change together, as issue and
// reform ids index different arrays.
TRIGGER_LEAF(627) {
	return compare_to_true(node[0], has_option<slot_kind::nation, dcon::reform_id>(ws, p, ws.container.nation.reforms, node));
}
TRIGGER_LEAF(628) {
	return compare_to_true(node[0], has_option<slot_kind::state, dcon::reform_id>(ws, p, ws.container.nation.reforms, node));
}
TRIGGER_LEAF(629) {
	return compare_to_true(node[0], has_option<slot_kind::province, dcon::reform_id>(ws, p, ws.container.nation.reforms, node));
}
TRIGGER_LEAF(630) {
	return compare_to_true(node[0], has_option<slot_kind::pop, dcon::reform_id>(ws, p, ws.container.nation.reforms, node));
}
TRIGGER_LEAF(631) {
	return compare_to_true(node[0], apply<dcon::nation_id>(pop_owner(ws, p), [&](dcon::nation_id n) {
		auto const until = ws.container.nation.disarmed_until[n];
		// An unset date counts as not disarmed. The comparison is strict, so on the day stored in
		// disarmed_until the condition no longer holds.
		return bool(until) && ws.current_date < until;
	}));
}
TRIGGER_LEAF(632) {
	return compare_to_true(node[0], same(state_owner(ws, p), holder_of(ws, payload_slot(node[1]))));
}
TRIGGER_LEAF(633) {
	return compare_to_true(node[0], same(state_owner(ws, p), f));
}
TRIGGER_LEAF(634) {
	return compare_to_true(node[0], same(state_owner(ws, p), t));
}
TRIGGER_LEAF(635) {
	return compare_to_true(node[0], same(state_owner(ws, p), province_owner(ws, t)));
}
TRIGGER_LEAF(636) {
	return compare_to_true(node[0], same(state_owner(ws, p), state_owner(ws, t)));
}
TRIGGER_LEAF(637) {
	return compare_to_true(node[0], same(state_owner(ws, p), pop_owner(ws, t)));
}
TRIGGER_LEAF(638) {
	// The holder is the same for every province tested, so it is looked up once outside the
	// lambda. An identity that no nation holds gives false before the army search.
	auto const n = ws.container.identity_holder.nation[dcon::national_identity_id(node[1])];
	return compare_to_true(node[0], apply<dcon::province_id>(p, [&](dcon::province_id x) {
		return n && province_has_units_of(ws, x, n);
	}));
}
TRIGGER_LEAF(639) {
	return compare_to_true(node[0],
		same(read(p, ws.container.nation.primary_culture), read(f, ws.container.nation.primary_culture)));
}
TRIGGER_LEAF(640) {
	return compare_to_true(node[0],
		same(read(p, ws.container.nation.primary_culture), read(province_owner(ws, f), ws.container.nation.primary_culture)));
}
TRIGGER_LEAF(641) {
	return compare_to_true(node[0], neighbours(ws, p, province_owner(ws, t)));
}
TRIGGER_LEAF(642) {
	return compare_to_true(node[0], neighbours(ws, p, province_owner(ws, f)));
}
TRIGGER_LEAF(643) {
	return compare_to_true(node[0],
		read(province_owner(ws, p), ws.container.nation.active_technologies, dcon::technology_id(node[1])));
}
TRIGGER_LEAF(644) {
	return compare_to_true(node[0],
		read(province_owner(ws, p), ws.container.nation.active_inventions, dcon::invention_id(node[1])));
}
// The order counts in a ratio: the owner of p comes first, and the nation in t or, in 646, in f
// comes second.
TRIGGER_LEAF(645) {
	return compare_values_float(node[0], regiment_ratio(ws, province_owner(ws, p), t), payload_float(node + 1));
}
TRIGGER_LEAF(646) {
	return compare_values_float(node[0], regiment_ratio(ws, province_owner(ws, p), f), payload_float(node + 1));
}

// The codes from 570 to 579 are listed singly because a tens line would ask for 577 here as well.
// 563 to 569 and 640 to 646 are incomplete decades, while 580 to 639 are complete.
TRIGGER_INSTANTIATE(563)
TRIGGER_INSTANTIATE(564)
TRIGGER_INSTANTIATE(565)
TRIGGER_INSTANTIATE(566)
TRIGGER_INSTANTIATE(567)
TRIGGER_INSTANTIATE(568)
TRIGGER_INSTANTIATE(569)
TRIGGER_INSTANTIATE(570)
TRIGGER_INSTANTIATE(571)
TRIGGER_INSTANTIATE(572)
TRIGGER_INSTANTIATE(573)
TRIGGER_INSTANTIATE(574)
TRIGGER_INSTANTIATE(575)
TRIGGER_INSTANTIATE(576)
// 577 is defined and instantiated in trigger_eval_fixed_codes.cpp.
TRIGGER_INSTANTIATE(578)
TRIGGER_INSTANTIATE(579)
TRIGGER_INSTANTIATE_TENS(58)
TRIGGER_INSTANTIATE_TENS(59)
TRIGGER_INSTANTIATE_TENS(60)
TRIGGER_INSTANTIATE_TENS(61)
TRIGGER_INSTANTIATE_TENS(62)
TRIGGER_INSTANTIATE_TENS(63)
TRIGGER_INSTANTIATE(640)
TRIGGER_INSTANTIATE(641)
TRIGGER_INSTANTIATE(642)
TRIGGER_INSTANTIATE(643)
TRIGGER_INSTANTIATE(644)
TRIGGER_INSTANTIATE(645)
TRIGGER_INSTANTIATE(646)

} // namespace trigger
