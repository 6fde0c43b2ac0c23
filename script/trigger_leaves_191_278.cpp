// Condition codes 191 to 278: reform desires, ships, plurality, corruption, state religion and
// primary or accepted culture, spheres, production, average militancy and consciousness, the next
// reform, cultural cores, nationalism, overseas provinces, control, canals, state capitals, truces,
// population totals and pop types, unowned neighbours, leaders' names, computer control and vassals.
#include <cstdint>

#include "gamerules/demographics.hpp"
#include "gamerules/nation_queries.hpp"
#include "script/trigger_eval_leaf.hpp"
#include "script/trigger_object_tests.hpp"

namespace trigger {

namespace {

using sk = slot_kind;

// The population-weighted average of a demographic key, 0 without population.
template<typename S, typename Arr>
auto average_of(S s, Arr const& arr, int32_t key) {
	// The key must be one whose array entry is a sum over people, since it is divided by the total
	// from the same row. A sum of 4500 over 1000 people gives 4.5.
	return share_of_total(read(s, arr, demographics::key(key)), read(s, arr, demographics::key(demographics::total)));
}
// The array passed as arr must belong to the same kind of object as s, because s is used as its
// row index. The callers pair nation, state and province slots with their own demographics.
template<typename S, typename Arr>
auto has_pops_of_type(sys::state const& ws, S s, Arr const& arr, uint16_t w) {
	// The pop type sits in the low byte of the word, so the upper byte is masked off before the id
	// is built.
	auto const type = dcon::pop_type_id(uint8_t(w & 0xFF));
	auto const size = read(s, arr, demographics::to_key(ws, type));
	using F = decltype(size);
	// Any positive size passes, even a fraction of a person. The zero takes the type of size so
	// that the comparison also works on a group of lanes.
	return size > F(0.0f);
}
template<typename N>
auto is_next_reform(sys::state const& ws, N n, uint16_t option) {
	auto const o = dcon::issue_option_id(option);
	// The issue follows from the option alone, so it is looked up once, outside the per-nation
	// lambda.
	auto const issue = ws.container.issue_option.parent_issue[o];
	return apply<dcon::nation_id>(n, [&](dcon::nation_id x) {
		auto const current = ws.container.nation.issues.get(x, issue);
		// Relies on the options of an issue having consecutive ids in reform order. If option 12
		// is asked for, a nation at 11 passes, while one at 10 or already at 12 does not. The cast
		// brings the sum, which is computed as int, back to the 16 bits of an id.
		return uint16_t(current.value + 1) == o.value;
	});
}
// Hands the indexes of both nations to the truce lookup as ids, with a in first place. Codes 259
// to 263 use it with p as a.
template<typename A, typename B>
auto truce_lanes(sys::state const& ws, A a, B b) {
	return pairwise(a, b, [&](int32_t x, int32_t y) {
		return has_truce_with(ws, dcon::nation_id::from_index(x), dcon::nation_id::from_index(y));
	});
}
// The caller supplies the culture already read from p, and k states what kind of slot t is. That
// leaves one helper for the fifteen combinations in codes 204 to 218.
template<sk k, typename P, typename T>
auto primary_culture_vs_nation(sys::state const& ws, P culture, T t) {
	return same(primary_culture(ws, nation_of<k>(ws, t)), culture);
}

} // namespace

TRIGGER_LEAF(191) {
	return compare_values_float(node[0], read(p, ws.container.pop.political_reform_desire), payload_float(node + 1));
}
TRIGGER_LEAF(192) {
	// No guard: a nation without non-colonial population gives 0 / 0 or x / 0, compared as such.
	auto const support = read(p, ws.container.nation.demographics, demographics::key(demographics::social_movement_support));
	auto const population = read(p, ws.container.nation.non_colonial_population);
	// Support is scaled before the division: 150 supporters with a factor of 2 in a population of
	// 1000 compare as 0.3. This matches code 190 except for the demographic key.
	return compare_values_float(node[0], support * ws.defines.movement_support_uh_factor / population,
		payload_float(node + 1));
}
TRIGGER_LEAF(193) {
	return compare_values_float(node[0], read(p, ws.container.pop.social_reform_desire), payload_float(node + 1));
}
TRIGGER_LEAF(194) {
	// The ships are counted on demand for each nation, and the count is made a signed 32-bit
	// number to match the converted payload in the comparison.
	auto const ships = apply<dcon::nation_id>(p, [&](dcon::nation_id n) { return int32_t(count_ships(ws, n)); });
	return compare_op(node[0], ships, int32_t(node[1]));
}
TRIGGER_LEAF(195) {
	// The payload is written in percent while plurality is compared as a fraction, so 50 becomes
	// 0.5. Without the division the two sides would be a hundredfold apart.
	return compare_values_float(node[0], read(p, ws.container.nation.plurality), payload_float(node + 1) / 100.0f);
}
TRIGGER_LEAF(196) {
	// Corruption is the share of central provinces that have crime: 3 out of 12 gives 0.25. Both
	// inputs are counts, and a plain integer division would cut such a share down to 0.
	return compare_values_float(node[0],
		count_ratio(read(p, ws.container.nation.central_crime_count), read(p, ws.container.nation.central_province_count)),
		payload_float(node + 1));
}
TRIGGER_LEAF(197) {
	// Both sides start from the same pop: its own religion on the left, and on the right that of
	// the nation owning it.
	return compare_to_true(node[0], same(read(p, ws.container.pop.religion), read(pop_owner(ws, p), ws.container.nation.religion)));
}
TRIGGER_LEAF(198) {
	// A province is judged by its dominant religion alone, so minorities have no influence on the
	// result. Code 199 treats states in the same way.
	return compare_to_true(node[0],
		same(read(p, ws.container.province.dominant_religion), read(province_owner(ws, p), ws.container.nation.religion)));
}
TRIGGER_LEAF(199) {
	return compare_to_true(node[0],
		same(read(p, ws.container.state_instance.dominant_religion), read(state_owner(ws, p), ws.container.nation.religion)));
}
TRIGGER_LEAF(200) {
	// Codes 200 to 202 compare the culture of a pop, or the dominant one of a province or state,
	// with the primary culture of the nation that owns it.
	return compare_to_true(node[0], same(read(p, ws.container.pop.culture), primary_culture(ws, pop_owner(ws, p))));
}
TRIGGER_LEAF(201) {
	return compare_to_true(node[0],
		same(read(p, ws.container.province.dominant_culture), primary_culture(ws, province_owner(ws, p))));
}
TRIGGER_LEAF(202) {
	return compare_to_true(node[0],
		same(read(p, ws.container.state_instance.dominant_culture), primary_culture(ws, state_owner(ws, p))));
}
TRIGGER_LEAF(203) {
	// Here t is a pop and its own culture is used. The codes after it use the primary culture of
	// the nation behind t instead, so the two must not be merged.
	return compare_to_true(node[0], same(read(t, ws.container.pop.culture), primary_culture(ws, p)));
}
TRIGGER_LEAF(204) {
	return compare_to_true(node[0], primary_culture_vs_nation<sk::nation>(ws, primary_culture(ws, p), t));
}
TRIGGER_LEAF(205) {
	return compare_to_true(node[0], primary_culture_vs_nation<sk::state>(ws, primary_culture(ws, p), t));
}
TRIGGER_LEAF(206) {
	return compare_to_true(node[0], primary_culture_vs_nation<sk::province>(ws, primary_culture(ws, p), t));
}
TRIGGER_LEAF(207) {
	// Codes 207 to 218 form three groups of four. The culture comes from a state, then a province,
	// then a pop, and within a group t is read as pop, nation, state and province. The array read
	// with p has to match the kind of p that the code stands for.
	return compare_to_true(node[0], primary_culture_vs_nation<sk::pop>(ws, read(p, ws.container.state_instance.dominant_culture), t));
}
TRIGGER_LEAF(208) {
	return compare_to_true(node[0], primary_culture_vs_nation<sk::nation>(ws, read(p, ws.container.state_instance.dominant_culture), t));
}
TRIGGER_LEAF(209) {
	return compare_to_true(node[0], primary_culture_vs_nation<sk::state>(ws, read(p, ws.container.state_instance.dominant_culture), t));
}
TRIGGER_LEAF(210) {
	return compare_to_true(node[0], primary_culture_vs_nation<sk::province>(ws, read(p, ws.container.state_instance.dominant_culture), t));
}
TRIGGER_LEAF(211) {
	return compare_to_true(node[0], primary_culture_vs_nation<sk::pop>(ws, read(p, ws.container.province.dominant_culture), t));
}
TRIGGER_LEAF(212) {
	return compare_to_true(node[0], primary_culture_vs_nation<sk::nation>(ws, read(p, ws.container.province.dominant_culture), t));
}
TRIGGER_LEAF(213) {
	return compare_to_true(node[0], primary_culture_vs_nation<sk::state>(ws, read(p, ws.container.province.dominant_culture), t));
}
TRIGGER_LEAF(214) {
	return compare_to_true(node[0], primary_culture_vs_nation<sk::province>(ws, read(p, ws.container.province.dominant_culture), t));
}
TRIGGER_LEAF(215) {
	return compare_to_true(node[0], primary_culture_vs_nation<sk::pop>(ws, read(p, ws.container.pop.culture), t));
}
TRIGGER_LEAF(216) {
	return compare_to_true(node[0], primary_culture_vs_nation<sk::nation>(ws, read(p, ws.container.pop.culture), t));
}
TRIGGER_LEAF(217) {
	return compare_to_true(node[0], primary_culture_vs_nation<sk::state>(ws, read(p, ws.container.pop.culture), t));
}
TRIGGER_LEAF(218) {
	return compare_to_true(node[0], primary_culture_vs_nation<sk::province>(ws, read(p, ws.container.pop.culture), t));
}
TRIGGER_LEAF(219) {
	// The owner and the culture are both derived from p, so each lane asks whether a pop's culture
	// is accepted by that pop's own nation.
	return compare_to_true(node[0], accepted_culture_bit(ws, pop_owner(ws, p), read(p, ws.container.pop.culture)));
}
TRIGGER_LEAF(220) {
	return compare_to_true(node[0], accepted_culture_bit(ws, province_owner(ws, p), read(p, ws.container.province.dominant_culture)));
}
TRIGGER_LEAF(221) {
	return compare_to_true(node[0],
		accepted_culture_bit(ws, state_owner(ws, p), read(p, ws.container.state_instance.dominant_culture)));
}
TRIGGER_LEAF(222) {
	return compare_to_true(node[0], read(p, ws.container.province.is_coast));
}
TRIGGER_LEAF(223) {
	// Codes 223 to 228 compare the sphere leader stored on p with a nation found by tag, from f,
	// or through t. The stored leader is a single id, so no relationship lookup is needed.
	return compare_to_true(node[0], same(read(p, ws.container.nation.in_sphere_of), holder_of(ws, payload_slot(node[1]))));
}
TRIGGER_LEAF(224) {
	return compare_to_true(node[0], same(read(p, ws.container.nation.in_sphere_of), f));
}
TRIGGER_LEAF(225) {
	return compare_to_true(node[0], same(read(p, ws.container.nation.in_sphere_of), nation_of<sk::nation>(ws, t)));
}
TRIGGER_LEAF(226) {
	return compare_to_true(node[0], same(read(p, ws.container.nation.in_sphere_of), nation_of<sk::province>(ws, t)));
}
TRIGGER_LEAF(227) {
	return compare_to_true(node[0], same(read(p, ws.container.nation.in_sphere_of), nation_of<sk::state>(ws, t)));
}
TRIGGER_LEAF(228) {
	return compare_to_true(node[0], same(read(p, ws.container.nation.in_sphere_of), nation_of<sk::pop>(ws, t)));
}
TRIGGER_LEAF(229) {
	auto const pool = read(p, ws.container.nation.domestic_market_pool, dcon::commodity_id(uint8_t(node[1] & 0xFF)));
	using F = decltype(pool);
	// Availability means any positive amount in the nation's domestic pool. An amount of exactly 0
	// fails.
	return compare_to_true(node[0], pool > F(0.0f));
}
TRIGGER_LEAF(230) {
	auto const c = dcon::commodity_id(uint8_t(node[1] & 0xFF));
	return compare_to_true(node[0], apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id s) {
		// The production test also wants the state's owner, which is looked up inside the lambda
		// because it differs from state to state.
		return state_produces_commodity(ws, s, ws.container.state_ownership.nation[s], c);
	}));
}
TRIGGER_LEAF(231) {
	return compare_to_true(node[0], same(read(p, ws.container.province.rgo), payload_byte_slot(node[1])));
}
TRIGGER_LEAF(232) {
	return test_never(node[0]);
}
// Codes 233 to 238 average militancy and then consciousness for a nation, a state and a province.
// Since p is used as the row index, each code must name the demographics array of its own slot
// kind.
TRIGGER_LEAF(233) {
	return compare_values_float(node[0], average_of(p, ws.container.nation.demographics, demographics::militancy),
		payload_float(node + 1));
}
TRIGGER_LEAF(234) {
	return compare_values_float(node[0], average_of(p, ws.container.state_instance.demographics, demographics::militancy),
		payload_float(node + 1));
}
TRIGGER_LEAF(235) {
	return compare_values_float(node[0], average_of(p, ws.container.province.demographics, demographics::militancy),
		payload_float(node + 1));
}
TRIGGER_LEAF(236) {
	return compare_values_float(node[0], average_of(p, ws.container.nation.demographics, demographics::consciousness),
		payload_float(node + 1));
}
TRIGGER_LEAF(237) {
	return compare_values_float(node[0],
		average_of(p, ws.container.state_instance.demographics, demographics::consciousness), payload_float(node + 1));
}
TRIGGER_LEAF(238) {
	return compare_values_float(node[0], average_of(p, ws.container.province.demographics, demographics::consciousness),
		payload_float(node + 1));
}
TRIGGER_LEAF(239) {
	return compare_to_true(node[0], is_next_reform(ws, p, node[1]));
}
TRIGGER_LEAF(240) {
	// A pop holds no reforms itself, so the test is made on the issues of the nation that owns it.
	return compare_to_true(node[0], is_next_reform(ws, pop_owner(ws, p), node[1]));
}
TRIGGER_LEAF(241) {
	return test_never(node[0]);
}
TRIGGER_LEAF(242) {
	return compare_values_float(node[0], 0.0f, payload_float(node + 1));
}
TRIGGER_LEAF(243) {
	return compare_values_float(node[0], 0.0f, payload_float(node + 1));
}
TRIGGER_LEAF(244) {
	// The two lanes are of different kinds, the pop's province and its culture. The lambda must
	// therefore convert the first to a province id and the second to a culture id.
	return compare_to_true(node[0], pairwise(pop_location(ws, p), read(p, ws.container.pop.culture), [&](int32_t x, int32_t c) {
		return province_is_core_of_culture(ws, dcon::province_id::from_index(x), dcon::culture_id::from_index(c));
	}));
}
TRIGGER_LEAF(245) {
	// The threshold is a whole number stored in one word and converted here. Using payload_float
	// would instead read the bits of two words as a float.
	return compare_values_float(node[0], read(p, ws.container.province.nationalism), float(node[1]));
}
TRIGGER_LEAF(246) {
	return compare_to_true(node[0], is_overseas(ws, p));
}
TRIGGER_LEAF(247) {
	// The rebel control relation is indexed by province, and a faction that is not null means that
	// rebels hold it.
	return compare_to_true(node[0], lnot(is_empty(read(p, ws.container.province_rebel_control.rebel_faction))));
}
TRIGGER_LEAF(248) {
	// Control is kept apart from ownership, so codes 248 to 253 can pass for an occupier that does
	// not own the province.
	return compare_to_true(node[0], same(read(p, ws.container.province_control.nation), holder_of(ws, payload_slot(node[1]))));
}
TRIGGER_LEAF(249) {
	return compare_to_true(node[0], same(read(p, ws.container.province_control.nation), f));
}
TRIGGER_LEAF(250) {
	return compare_to_true(node[0], same(read(p, ws.container.province_control.nation), nation_of<sk::nation>(ws, t)));
}
TRIGGER_LEAF(251) {
	return compare_to_true(node[0], same(read(p, ws.container.province_control.nation), nation_of<sk::province>(ws, t)));
}
TRIGGER_LEAF(252) {
	return compare_to_true(node[0], same(read(p, ws.container.province_control.nation), nation_of<sk::state>(ws, t)));
}
TRIGGER_LEAF(253) {
	return compare_to_true(node[0], same(read(p, ws.container.province_control.nation), nation_of<sk::pop>(ws, t)));
}
TRIGGER_LEAF(254) {
	// Passes while the owner also controls the province, and fails once another nation has taken
	// control of it.
	return compare_to_true(node[0], same(read(p, ws.container.province_control.nation), province_owner(ws, p)));
}
TRIGGER_LEAF(255) {
	// Here f is a rebel faction and not a nation as in code 249, so the two codes cannot share a
	// slot value.
	return compare_to_true(node[0], same(read(p, ws.container.province_rebel_control.rebel_faction), f));
}
TRIGGER_LEAF(256) {
	// Canal numbers outside the list (refused by the compiler and the loader) read the null row.
	auto const& canals = ws.province_definitions.canals;
	uint16_t const k = node[1];
	// Canals are numbered from 1, so number 1 reads entry 0. The range test comes first because 0
	// would otherwise index before the list, and the conditional evaluates the element access only
	// when the test holds.
	auto const row = (k >= 1 && k <= canals.size()) ? canals[k - 1] : dcon::province_adjacency_id{};
	// Passes when the bit with value 8 is clear, whatever the other bits are: a type of 1 passes,
	// and 9, which is 8 + 1, fails.
	return compare_to_true(node[0], (ws.container.province_adjacency.type[row] & 8) == 0);
}
TRIGGER_LEAF(257) {
	// Goes from the province to its state and back to that state's capital. The province passes if
	// the trip ends where it began.
	auto const state = read(p, ws.container.province.state_membership);
	return compare_to_true(node[0], same(read(state, ws.container.state_instance.capital), p));
}
TRIGGER_LEAF(258) {
	// The tag is handed over as an identity and not resolved to its holder here, unlike the codes
	// that call holder_of.
	auto const tag = dcon::national_identity_id(node[1]);
	return compare_to_true(node[0],
		apply<dcon::nation_id>(p, [&](dcon::nation_id n) { return has_truce_with_identity(ws, n, tag); }));
}
TRIGGER_LEAF(259) {
	return compare_to_true(node[0], truce_lanes(ws, p, f));
}
TRIGGER_LEAF(260) {
	return compare_to_true(node[0], truce_lanes(ws, p, nation_of<sk::nation>(ws, t)));
}
TRIGGER_LEAF(261) {
	return compare_to_true(node[0], truce_lanes(ws, p, nation_of<sk::province>(ws, t)));
}
TRIGGER_LEAF(262) {
	return compare_to_true(node[0], truce_lanes(ws, p, nation_of<sk::state>(ws, t)));
}
TRIGGER_LEAF(263) {
	return compare_to_true(node[0], truce_lanes(ws, p, nation_of<sk::pop>(ws, t)));
}
TRIGGER_LEAF(264) {
	return compare_values_float(node[0], read(p, ws.container.nation.demographics, demographics::key(demographics::total)),
		payload_float(node + 1));
}
TRIGGER_LEAF(265) {
	return compare_values_float(node[0],
		read(p, ws.container.state_instance.demographics, demographics::key(demographics::total)), payload_float(node + 1));
}
TRIGGER_LEAF(266) {
	return compare_values_float(node[0], read(p, ws.container.province.demographics, demographics::key(demographics::total)),
		payload_float(node + 1));
}
TRIGGER_LEAF(267) {
	// Measures the whole province in which the pop lives and not the size of the pop itself.
	return compare_values_float(node[0],
		read(pop_location(ws, p), ws.container.province.demographics, demographics::key(demographics::total)),
		payload_float(node + 1));
}
TRIGGER_LEAF(268) {
	return compare_to_true(node[0], has_pops_of_type(ws, p, ws.container.nation.demographics, node[1]));
}
TRIGGER_LEAF(269) {
	return compare_to_true(node[0], has_pops_of_type(ws, p, ws.container.state_instance.demographics, node[1]));
}
TRIGGER_LEAF(270) {
	return compare_to_true(node[0], has_pops_of_type(ws, p, ws.container.province.demographics, node[1]));
}
TRIGGER_LEAF(271) {
	return compare_to_true(node[0], same(read(p, ws.container.pop.poptype), payload_byte_slot(node[1])));
}
TRIGGER_LEAF(272) {
	return compare_to_true(node[0],
		apply<dcon::province_id>(p, [&](dcon::province_id x) { return has_empty_adjacent_province(ws, x); }));
}
TRIGGER_LEAF(273) {
	// The payload is a zero-based index and the id constructor takes the stored value, which is
	// one higher: 7 becomes 8. A payload of -1 wraps to 0, the null id, as unsigned arithmetic
	// allows.
	auto const name = dcon::unit_name_id(uint32_t(payload_int32(node + 1)) + 1u);
	return compare_to_true(node[0],
		apply<dcon::nation_id>(p, [&](dcon::nation_id n) { return has_leader_named(ws, n, name); }));
}
TRIGGER_LEAF(274) {
	// The stored flag marks human players, so it is inverted. lnot is used for this because the
	// value may be a group of lanes and not a single bool.
	return compare_to_true(node[0], lnot(read(p, ws.container.nation.is_player_controlled)));
}
TRIGGER_LEAF(275) {
	return compare_to_true(node[0], apply<dcon::nation_id>(p, [&](dcon::nation_id n) { return can_create_vassals(ws, n); }));
}
TRIGGER_LEAF(276) {
	// The vassal to be released is named by its tag, since the question is asked about an identity
	// and not about a nation already in play.
	auto const tag = dcon::national_identity_id(node[1]);
	return compare_to_true(node[0],
		apply<dcon::nation_id>(p, [&](dcon::nation_id n) { return nations::can_release_as_vassal(ws, n, tag); }));
}
TRIGGER_LEAF(277) {
	// The payload has 16 bits, so the id is cut to its low 16 bits before the comparison: 0x10005
	// is compared as 5. The mask takes the type of the id value so that it also works on a group
	// of lanes.
	return compare_to_true(node[0], (id_value(p) & decltype(id_value(p))(0xFFFF)) == int32_t(node[1]));
}
TRIGGER_LEAF(278) {
	// Tests for one particular ruler, found through the tag, whereas code 185 asks whether there
	// is a ruler at all.
	return compare_to_true(node[0], same(read(p, ws.container.overlord.ruler), holder_of(ws, payload_slot(node[1]))));
}

