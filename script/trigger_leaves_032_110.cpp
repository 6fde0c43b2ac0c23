// Condition codes 32 to 110: cultures, culture groups and religions against a value, the rebel
// faction, `from` or `this`; terrain and trade goods; secondary powers; rebel factions; unclaimed
// cores; cultural unions; war, blockade, owned and controlled provinces, cores and province counts.
#include <cmath>
#include <cstdint>

#include "gamerules/nation_queries.hpp"
#include "script/trigger_eval_leaf.hpp"
#include "script/trigger_object_tests.hpp"

namespace trigger {

namespace {

using sk = slot_kind;

// Takes plain indices instead of typed ids so that pairwise can hand over lane contents directly.
bool accepts(sys::state const& ws, int32_t nation, int32_t culture) {
	return nations::nation_accepts_culture(ws, dcon::nation_id::from_index(nation), dcon::culture_id::from_index(culture));
}
// Calls the scalar test once for each pair of nation and culture lanes; either side may be a fixed
// value, as the payload culture in code 35.
template<typename N, typename C>
auto accepts_lanes(sys::state const& ws, N n, C c) {
	return pairwise(n, c, [&](int32_t a, int32_t b) { return accepts(ws, a, b); });
}

// The define truncated toward zero as the processor does (NaN and out-of-range give INT32_MIN),
// then read as unsigned: a negative define admits every rank.
template<typename R>
auto rank_within_colonial(sys::state const& ws, R rank) {
	float const d = ws.defines.colonial_rank;
	// The range is checked first because converting an out-of-range float to an integer is
	// undefined in C++. The upper bound is exclusive since 2147483648 does not fit, and NaN fails
	// both comparisons and lands on INT32_MIN.
	int32_t const k = (d >= -2147483648.0f && d < 2147483648.0f) ? int32_t(d) : INT32_MIN;
	// A define of 8.9 gives k = 8, so rank 8 passes and rank 9 does not. A define of -1 gives k =
	// -1 and the first operand lets all ranks through.
	return lor(k < 0, rank <= R(k));
}

// One nation is the cultural union of the other's group: the union group of X's identity is the
// group of Y's primary culture, or the other way round.
template<typename X, typename Y>
auto union_between(sys::state const& ws, X x, Y y) {
	// Both directions are tested, so swapping x and y leaves the result unchanged.
	return lor(same_real(union_group(ws, identity_of(ws, x)), group_of(ws, primary_culture(ws, y))),
		same_real(union_group(ws, identity_of(ws, y)), group_of(ws, primary_culture(ws, x))));
}
// Nation X against the union identity w: w is the union of X's group, or X's identity and w are
// union identities of one group.
template<typename X>
auto union_with_tag(sys::state const& ws, X x, uint16_t w) {
	auto const tag = payload_slot(w);
	// union_of leads from a culture group to an identity, while union_group leads from an identity
	// to a group. The first operand therefore compares identities and the second compares groups.
	return lor(same_real(union_of(ws, group_of(ws, primary_culture(ws, x))), tag),
		same_real(union_group(ws, identity_of(ws, x)), union_group(ws, tag)));
}

// Walks the province's core rows until one names the identity, and is false for a province without
// cores.
bool province_has_core_of(sys::state const& ws, int32_t province, int32_t identity) {
	auto const& con = ws.container;
	auto const i = dcon::national_identity_id::from_index(identity);
	// An index of -1, as for a nation without an identity, ends here, so it can never match a row
	// whose identity is empty.
	if(!i)
		return false;
	for(auto row : con.core_of_province(dcon::province_id::from_index(province)))
		if(con.core.identity[row] == i)
			return true;
	return false;
}

// The slot kind k tells nation_of how to get from t to a nation. The same body thus serves a
// nation, state, province or pop slot, and code 49 passes f in place of t.
template<sk k, typename L, typename P, typename T>
auto culture_group_vs_nation(sys::state const& ws, P p, T t) {
	return same(group_of(ws, primary_culture(ws, nation_of<k>(ws, t))), group_of(ws, primary_culture(ws, p)));
}
// The pop side uses the pop's own culture, the nation side its primary culture. Cultures the
// nation merely accepts play no part.
template<sk k, typename P, typename T>
auto pop_group_vs_nation(sys::state const& ws, P p, T t) {
	return same(group_of(ws, read(p, ws.container.pop.culture)), group_of(ws, primary_culture(ws, nation_of<k>(ws, t))));
}
// Compares with the religion of the nation reached from t, not with that of a state, province or
// pop in the slot.
template<sk k, typename P, typename T>
auto pop_religion_vs_nation(sys::state const& ws, P p, T t) {
	return same(read(nation_of<k>(ws, t), ws.container.nation.religion), read(p, ws.container.pop.religion));
}
// Either argument may be the fixed one: code 93 fixes the province and varies the identity, code
// 94 varies the province with p.
template<typename P, typename I>
auto core_of_identity_lanes(sys::state const& ws, P p, I i) {
	return pairwise(p, i, [&](int32_t a, int32_t b) { return province_has_core_of(ws, a, b); });
}
// p's count is the left operand and the other nation's the right: with ge, 12 provinces against 9
// holds and 9 against 12 fails. The order matters for the unequal comparisons.
template<typename P, typename O>
auto cities_against(sys::state const& ws, uint16_t w, P p, O other) {
	return compare_op(w, read(p, ws.container.nation.owned_province_count),
		read(other, ws.container.nation.owned_province_count));
}

} // namespace

TRIGGER_LEAF(32) {
	return compare_to_true(node[0], same(read(p, ws.container.pop.culture), payload_slot(node[1])));
}
TRIGGER_LEAF(33) {
	return compare_to_true(node[0], state_culture_is(ws, p, node[1]));
}
TRIGGER_LEAF(34) {
	return compare_to_true(node[0], province_culture_is(ws, p, node[1]));
}
// Asks the shared acceptance rule in the nations code, where code 31 reads the accepted-culture
// flags directly.
TRIGGER_LEAF(35) {
	return compare_to_true(node[0], accepts_lanes(ws, p, payload_slot(node[1])));
}
// The slot f holds a rebel faction here and in codes 37 to 39. In code 40 it holds a nation, so
// the meaning of f must be taken from the code, not from its type.
TRIGGER_LEAF(36) {
	return compare_to_true(node[0],
		same(read(f, ws.container.rebel_faction.primary_culture), read(p, ws.container.pop.culture)));
}
TRIGGER_LEAF(37) {
	return compare_to_true(node[0],
		same(read(f, ws.container.rebel_faction.primary_culture), read(p, ws.container.state_instance.dominant_culture)));
}
TRIGGER_LEAF(38) {
	return compare_to_true(node[0],
		same(read(f, ws.container.rebel_faction.primary_culture), read(p, ws.container.province.dominant_culture)));
}
// The primary slot is the nation that accepts and the faction supplies the culture.
TRIGGER_LEAF(39) {
	return compare_to_true(node[0], accepts_lanes(ws, p, read(f, ws.container.rebel_faction.primary_culture)));
}
// The roles turn round compared with code 39: f is the accepting nation and p is a pop supplying
// its culture.
TRIGGER_LEAF(40) {
	return compare_to_true(node[0], accepts_lanes(ws, f, read(p, ws.container.pop.culture)));
}
// Codes 41 to 44 ask one question, whether the nation behind t accepts the pop's culture. They
// differ in the slot kind, in the order nation, state, pop, province.
TRIGGER_LEAF(41) {
	return compare_to_true(node[0], accepts_lanes(ws, nation_of<sk::nation>(ws, t), read(p, ws.container.pop.culture)));
}
TRIGGER_LEAF(42) {
	return compare_to_true(node[0], accepts_lanes(ws, nation_of<sk::state>(ws, t), read(p, ws.container.pop.culture)));
}
TRIGGER_LEAF(43) {
	return compare_to_true(node[0], accepts_lanes(ws, nation_of<sk::pop>(ws, t), read(p, ws.container.pop.culture)));
}
TRIGGER_LEAF(44) {
	return compare_to_true(node[0], accepts_lanes(ws, nation_of<sk::province>(ws, t), read(p, ws.container.pop.culture)));
}
// The payload names a culture group, not a culture, so p's primary culture is first mapped to its
// group.
TRIGGER_LEAF(45) {
	return compare_to_true(node[0], same(group_of(ws, primary_culture(ws, p)), payload_slot(node[1])));
}
TRIGGER_LEAF(46) {
	return compare_to_true(node[0], same(group_of(ws, read(p, ws.container.pop.culture)), payload_slot(node[1])));
}
TRIGGER_LEAF(47) {
	return compare_to_true(node[0], same(group_of(ws, primary_culture(ws, p)),
		group_of(ws, read(f, ws.container.rebel_faction.primary_culture))));
}
TRIGGER_LEAF(48) {
	return compare_to_true(node[0], same(group_of(ws, read(p, ws.container.pop.culture)),
		group_of(ws, read(f, ws.container.rebel_faction.primary_culture))));
}
// Codes 49 to 58 alternate: odd codes take a nation in p and even codes a pop. The slot kind must
// match what the caller puts into t or f, because it decides how the id is interpreted.
TRIGGER_LEAF(49) {
	return compare_to_true(node[0], culture_group_vs_nation<sk::nation, L>(ws, p, f));
}
TRIGGER_LEAF(50) {
	return compare_to_true(node[0], pop_group_vs_nation<sk::nation>(ws, p, f));
}
TRIGGER_LEAF(51) {
	return compare_to_true(node[0], culture_group_vs_nation<sk::nation, L>(ws, p, t));
}
TRIGGER_LEAF(52) {
	return compare_to_true(node[0], pop_group_vs_nation<sk::nation>(ws, p, t));
}
TRIGGER_LEAF(53) {
	return compare_to_true(node[0], culture_group_vs_nation<sk::province, L>(ws, p, t));
}
TRIGGER_LEAF(54) {
	return compare_to_true(node[0], pop_group_vs_nation<sk::province>(ws, p, t));
}
TRIGGER_LEAF(55) {
	return compare_to_true(node[0], culture_group_vs_nation<sk::state, L>(ws, p, t));
}
TRIGGER_LEAF(56) {
	return compare_to_true(node[0], pop_group_vs_nation<sk::state>(ws, p, t));
}
TRIGGER_LEAF(57) {
	return compare_to_true(node[0], culture_group_vs_nation<sk::pop, L>(ws, p, t));
}
TRIGGER_LEAF(58) {
	return compare_to_true(node[0], pop_group_vs_nation<sk::pop>(ws, p, t));
}
// Religions, like the trade goods of code 68, use the byte form of the payload reader, whereas
// cultures and terrain use the word form.
TRIGGER_LEAF(59) {
	return compare_to_true(node[0], same(read(p, ws.container.pop.religion), payload_byte_slot(node[1])));
}
TRIGGER_LEAF(60) {
	return compare_to_true(node[0], same(read(f, ws.container.rebel_faction.religion), read(p, ws.container.pop.religion)));
}
TRIGGER_LEAF(61) {
	return compare_to_true(node[0], pop_religion_vs_nation<sk::nation>(ws, p, f));
}
TRIGGER_LEAF(62) {
	return compare_to_true(node[0], pop_religion_vs_nation<sk::nation>(ws, p, t));
}
TRIGGER_LEAF(63) {
	return compare_to_true(node[0], pop_religion_vs_nation<sk::state>(ws, p, t));
}
TRIGGER_LEAF(64) {
	return compare_to_true(node[0], pop_religion_vs_nation<sk::province>(ws, p, t));
}
TRIGGER_LEAF(65) {
	return compare_to_true(node[0], pop_religion_vs_nation<sk::pop>(ws, p, t));
}
TRIGGER_LEAF(66) {
	return compare_to_true(node[0], same(read(p, ws.container.province.terrain), payload_slot(node[1])));
}
// A pop has no terrain of its own, so the province it lives in is looked up first.
TRIGGER_LEAF(67) {
	return compare_to_true(node[0], same(read(pop_location(ws, p), ws.container.province.terrain), payload_slot(node[1])));
}
TRIGGER_LEAF(68) {
	return compare_to_true(node[0], same(read(p, ws.container.province.rgo), payload_byte_slot(node[1])));
}
// The pop stands for its owner's rank; from there the test is the one code 70 applies to a nation
// directly.
TRIGGER_LEAF(69) {
	return compare_to_true(node[0], rank_within_colonial(ws, read(pop_owner(ws, p), ws.container.nation.rank)));
}
TRIGGER_LEAF(70) {
	return compare_to_true(node[0], rank_within_colonial(ws, read(p, ws.container.nation.rank)));
}
TRIGGER_LEAF(71) {
	return compare_to_true(node[0], apply<dcon::nation_id>(p, [&](dcon::nation_id n) {
		return nation_has_faction_of_type(ws, n, dcon::rebel_type_id(node[1]));
	}));
}
// Follows the pop's membership to its faction and then to the faction's type, so the payload names
// a rebel type and not a particular faction.
TRIGGER_LEAF(72) {
	auto const faction = read(p, ws.container.pop_rebellion_membership.rebel_faction);
	return compare_to_true(node[0], same(read(faction, ws.container.rebel_faction.type), payload_slot(node[1])));
}
// The helper needs both the nation and the identity it holds, which is found through the reverse
// side of the identity holder relation.
TRIGGER_LEAF(73) {
	return compare_to_true(node[0], apply<dcon::nation_id>(p, [&](dcon::nation_id n) {
		return has_unclaimed_cores(ws, n, ws.container.nation.rev_identity_holder_nation[n]);
	}));
}
// True when the nation's identity has a union group at all, whichever group that is.
TRIGGER_LEAF(74) {
	return compare_to_true(node[0], lnot(is_empty(union_group(ws, identity_of(ws, p)))));
}
// The nation is in t and the pop in p; code 76 is the same test with the two slots exchanged.
TRIGGER_LEAF(75) {
	return compare_to_true(node[0],
		same_real(union_group(ws, identity_of(ws, t)), group_of(ws, read(p, ws.container.pop.culture))));
}
TRIGGER_LEAF(76) {
	return compare_to_true(node[0],
		same_real(union_group(ws, identity_of(ws, p)), group_of(ws, read(t, ws.container.pop.culture))));
}
TRIGGER_LEAF(77) {
	return compare_to_true(node[0], union_between(ws, p, nation_of<sk::state>(ws, t)));
}
TRIGGER_LEAF(78) {
	return compare_to_true(node[0], union_between(ws, p, nation_of<sk::province>(ws, t)));
}
// t already is a nation and is passed directly, where codes 77 and 78 first derive one from a
// state or province.
TRIGGER_LEAF(79) {
	return compare_to_true(node[0], union_between(ws, p, t));
}
TRIGGER_LEAF(80) {
	return compare_to_true(node[0], same_real(union_group(ws, identity_of(ws, p)),
		group_of(ws, read(f, ws.container.rebel_faction.primary_culture))));
}
TRIGGER_LEAF(81) {
	return compare_to_true(node[0], union_with_tag(ws, p, node[1]));
}
// A pop has a culture but no identity, so just the first half of union_with_tag can be asked:
// whether the payload is the union identity of the pop's culture group.
TRIGGER_LEAF(82) {
	return compare_to_true(node[0],
		same_real(union_of(ws, group_of(ws, read(t, ws.container.pop.culture))), payload_slot(node[1])));
}
TRIGGER_LEAF(83) {
	return compare_to_true(node[0], union_with_tag(ws, nation_of<sk::state>(ws, t), node[1]));
}
TRIGGER_LEAF(84) {
	return compare_to_true(node[0], union_with_tag(ws, nation_of<sk::province>(ws, t), node[1]));
}
TRIGGER_LEAF(85) {
	return compare_to_true(node[0], union_with_tag(ws, t, node[1]));
}
// The rules belong to the pop's owner. The mask isolates one bit, and the comparison with zero
// turns it into a truth value.
TRIGGER_LEAF(86) {
	auto const rules = read(pop_owner(ws, p), ws.container.nation.combined_issue_rules);
	using I = decltype(rules);
	return compare_to_true(node[0], (rules & I(0x40)) != I(0));
}
TRIGGER_LEAF(87) {
	return compare_to_true(node[0], read(pop_owner(ws, p), ws.container.nation.is_at_war));
}
TRIGGER_LEAF(88) {
	return compare_to_true(node[0], read(p, ws.container.nation.is_at_war));
}
TRIGGER_LEAF(89) {
	return compare_values_float(node[0], read(p, ws.container.nation.war_exhaustion), payload_float(node + 1));
}
// Numerator and denominator both come from the nation's central counters, so blockaded ports
// outside that count do not enter the ratio.
TRIGGER_LEAF(90) {
	return compare_values_float(node[0],
		count_ratio(read(p, ws.container.nation.central_blockaded), read(p, ws.container.nation.central_ports)),
		payload_float(node + 1));
}
// The payload is the province and p the nation, so one owner is looked up and compared with each
// nation lane. Code 92 does the same with the controller, who may differ from the owner during an
// occupation.
TRIGGER_LEAF(91) {
	return compare_to_true(node[0], same(read(payload_slot(node[1]), ws.container.province_ownership.nation), p));
}
TRIGGER_LEAF(92) {
	return compare_to_true(node[0], same(read(payload_slot(node[1]), ws.container.province_control.nation), p));
}
// The province is fixed by the payload and the identity comes from p; in codes 94 to 99 the
// province is p.
TRIGGER_LEAF(93) {
	return compare_to_true(node[0], core_of_identity_lanes(ws, payload_slot(node[1]), identity_of(ws, p)));
}
TRIGGER_LEAF(94) {
	return compare_to_true(node[0], core_of_identity_lanes(ws, p, identity_of(ws, nation_of<sk::nation>(ws, t))));
}
TRIGGER_LEAF(95) {
	return compare_to_true(node[0], core_of_identity_lanes(ws, p, identity_of(ws, nation_of<sk::state>(ws, t))));
}
TRIGGER_LEAF(96) {
	return compare_to_true(node[0], core_of_identity_lanes(ws, p, identity_of(ws, nation_of<sk::province>(ws, t))));
}
TRIGGER_LEAF(97) {
	return compare_to_true(node[0], core_of_identity_lanes(ws, p, identity_of(ws, nation_of<sk::pop>(ws, t))));
}
// Here f is a nation and must be mapped to its identity. In code 99 f is a faction whose defection
// target already is an identity, so identity_of is left out there.
TRIGGER_LEAF(98) {
	return compare_to_true(node[0], core_of_identity_lanes(ws, p, identity_of(ws, f)));
}
TRIGGER_LEAF(99) {
	return compare_to_true(node[0], core_of_identity_lanes(ws, p, read(f, ws.container.rebel_faction.defection_target)));
}
// With the identity fixed by the payload, the core is looked up by its pair of province and
// identity instead of scanning rows. The conversion to bool makes a null row false.
TRIGGER_LEAF(100) {
	auto const tag = dcon::national_identity_id(node[1]);
	return compare_to_true(node[0], apply<dcon::province_id>(p, [&](dcon::province_id x) {
		return bool(ws.container.find_core(x, tag));
	}));
}
TRIGGER_LEAF(101) {
	return compare_values_ushort(node[0], read(p, ws.container.nation.rebel_controlled_count), node[1]);
}
// Both counts are limited to central provinces, while code 101 compares the plain number of
// rebel-controlled provinces with the payload.
TRIGGER_LEAF(102) {
	return compare_values_float(node[0],
		count_ratio(read(p, ws.container.nation.central_rebel_controlled),
			read(p, ws.container.nation.central_province_count)),
		payload_float(node + 1));
}
TRIGGER_LEAF(103) {
	return compare_values_ushort(node[0], read(p, ws.container.nation.owned_province_count), node[1]);
}
// f is used as a nation directly. Codes 105 to 108 reach the other nation from t as a nation,
// state, province or pop, and all five keep p on the left.
TRIGGER_LEAF(104) {
	return cities_against(ws, node[0], p, f);
}
TRIGGER_LEAF(105) {
	return cities_against(ws, node[0], p, nation_of<sk::nation>(ws, t));
}
TRIGGER_LEAF(106) {
	return cities_against(ws, node[0], p, nation_of<sk::state>(ws, t));
}
TRIGGER_LEAF(107) {
	return cities_against(ws, node[0], p, nation_of<sk::province>(ws, t));
}
TRIGGER_LEAF(108) {
	return cities_against(ws, node[0], p, nation_of<sk::pop>(ws, t));
}
// This is the same port count that code 90 divides by.
TRIGGER_LEAF(109) {
	return compare_values_ushort(node[0], read(p, ws.container.nation.central_ports), node[1]);
}
TRIGGER_LEAF(110) {
	return compare_values_ushort(node[0], read(p, ws.container.nation.allies_count), node[1]);
}

// Codes 32 to 39 are listed singly because a tens entry for 3 would also take in 30 and 31, which
// are defined with the previous range. Codes 100 to 110 are single entries too, so a leaf added
// after them needs its own line.
TRIGGER_INSTANTIATE(32)
TRIGGER_INSTANTIATE(33)
TRIGGER_INSTANTIATE(34)
TRIGGER_INSTANTIATE(35)
TRIGGER_INSTANTIATE(36)
TRIGGER_INSTANTIATE(37)
TRIGGER_INSTANTIATE(38)
TRIGGER_INSTANTIATE(39)
TRIGGER_INSTANTIATE_TENS(4)
TRIGGER_INSTANTIATE_TENS(5)
TRIGGER_INSTANTIATE_TENS(6)
TRIGGER_INSTANTIATE_TENS(7)
TRIGGER_INSTANTIATE_TENS(8)
TRIGGER_INSTANTIATE_TENS(9)
TRIGGER_INSTANTIATE(100)
TRIGGER_INSTANTIATE(101)
TRIGGER_INSTANTIATE(102)
TRIGGER_INSTANTIATE(103)
TRIGGER_INSTANTIATE(104)
TRIGGER_INSTANTIATE(105)
TRIGGER_INSTANTIATE(106)
TRIGGER_INSTANTIATE(107)
TRIGGER_INSTANTIATE(108)
TRIGGER_INSTANTIATE(109)
TRIGGER_INSTANTIATE(110)

} // namespace trigger
