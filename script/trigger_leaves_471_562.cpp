// Condition codes 471 to 562: administration and education spending, trade goods in a state,
// flashpoints, the crisis, strata needs, influence, unemployment by pop type, relations, national
// variables, the upper house, party loyalty and what a nation could build in a province.
#include "gamerules/demographics.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "script/trigger_eval_leaf.hpp"
#include "script/trigger_object_tests.hpp"

namespace trigger {

namespace {

using dcon::nation_id;

// Looks up each state's definition and owner, the pair state_has_trade_goods asks for. Code 479
// hands in its state slot, code 480 the state its province belongs to.
template<typename S>
auto trade_goods_in(sys::state const& ws, S state, uint16_t w) {
	// Only the low byte of the payload word names the commodity: 0x0103 passes 3.
	auto const commodity = dcon::commodity_id(uint8_t(w & 0xFF));
	return apply<dcon::state_instance_id>(state, [&](dcon::state_instance_id s) {
		return state_has_trade_goods(ws, ws.container.state_instance.definition[s], ws.container.state_ownership.nation[s],
			commodity);
	});
}
// The nation takes part in the crisis; the list ends at its end or at the first empty record.
bool in_crisis(sys::state const& ws, nation_id n) {
	for(auto const& r : ws.crisis_state.participants) {
		// The emptiness check comes before the comparison so that an invalid nation cannot match
		// an empty record. The records must be packed at the front, as one behind a gap would not
		// be found.
		if(!r.id)
			return false;
		if(r.id == n)
			return true;
	}
	return false;
}
// Satisfaction of a strata's needs: numerator key over the strata total, 0 without a positive total.
template<typename S, typename Arr>
auto needs_of(S s, Arr const& arr, int32_t needs_key, int32_t total_key) {
	return share_of_total(read_keyed(s, arr, demographics::key(needs_key)), read_keyed(s, arr, demographics::key(total_key)));
}
template<typename S>
auto pop_state(sys::state const& ws, S s) {
	return read(read(s, ws.container.pop_location.province), ws.container.province.state_membership);
}
// The result has a direction: exchanging the arguments searches for another row, so the great
// power has to come first. A pair without a row counts as influence 0, and a comparison with 0 can
// still hold for it.
template<typename A, typename B>
auto influence(sys::state const& ws, A great_power, B target) {
	return pairwise(great_power, target, [&](int32_t x, int32_t y) {
		// The container's lookup takes the target first.
		auto const row = ws.container.find_gp_relationship(nation_id::from_index(y), nation_id::from_index(x));
		return row ? ws.container.gp_relationship.influence[row] : 0.0f;
	});
}
// 1 - employed / size of a pop type in an object's demographics; 0 without a positive size.
template<typename Arr, typename Id>
float type_unemployment(sys::state const& ws, Arr const& arr, Id x, dcon::pop_type_id type) {
	if(!type)
		return 0.0f;
	float const size = get_keyed(arr, x, demographics::to_key(ws, type));
	float const employed = get_keyed(arr, x, demographics::to_employment_key(ws, type));
	// With size 200 and employed 150 the result is 1 - 0.75 = 0.25. The check keeps an object with
	// no pops of the type from dividing by zero.
	return size > 0.0f ? 1.0f - employed / size : 0.0f;
}
template<typename Id, typename S, typename Arr>
auto unemployment_of_type(sys::state const& ws, S s, Arr const& arr, uint16_t w) {
	auto const type = dcon::pop_type_id(uint8_t(w & 0xFF));
	return apply<Id>(s, [&](Id x) { return type_unemployment(ws, arr, x, type); });
}
// The type differs per pair: y indexes the pop in t, which supplies nothing but its type, while x
// indexes the object whose demographics are measured. Id must be the id kind that arr is indexed
// by.
template<typename Id, typename P, typename T, typename Arr>
auto unemployment_of_this_type(sys::state const& ws, P p, T t, Arr const& arr) {
	return pairwise(p, t, [&](int32_t x, int32_t y) {
		return type_unemployment(ws, arr, Id::from_index(x), ws.container.pop.poptype[dcon::pop_id::from_index(y)]);
	});
}

} // namespace

// Codes 471 to 474 test one figure and differ in how p leads to a nation: pop owner, province
// owner, state owner, or p itself. The limit is a signed word, so 0xFFFF goes in as -1.
TRIGGER_LEAF(471) {
	return compare_values_float_short(node[0], spending_of(ws, pop_owner(ws, p), ws.container.nation.administrative_spending),
		int16_t(node[1]));
}
TRIGGER_LEAF(472) {
	return compare_values_float_short(node[0],
		spending_of(ws, province_owner(ws, p), ws.container.nation.administrative_spending), int16_t(node[1]));
}
TRIGGER_LEAF(473) {
	return compare_values_float_short(node[0],
		spending_of(ws, state_owner(ws, p), ws.container.nation.administrative_spending), int16_t(node[1]));
}
TRIGGER_LEAF(474) {
	return compare_values_float_short(node[0], spending_of(ws, p, ws.container.nation.administrative_spending),
		int16_t(node[1]));
}
TRIGGER_LEAF(475) {
	return compare_values_float_short(node[0], spending_of(ws, pop_owner(ws, p), ws.container.nation.education_spending),
		int16_t(node[1]));
}
TRIGGER_LEAF(476) {
	return compare_values_float_short(node[0],
		spending_of(ws, province_owner(ws, p), ws.container.nation.education_spending), int16_t(node[1]));
}
TRIGGER_LEAF(477) {
	return compare_values_float_short(node[0], spending_of(ws, state_owner(ws, p), ws.container.nation.education_spending),
		int16_t(node[1]));
}
TRIGGER_LEAF(478) {
	return compare_values_float_short(node[0], spending_of(ws, p, ws.container.nation.education_spending), int16_t(node[1]));
}
TRIGGER_LEAF(479) {
	return compare_to_true(node[0], trade_goods_in(ws, p, node[1]));
}
TRIGGER_LEAF(480) {
	return compare_to_true(node[0], trade_goods_in(ws, read(p, ws.container.province.state_membership), node[1]));
}
TRIGGER_LEAF(481) {
	return compare_to_true(node[0], lnot(is_empty(read(p, ws.container.state_instance.flashpoint_tag))));
}
TRIGGER_LEAF(482) {
	return compare_values_float(node[0], read(p, ws.container.state_instance.flashpoint_tension), payload_float(node + 1));
}
// The crisis is one global record, so codes 483 to 486 ignore the slots. At most one of the type
// tests in 484 and 485 can be true, and either one implies this one.
TRIGGER_LEAF(483) {
	return compare_to_true(node[0], ws.crisis_state.type != 0);
}
TRIGGER_LEAF(484) {
	return compare_to_true(node[0], ws.crisis_state.type == 2);
}
TRIGGER_LEAF(485) {
	return compare_to_true(node[0], ws.crisis_state.type == 1);
}
TRIGGER_LEAF(486) {
	return compare_values_float(node[0], ws.crisis_state.temperature, payload_float(node + 1));
}
TRIGGER_LEAF(487) {
	return compare_to_true(node[0], apply<nation_id>(pop_owner(ws, p), [&](nation_id n) { return in_crisis(ws, n); }));
}
TRIGGER_LEAF(488) {
	return compare_to_true(node[0], apply<nation_id>(p, [&](nation_id n) { return in_crisis(ws, n); }));
}

// Strata needs, 489 to 524: four codes per keyword (nation, state, province, pop). The pop code
// measures the pop's state.
template<uint16_t code>
struct strata_needs {
	// Code 500 is 11 past the start: group 2, kind 3. Group / 3 is 0, which picks rich, and group
	// % 3 is 2, the third needs category, read from the pop's state. The last code, 524, gives
	// group 8 and index 2, still inside the table.
	static constexpr int32_t group = (code - 489) / 4;
	static constexpr int32_t kind = (code - 489) % 4;
	// The codes run from rich to poor while the keys run from poor to rich, so this table reverses
	// the order. Its entries are offsets from the poor key.
	static constexpr int32_t strata_row[3] = {2, 1, 0}; // rich, middle, poor
	static constexpr int32_t strata = strata_row[group / 3];
	// Relies on the key layout: three strata side by side per needs category, and the categories
	// one after another. Code 500 gives poor_life_needs + 3 * 2 + 2, or poor_life_needs + 8.
	// Reordering those constants would make the codes test other figures.
	static constexpr int32_t needs = demographics::poor_life_needs + 3 * (group % 3) + strata;
	static constexpr int32_t total = demographics::poor_total + strata;