// Codes 191 to 199 are listed singly because the group form for 19 would also name 190, whose body
// is in the other source file. Codes 270 to 278 are listed for a similar reason: there is no 279
// here. A new leaf needs an entry in this list as well as a body.
TRIGGER_INSTANTIATE(191)
TRIGGER_INSTANTIATE(192)
TRIGGER_INSTANTIATE(193)
TRIGGER_INSTANTIATE(194)
TRIGGER_INSTANTIATE(195)
TRIGGER_INSTANTIATE(196)
TRIGGER_INSTANTIATE(197)
TRIGGER_INSTANTIATE(198)
TRIGGER_INSTANTIATE(199)
TRIGGER_INSTANTIATE_TENS(20)
TRIGGER_INSTANTIATE_TENS(21)
TRIGGER_INSTANTIATE_TENS(22)
TRIGGER_INSTANTIATE_TENS(23)
TRIGGER_INSTANTIATE_TENS(24)
TRIGGER_INSTANTIATE_TENS(25)
TRIGGER_INSTANTIATE_TENS(26)
TRIGGER_INSTANTIATE(270)
TRIGGER_INSTANTIATE(271)
TRIGGER_INSTANTIATE(272)
TRIGGER_INSTANTIATE(273)
TRIGGER_INSTANTIATE(274)
TRIGGER_INSTANTIATE(275)
TRIGGER_INSTANTIATE(276)
TRIGGER_INSTANTIATE(277)
TRIGGER_INSTANTIATE(278)

} // namespace trigger
