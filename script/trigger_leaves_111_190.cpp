// Condition codes 111 to 190: vassal counts, ownership by a tag or slot, existence, national flags,
// continents, casus belli, military access, prestige, infamy, buildings, modifiers, state regions,
// tags, neighbours, units in a province, wars between nations, divisions, money, lost cores,
// vassalage, the ruling party and the political reform desire.
#include <cstdint>

#include "gamerules/demographics.hpp"
#include "gamerules/economy_queries.hpp"
#include "gamerules/military_queries.hpp"
#include "script/cb_queries.hpp"
#include "script/trigger_eval_leaf.hpp"
#include "script/trigger_object_tests.hpp"

namespace trigger {

namespace {

using sk = slot_kind;

// Pair lookups named by role, so that the two nations cannot change places unnoticed.
dcon::unilateral_relationship_id unilateral_from_to(sys::state const& ws, dcon::nation_id source, dcon::nation_id target) {
	// The container's lookup takes the target first and the source second, the reverse of this
	// helper's parameters. Passing them in the parameter order would fetch the row for the
	// opposite direction of the same pair.
	return ws.container.find_unilateral_relationship(target, source);
}
bool grants_access(sys::state const& ws, int32_t from_nation, int32_t to_nation) {
	// The lanes arrive as zero-based indexes, so from_index turns them into ids. The first nation
	// becomes the source of the row and the second its target.
	auto const row = unilateral_from_to(ws, dcon::nation_id::from_index(from_nation), dcon::nation_id::from_index(to_nation));
	return ws.container.unilateral_relationship.military_access.get(row);
}

// The nation from p becomes the source of the relationship row and other its target. The row is
// directional, so swapping the arguments would answer for the reverse pair.
template<typename P, typename O>
auto access_lanes(sys::state const& ws, P p, O other) {
	return pairwise(p, other, [&](int32_t a, int32_t b) { return grants_access(ws, a, b); });
}
// Order matters here: p supplies the nation whose casus belli is tested and other the nation it
// would be used against. Both lanes are plain integers, so the compiler would not notice a swap.
template<typename P, typename O>
auto cb_lanes(sys::state const& ws, P p, O other) {
	return pairwise(p, other, [&](int32_t a, int32_t b) {
		return military::has_usable_cb_against(ws, dcon::nation_id::from_index(a), dcon::nation_id::from_index(b));
	});
}
template<typename A, typename B>
auto war_lanes(sys::state const& ws, A a, B b) {
	return pairwise(a, b, [&](int32_t x, int32_t y) {
		return military::are_at_war(ws, dcon::nation_id::from_index(x), dcon::nation_id::from_index(y));
	});
}
// The two lanes are of different kinds, a province index first and a nation index second. The
// conversions inside the lambda are what give each integer its kind, so callers must keep this
// order.
template<typename P, typename N>
auto units_lanes(sys::state const& ws, P p, N n) {
	return pairwise(p, n, [&](int32_t x, int32_t y) {
		return province_has_units_of(ws, dcon::province_id::from_index(x), dcon::nation_id::from_index(y));
	});
}
// Puts p on the left and other on the right of the operator held in w, so an ordering test reads
// as p against other. Both sides come from the same prestige array, and no payload is needed.
template<typename P, typename O>
auto prestige_against(sys::state const& ws, uint16_t w, P p, O other) {
	return compare_op(w, read(p, ws.container.nation.prestige), read(other, ws.container.nation.prestige));
}
// Takes two chained reads, nation to capital and capital to continent. A nation therefore counts
// as lying on its capital's continent, wherever its other provinces are.
template<typename S>
auto continent_of_capital(sys::state const& ws, S n) {
	return read(read(n, ws.container.nation.capital), ws.container.province.continent);
}
template<typename S>
auto building_present(sys::state const& ws, S p, int32_t type) {
	auto const level = read(p, ws.container.province.building_level, dcon::province_building_type_key::from_index(type));
	using I = decltype(level);
	// Zero is converted to the type of level so that the same line works for one value and for a
	// group of lanes. Level 0 gives false, while level 1 or 3 gives true.
	return level != I(0);
}

// These three numbers are turned into keys of building_level through from_index, so they have to
// follow the order in which that array is keyed. Renumbering one would silently test another
// building.
constexpr int32_t railroad = 0;
constexpr int32_t fort = 1;
constexpr int32_t naval_base = 2;

} // namespace

// As in the leaves below, node[0] goes to the comparison helper to select the test, and the
// operand starts at node[1]. Here it is a whole number in one 16-bit word.
TRIGGER_LEAF(111) {
	return compare_values_ushort(node[0], read(p, ws.container.nation.vassals_count), node[1]);
}
// The payload names a tag, not a nation. It is resolved to the tag's holder while the condition is
// evaluated, so the answer follows the tag if another nation comes to hold it.
TRIGGER_LEAF(112) {
	return compare_to_true(node[0], same(province_owner(ws, p), holder_of(ws, payload_slot(node[1]))));
}
TRIGGER_LEAF(113) {
	return compare_to_true(node[0], same(province_owner(ws, p), f));
}
// Codes 114 to 117 ask the same question and differ in the kind of slot t holds: nation, province,
// state or pop. The kind is fixed by the code, so evaluating with the wrong one would read an
// unrelated row of another table.
TRIGGER_LEAF(114) {
	return compare_to_true(node[0], same(province_owner(ws, p), nation_of<sk::nation>(ws, t)));
}
TRIGGER_LEAF(115) {
	return compare_to_true(node[0], same(province_owner(ws, p), nation_of<sk::province>(ws, t)));
}
TRIGGER_LEAF(116) {
	return compare_to_true(node[0], same(province_owner(ws, p), nation_of<sk::state>(ws, t)));
}
TRIGGER_LEAF(117) {
	return compare_to_true(node[0], same(province_owner(ws, p), nation_of<sk::pop>(ws, t)));
}
// Existence is derived from the number of owned provinces: a nation with 0 does not exist for this
// test, and one with a single province does.
TRIGGER_LEAF(118) {
	auto const count = read(p, ws.container.nation.owned_province_count);
	using I = decltype(count);
	return compare_to_true(node[0], count != I(0));
}
TRIGGER_LEAF(119) {
	// The holder depends on the node alone and not on p, so one lookup serves the whole evaluation
	// and the result below can be compared with a plain 0.
	auto const holder = holder_of(ws, payload_slot(node[1]));
	return compare_to_true(node[0], read(holder, ws.container.nation.owned_province_count) != 0);
}
// The key is built straight from the payload and not through from_index, so node[1] must already
// hold the key's stored value.
TRIGGER_LEAF(120) {
	return compare_to_true(node[0], read(p, ws.container.nation.flag_variables, dcon::national_flag_key(node[1])));
}
TRIGGER_LEAF(121) {
	return compare_to_true(node[0], same(continent_of_capital(ws, p), payload_slot(node[1])));
}
// A state is placed by its capital province, just as a nation is, so a state whose provinces span
// two continents matches one of them.
TRIGGER_LEAF(122) {
	auto const capital = read(p, ws.container.state_instance.capital);
	return compare_to_true(node[0], same(read(capital, ws.container.province.continent), payload_slot(node[1])));
}
TRIGGER_LEAF(123) {
	return compare_to_true(node[0], same(read(p, ws.container.province.continent), payload_slot(node[1])));
}
TRIGGER_LEAF(124) {
	return compare_to_true(node[0], same(read(pop_location(ws, p), ws.container.province.continent), payload_slot(node[1])));
}
// Codes 125 to 128 compare the continent of t's capital with that of p, where p is in turn a
// nation, a state, a province and a pop. Codes 129 to 132 repeat the same four kinds with f in
// place of t.
TRIGGER_LEAF(125) {
	return compare_to_true(node[0], same(continent_of_capital(ws, t), continent_of_capital(ws, p)));
}
TRIGGER_LEAF(126) {
	auto const capital = read(p, ws.container.state_instance.capital);
	return compare_to_true(node[0], same(continent_of_capital(ws, t), read(capital, ws.container.province.continent)));
}
TRIGGER_LEAF(127) {
	return compare_to_true(node[0], same(continent_of_capital(ws, t), read(p, ws.container.province.continent)));
}
// The pop has no continent of its own here, so its province is looked up first and the continent
// read from there.
TRIGGER_LEAF(128) {
	return compare_to_true(node[0],
		same(continent_of_capital(ws, t), read(pop_location(ws, p), ws.container.province.continent)));
}
TRIGGER_LEAF(129) {
	return compare_to_true(node[0], same(continent_of_capital(ws, f), continent_of_capital(ws, p)));
}
TRIGGER_LEAF(130) {
	auto const capital = read(p, ws.container.state_instance.capital);
	return compare_to_true(node[0], same(continent_of_capital(ws, f), read(capital, ws.container.province.continent)));
}
TRIGGER_LEAF(131) {
	return compare_to_true(node[0], same(continent_of_capital(ws, f), read(p, ws.container.province.continent)));
}
TRIGGER_LEAF(132) {
	return compare_to_true(node[0],
		same(continent_of_capital(ws, f), read(pop_location(ws, p), ws.container.province.continent)));
}
// Codes 133 to 138 share one helper with p in first place. They differ in how the second nation is
// found: by tag, from f directly, or from t read as a nation, state, province or pop.
TRIGGER_LEAF(133) {
	return compare_to_true(node[0], cb_lanes(ws, p, holder_of(ws, payload_slot(node[1]))));
}
TRIGGER_LEAF(134) {
	return compare_to_true(node[0], cb_lanes(ws, p, f));
}
TRIGGER_LEAF(135) {
	return compare_to_true(node[0], cb_lanes(ws, p, nation_of<sk::nation>(ws, t)));
}
TRIGGER_LEAF(136) {
	return compare_to_true(node[0], cb_lanes(ws, p, nation_of<sk::state>(ws, t)));
}
TRIGGER_LEAF(137) {
	return compare_to_true(node[0], cb_lanes(ws, p, nation_of<sk::province>(ws, t)));
}
TRIGGER_LEAF(138) {
	return compare_to_true(node[0], cb_lanes(ws, p, nation_of<sk::pop>(ws, t)));
}
TRIGGER_LEAF(139) {
	return compare_to_true(node[0], access_lanes(ws, p, holder_of(ws, payload_slot(node[1]))));
}
// f is passed on as a nation without conversion, whereas t in the next four codes must first be
// turned into one.
TRIGGER_LEAF(140) {
	return compare_to_true(node[0], access_lanes(ws, p, f));
}
TRIGGER_LEAF(141) {
	return compare_to_true(node[0], access_lanes(ws, p, nation_of<sk::nation>(ws, t)));
}
TRIGGER_LEAF(142) {
	return compare_to_true(node[0], access_lanes(ws, p, nation_of<sk::state>(ws, t)));
}
TRIGGER_LEAF(143) {
	return compare_to_true(node[0], access_lanes(ws, p, nation_of<sk::province>(ws, t)));
}
TRIGGER_LEAF(144) {
	return compare_to_true(node[0], access_lanes(ws, p, nation_of<sk::pop>(ws, t)));
}
// The operand is a 32-bit float, so it fills two 16-bit words, node[1] and node[2]. Reading
// node[1] alone would give half of its bits.
TRIGGER_LEAF(145) {
	return compare_values_float(node[0], read(p, ws.container.nation.prestige), payload_float(node + 1));
}
TRIGGER_LEAF(146) {
	return prestige_against(ws, node[0], p, f);
}
TRIGGER_LEAF(147) {
	return prestige_against(ws, node[0], p, nation_of<sk::nation>(ws, t));
}
TRIGGER_LEAF(148) {
	return prestige_against(ws, node[0], p, nation_of<sk::state>(ws, t));
}
TRIGGER_LEAF(149) {
	return prestige_against(ws, node[0], p, nation_of<sk::province>(ws, t));
}
TRIGGER_LEAF(150) {
	return prestige_against(ws, node[0], p, nation_of<sk::pop>(ws, t));
}
TRIGGER_LEAF(151) {
	return compare_values_float(node[0], read(p, ws.container.nation.infamy), payload_float(node + 1));
}
TRIGGER_LEAF(152) {
	auto const type = dcon::factory_type_id(node[1]);
	// The factory search needs a real state id, so apply runs the lambda on ids instead of
	// comparing arrays lane by lane. The type is taken from the node once, outside the lambda.
	return compare_to_true(node[0], apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id s) {
		return economy::state_has_factory_of_type(ws, s, type);
	}));
}
TRIGGER_LEAF(153) {
	return compare_to_true(node[0], building_present(ws, p, fort));
}
TRIGGER_LEAF(154) {
	return compare_to_true(node[0], building_present(ws, p, railroad));
}
TRIGGER_LEAF(155) {
	return compare_to_true(node[0], building_present(ws, p, naval_base));
}
// Tests the owner for the null id, so a province that belongs to nobody passes.
TRIGGER_LEAF(156) {
	return compare_to_true(node[0], is_empty(province_owner(ws, p)));
}
TRIGGER_LEAF(157) {
	return compare_to_true(node[0], read(p, ws.container.province.is_blockaded));
}
TRIGGER_LEAF(158) {
	// Modifiers are fetched as a collection for one nation and searched for the payload's
	// modifier, which cannot be done with a single array read. Code 159 does the same for
	// provinces.
	return compare_to_true(node[0], apply<dcon::nation_id>(p, [&](dcon::nation_id n) {
		return has_dated_modifier(ws.container.nation.current_modifiers.get(n), node[1]);
	}));
}
TRIGGER_LEAF(159) {
	return compare_to_true(node[0], apply<dcon::province_id>(p, [&](dcon::province_id x) {
		return has_dated_modifier(ws.container.province.current_modifiers.get(x), node[1]);
	}));
}
// The membership relation is read with the province itself as row index, so no search is needed
// and a province has one state region at most.
TRIGGER_LEAF(160) {
	return compare_to_true(node[0], same(read(p, ws.container.abstract_state_membership.state), payload_slot(node[1])));
}
// Compares p's identity with the tag directly, without going through the tag's holder as code 112
// does.
TRIGGER_LEAF(161) {
	return compare_to_true(node[0], same(identity_of(ws, p), payload_slot(node[1])));
}
// The slots themselves are compared, which is meaningful when p and t are of the same kind. Code
// 163 covers the mixed case by replacing province t with its owner.
TRIGGER_LEAF(162) {
	return compare_to_true(node[0], same(p, t));
}
TRIGGER_LEAF(163) {
	return compare_to_true(node[0], same(province_owner(ws, t), p));
}
TRIGGER_LEAF(164) {
	return compare_to_true(node[0], same(p, f));
}
TRIGGER_LEAF(165) {
	return compare_to_true(node[0], same(province_owner(ws, f), p));
}
TRIGGER_LEAF(166) {
	return compare_to_true(node[0], neighbours(ws, p, holder_of(ws, payload_slot(node[1]))));
}
TRIGGER_LEAF(167) {
	return compare_to_true(node[0], neighbours(ws, p, t));
}
TRIGGER_LEAF(168) {
	return compare_to_true(node[0], neighbours(ws, p, f));
}
// The count is converted to a signed 32-bit number, as is the payload in the comparison, so that
// both sides have the same type.
TRIGGER_LEAF(169) {
	auto const count = apply<dcon::province_id>(p, [&](dcon::province_id x) {
		return int32_t(count_regiments_in_province(ws, x));
	});
	return compare_op(node[0], count, int32_t(node[1]));
}
TRIGGER_LEAF(170) {
	return compare_to_true(node[0], units_lanes(ws, p, f));
}
TRIGGER_LEAF(171) {
	return compare_to_true(node[0], units_lanes(ws, p, nation_of<sk::nation>(ws, t)));
}
TRIGGER_LEAF(172) {
	return compare_to_true(node[0], units_lanes(ws, p, nation_of<sk::province>(ws, t)));
}
TRIGGER_LEAF(173) {
	return compare_to_true(node[0], units_lanes(ws, p, nation_of<sk::state>(ws, t)));
}
TRIGGER_LEAF(174) {
	return compare_to_true(node[0], units_lanes(ws, p, nation_of<sk::pop>(ws, t)));
}
// The tag's holder is passed first here, while codes 176 to 180 pass p first.
TRIGGER_LEAF(175) {
	return compare_to_true(node[0], war_lanes(ws, holder_of(ws, payload_slot(node[1])), p));
}
TRIGGER_LEAF(176) {
	return compare_to_true(node[0], war_lanes(ws, p, f));
}
TRIGGER_LEAF(177) {
	return compare_to_true(node[0], war_lanes(ws, p, nation_of<sk::nation>(ws, t)));
}
TRIGGER_LEAF(178) {
	return compare_to_true(node[0], war_lanes(ws, p, nation_of<sk::province>(ws, t)));
}
TRIGGER_LEAF(179) {
	return compare_to_true(node[0], war_lanes(ws, p, nation_of<sk::state>(ws, t)));
}
TRIGGER_LEAF(180) {
	return compare_to_true(node[0], war_lanes(ws, p, nation_of<sk::pop>(ws, t)));
}
TRIGGER_LEAF(181) {
	return test_never(node[0]);
}
TRIGGER_LEAF(182) {
	return compare_values_ushort_int(node[0], read(p, ws.container.nation.active_regiments), int32_t(node[1]));
}
// The commodity with index 0 is money, so a nation's treasury is read from the stockpile array
// like any other good.
TRIGGER_LEAF(183) {
	auto const money = dcon::commodity_id::from_index(0);
	return compare_values_float(node[0], read(p, ws.container.nation.stockpiles, money), payload_float(node + 1));
}
TRIGGER_LEAF(184) {
	auto const revanchism = read(p, ws.container.nation.revanchism);
	// Compares the complement of revanchism: a value of 0.25 is tested as 0.75 against the
	// payload. The 1.0f is converted to the type of revanchism so that the subtraction also works
	// on a group of lanes.
	return compare_values_float(node[0], decltype(revanchism)(1.0f) - revanchism, payload_float(node + 1));
}
// The overlord relation is indexed by the subject nation, so p's own row names its ruler. A null
// ruler means that p is nobody's vassal.
TRIGGER_LEAF(185) {
	return compare_to_true(node[0], lnot(is_empty(read(p, ws.container.overlord.ruler))));
}
// Follows four steps from pop to owner, ruling party and ideology, then compares with a payload
// held in one byte. Code 187 starts from the nation and skips the first step.
TRIGGER_LEAF(186) {
	auto const party = read(pop_owner(ws, p), ws.container.nation.ruling_party);
	return compare_to_true(node[0], same(read(party, ws.container.political_party.ideology), payload_byte_slot(node[1])));
}
TRIGGER_LEAF(187) {
	auto const party = read(p, ws.container.nation.ruling_party);
	return compare_to_true(node[0], same(read(party, ws.container.political_party.ideology), payload_byte_slot(node[1])));
}
TRIGGER_LEAF(188) {
	auto const party = read(p, ws.container.nation.ruling_party);
	// The payload is a zero-based index while stored ids are one higher, so 41 is compared as 42.
	// A payload of -1 wraps to 0, the null id. The addition is done unsigned because that wrap is
	// defined, unlike signed overflow.
	int32_t const key = int32_t(uint32_t(payload_int32(node + 1)) + 1u);
	return compare_to_true(node[0], id_value(read(party, ws.container.political_party.name)) == key);
}
// Reads a setting of the whole world, so p, t and f play no part. The id lies in the low byte of
// the payload: 0x0103 selects the id with value 3.
TRIGGER_LEAF(189) {
	return compare_to_true(node[0], ws.container.ideology.enabled.get(dcon::ideology_id(uint8_t(node[1] & 0xFF))));
}
TRIGGER_LEAF(190) {
	// No guard: a nation without non-colonial population gives 0 / 0 or x / 0, compared as such.
	auto const support = read(p, ws.container.nation.demographics, demographics::key(demographics::political_movement_support));
	auto const population = read(p, ws.container.nation.non_colonial_population);
	// Scales support before dividing by the population. With support 200, a factor of 3 and a
	// population of 1000, the value compared is 0.6.
	return compare_values_float(node[0], support * ws.defines.movement_support_uh_factor / population,
		payload_float(node + 1));
}

// The leaf bodies are templates defined in this source file, so they must be instantiated here or
// callers elsewhere would fail to link. The TENS form takes the leading digits and covers ten
// codes: 12 stands for 120 to 129. Codes 111 to 119 are listed singly because 11 would include
// 110, which is not defined here, and 190 stands alone for the same reason.
TRIGGER_INSTANTIATE(111)
TRIGGER_INSTANTIATE(112)
TRIGGER_INSTANTIATE(113)
TRIGGER_INSTANTIATE(114)
TRIGGER_INSTANTIATE(115)
TRIGGER_INSTANTIATE(116)
TRIGGER_INSTANTIATE(117)
TRIGGER_INSTANTIATE(118)
TRIGGER_INSTANTIATE(119)
TRIGGER_INSTANTIATE_TENS(12)
TRIGGER_INSTANTIATE_TENS(13)
TRIGGER_INSTANTIATE_TENS(14)
TRIGGER_INSTANTIATE_TENS(15)
TRIGGER_INSTANTIATE_TENS(16)
TRIGGER_INSTANTIATE_TENS(17)
TRIGGER_INSTANTIATE_TENS(18)
TRIGGER_INSTANTIATE(190)

} // namespace trigger