	template<typename S>
	static auto value(sys::state const& ws, S p) {
		auto const& c = ws.container;
		// The choice has to be made at compile time: p is a different kind of object in each
		// branch, and branches not taken are not instantiated, so p is not matched with another
		// kind's container.
		if constexpr(kind == 0)
			return needs_of(p, c.nation.demographics, needs, total);
		else if constexpr(kind == 1)
			return needs_of(p, c.state_instance.demographics, needs, total);
		else if constexpr(kind == 2)
			return needs_of(p, c.province.demographics, needs, total);
		else
			return needs_of(pop_state(ws, p), c.state_instance.demographics, needs, total);
	}
};

// The bodies are identical because strata_needs works everything out from the code number. Its
// arithmetic and strata table cover just 489 to 524, so no other number may be passed.
#define TRIGGER_STRATA_NEEDS(code)                                                                                      \
	TRIGGER_LEAF(code) {                                                                                                \
		return compare_values_float(node[0], strata_needs<code>::value(ws, p), payload_float(node + 1));              \
	}
TRIGGER_STRATA_NEEDS(489)
TRIGGER_STRATA_NEEDS(490)
TRIGGER_STRATA_NEEDS(491)
TRIGGER_STRATA_NEEDS(492)
TRIGGER_STRATA_NEEDS(493)
TRIGGER_STRATA_NEEDS(494)
TRIGGER_STRATA_NEEDS(495)
TRIGGER_STRATA_NEEDS(496)
TRIGGER_STRATA_NEEDS(497)
TRIGGER_STRATA_NEEDS(498)
TRIGGER_STRATA_NEEDS(499)
TRIGGER_STRATA_NEEDS(500)
TRIGGER_STRATA_NEEDS(501)
TRIGGER_STRATA_NEEDS(502)
TRIGGER_STRATA_NEEDS(503)
TRIGGER_STRATA_NEEDS(504)
TRIGGER_STRATA_NEEDS(505)
TRIGGER_STRATA_NEEDS(506)
TRIGGER_STRATA_NEEDS(507)
TRIGGER_STRATA_NEEDS(508)
TRIGGER_STRATA_NEEDS(509)
TRIGGER_STRATA_NEEDS(510)
TRIGGER_STRATA_NEEDS(511)
TRIGGER_STRATA_NEEDS(512)
TRIGGER_STRATA_NEEDS(513)
TRIGGER_STRATA_NEEDS(514)
TRIGGER_STRATA_NEEDS(515)
TRIGGER_STRATA_NEEDS(516)
TRIGGER_STRATA_NEEDS(517)
TRIGGER_STRATA_NEEDS(518)
TRIGGER_STRATA_NEEDS(519)
TRIGGER_STRATA_NEEDS(520)
TRIGGER_STRATA_NEEDS(521)
TRIGGER_STRATA_NEEDS(522)
TRIGGER_STRATA_NEEDS(523)
TRIGGER_STRATA_NEEDS(524)
#undef TRIGGER_STRATA_NEEDS

TRIGGER_LEAF(525) {
	// Word 2 names a national identity, not a nation, so its current holder is looked up at each
	// evaluation.
	auto const target = holder_of(ws, payload_slot(node[2]));
	return compare_values_float(node[0], influence(ws, p, target), float(node[1]));
}
// Codes 526 to 529 take the target from t or f, each first as a nation and then as a province
// whose owner is meant. The influence limit is unsigned: 0xFFFF means 65535 here, while the
// relation codes read it as -1.
TRIGGER_LEAF(526) {
	return compare_values_float(node[0], influence(ws, p, t), float(node[1]));
}
TRIGGER_LEAF(527) {
	return compare_values_float(node[0], influence(ws, p, province_owner(ws, t)), float(node[1]));
}
TRIGGER_LEAF(528) {
	return compare_values_float(node[0], influence(ws, p, f), float(node[1]));
}
TRIGGER_LEAF(529) {
	return compare_values_float(node[0], influence(ws, p, province_owner(ws, f)), float(node[1]));
}
// The float limit fills words 1 and 2, so the pop type sits in word 3. Codes 531 and 532 share
// this layout for a state and a province.
TRIGGER_LEAF(530) {
	return compare_values_float(node[0], unemployment_of_type<nation_id>(ws, p, ws.container.nation.demographics, node[3]),
		payload_float(node + 1));
}
TRIGGER_LEAF(531) {
	return compare_values_float(node[0],
		unemployment_of_type<dcon::state_instance_id>(ws, p, ws.container.state_instance.demographics, node[3]),
		payload_float(node + 1));
}
TRIGGER_LEAF(532) {
	return compare_values_float(node[0],
		unemployment_of_type<dcon::province_id>(ws, p, ws.container.province.demographics, node[3]), payload_float(node + 1));
}
TRIGGER_LEAF(533) {
	auto const size = read(p, ws.container.pop.size);
	auto const employment = read(p, ws.container.pop.employment);
	using F = decltype(size);
	// A pop is measured by its own columns, not by demographics: size 100 with 80 employed gives
	// 0.2. The division is also worked out for an empty pop, and choose then puts 0 in its place.
	return compare_values_float(node[0], choose(size > F(0.0f), F(1.0f) - employment / size, F(0.0f)),
		payload_float(node + 1));
}
TRIGGER_LEAF(534) {
	return compare_values_float(node[0], unemployment_of_this_type<nation_id>(ws, p, t, ws.container.nation.demographics),
		payload_float(node + 1));
}
TRIGGER_LEAF(535) {
	return compare_values_float(node[0],
		unemployment_of_this_type<dcon::state_instance_id>(ws, p, t, ws.container.state_instance.demographics),
		payload_float(node + 1));
}
TRIGGER_LEAF(536) {
	return compare_values_float(node[0],
		unemployment_of_this_type<dcon::province_id>(ws, p, t, ws.container.province.demographics), payload_float(node + 1));
}
TRIGGER_LEAF(537) {
	auto const other = holder_of(ws, payload_slot(node[2]));
	return compare_values_float(node[0], pairwise(p, other, [&](int32_t x, int32_t y) {
		return relation_with_identity(ws, nation_id::from_index(x), nation_id::from_index(y));
	}), float(int16_t(node[1])));
}
// Relations can be negative, so the limit goes through int16_t before it becomes a float: 0xFF38
// is -200. Without that step it would be 65336.
TRIGGER_LEAF(538) {
	return compare_values_float(node[0], relation(ws, p, t), float(int16_t(node[1])));
}
TRIGGER_LEAF(539) {
	return compare_values_float(node[0], relation(ws, p, province_owner(ws, t)), float(int16_t(node[1])));
}
TRIGGER_LEAF(540) {
	return compare_values_float(node[0], relation(ws, p, f), float(int16_t(node[1])));
}
TRIGGER_LEAF(541) {
	return compare_values_float(node[0], relation(ws, p, province_owner(ws, f)), float(int16_t(node[1])));
}
TRIGGER_LEAF(542) {
	return compare_values_float(node[0],
		read_keyed(p, ws.container.nation.variables, dcon::national_variable_key(node[3])), payload_float(node + 1));
}
TRIGGER_LEAF(543) {
	auto const ideology = dcon::ideology_id(uint8_t(node[3] & 0xFF));
	// The upper house is held in percent and the payload is a fraction: 0.25 becomes 25 before the
	// comparison.
	return compare_values_float(node[0], read_keyed(p, ws.container.nation.upper_house, ideology),
		payload_float(node + 1) * 100.0f);
}
// Codes 544 to 546 have the same bodies as 530 to 532, so a change to one set has to be made in
// the other too.
TRIGGER_LEAF(544) {
	return compare_values_float(node[0], unemployment_of_type<nation_id>(ws, p, ws.container.nation.demographics, node[3]),
		payload_float(node + 1));
}
TRIGGER_LEAF(545) {
	return compare_values_float(node[0],
		unemployment_of_type<dcon::state_instance_id>(ws, p, ws.container.state_instance.demographics, node[3]),
		payload_float(node + 1));
}
TRIGGER_LEAF(546) {
	return compare_values_float(node[0],
		unemployment_of_type<dcon::province_id>(ws, p, ws.container.province.demographics, node[3]), payload_float(node + 1));
}
// Unlike 533, this does not look at the pop's own jobs: p leads to its state, and the type in word
// 3 is measured there.
TRIGGER_LEAF(547) {
	return compare_values_float(node[0],
		unemployment_of_type<dcon::state_instance_id>(ws, pop_state(ws, p), ws.container.state_instance.demographics,
			node[3]),
		payload_float(node + 1));
}
// Party loyalty in the payload province: no slot is read.
TRIGGER_LEAF(548) {
	return compare_values_float_short(node[0], party_loyalty_in(ws, dcon::province_id(node[1]), node[3]), int16_t(node[2]));
}
TRIGGER_LEAF(549) {
	return compare_values_float_short(node[0], party_loyalty_in(ws, dcon::province_id(node[1]), node[3]), int16_t(node[2]));
}
TRIGGER_LEAF(550) {
	return compare_values_float_short(node[0], party_loyalty_in(ws, dcon::province_id(node[1]), node[3]), int16_t(node[2]));
}
TRIGGER_LEAF(551) {
	return compare_values_float_short(node[0], party_loyalty_in(ws, dcon::province_id(node[1]), node[3]), int16_t(node[2]));
}
// The province comes from f, which frees a word: the limit moves to word 1 and the last argument
// to word 2. Code 553 keeps that layout but takes the province from p.
TRIGGER_LEAF(552) {
	return compare_values_float_short(node[0], party_loyalty_in(ws, dcon::province_id::from_index(f.index), node[2]),
		int16_t(node[1]));
}
TRIGGER_LEAF(553) {
	return compare_values_float_short(node[0], province_loyalty(ws, p, node[2]), int16_t(node[1]));
}
// Codes 554 to 561 ask first about railways, then about forts: p is the nation, f or t the place,
// and the last argument the rule that building_test applies.
TRIGGER_LEAF(554) {
	return compare_to_true(node[0], building_test(ws, p, f, railroad_possible));
}
TRIGGER_LEAF(555) {
	return compare_to_true(node[0], building_test(ws, p, f, railroad_possible));
}
TRIGGER_LEAF(556) {
	return compare_to_true(node[0], building_test(ws, p, t, railroad_possible));
}
TRIGGER_LEAF(557) {
	return compare_to_true(node[0], building_test(ws, p, t, railroad_possible));
}
TRIGGER_LEAF(558) {
	return compare_to_true(node[0], building_test(ws, p, f, fort_possible));
}
TRIGGER_LEAF(559) {
	return compare_to_true(node[0], building_test(ws, p, f, fort_possible));
}
TRIGGER_LEAF(560) {
	return compare_to_true(node[0], building_test(ws, p, t, fort_possible));
}
TRIGGER_LEAF(561) {
	return compare_to_true(node[0], building_test(ws, p, t, fort_possible));
}
TRIGGER_LEAF(562) {
	return compare_to_true(node[0], building_test(ws, p, f, naval_base_possible));
}

// A tens line asks for all ten leaves of its decade. This file starts at 471 and ends at 562, so
// the incomplete decades at both ends are listed code by code.
TRIGGER_INSTANTIATE(471)
TRIGGER_INSTANTIATE(472)
TRIGGER_INSTANTIATE(473)
TRIGGER_INSTANTIATE(474)
TRIGGER_INSTANTIATE(475)
TRIGGER_INSTANTIATE(476)
TRIGGER_INSTANTIATE(477)
TRIGGER_INSTANTIATE(478)
TRIGGER_INSTANTIATE(479)
TRIGGER_INSTANTIATE_TENS(48)
TRIGGER_INSTANTIATE_TENS(49)
TRIGGER_INSTANTIATE_TENS(50)
TRIGGER_INSTANTIATE_TENS(51)
TRIGGER_INSTANTIATE_TENS(52)
TRIGGER_INSTANTIATE_TENS(53)
TRIGGER_INSTANTIATE_TENS(54)
TRIGGER_INSTANTIATE_TENS(55)
TRIGGER_INSTANTIATE(560)
TRIGGER_INSTANTIATE(561)
TRIGGER_INSTANTIATE(562)

} // namespace trigger
