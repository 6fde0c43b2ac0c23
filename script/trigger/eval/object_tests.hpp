// Per-object tests of the condition codes: one definition for every form and every code that shares
// a test. The four-lane forms call the functions once per lane, so the answers cannot drift; the
// templates are the shared tests that read columns lane-wise.
#pragma once
#include <span>
#include <string_view>

#include "script/trigger/eval/links.hpp"

namespace trigger {

// ---- nations, identities and diplomacy ----

// The nations have a diplomatic relation whose alliance bit is set (never with itself or none).
[[nodiscard]] bool is_allied_to(sys::state const& ws, dcon::nation_id a, dcon::nation_id b);
// The nation holding the identity is allied to n.
[[nodiscard]] bool is_allied_to_identity(sys::state const& ws, dcon::national_identity_id i, dcon::nation_id n);
// The overlord of a nation; none for a nation beyond the overlord rows.
[[nodiscard]] dcon::nation_id ruler_of(sys::state const& ws, dcon::nation_id n);
// The relation value of two nations, 0 without a relation row.
[[nodiscard]] float relation_with(sys::state const& ws, dcon::nation_id a, dcon::nation_id b);
[[nodiscard]] float relation_with_identity(sys::state const& ws, dcon::nation_id a, dcon::nation_id b);
// The truce of n with the nation holding the identity ends after today (military::has_truce_with).
[[nodiscard]] bool has_truce_with_identity(sys::state const& ws, dcon::nation_id a, dcon::national_identity_id t);
// The two nations share a border: their pair has a nation adjacency row.
[[nodiscard]] bool shares_border(sys::state const& ws, dcon::nation_id a, dcon::nation_id b);
// Some identity could be released from the nation as a vassal.
[[nodiscard]] bool can_create_vassals(sys::state const& ws, dcon::nation_id n);
// A rebel faction within the nation is of the type.
[[nodiscard]] bool nation_has_faction_of_type(sys::state const& ws, dcon::nation_id n, dcon::rebel_type_id type);
// A modifier is in a list of dated modifiers (expiry not looked at).
[[nodiscard]] bool has_dated_modifier(std::span<sys::dated_modifier const> list, dcon::modifier_id mod);
// Some nation holds a positive foreign investment in the nation.
[[nodiscard]] bool nation_has_foreign_investment(sys::state const& ws, dcon::nation_id n);
// The largest support of the nation's movements for a social (political) issue, 0 without one.
[[nodiscard]] float strongest_social_movement_support(sys::state const& ws, dcon::nation_id n);
[[nodiscard]] float strongest_political_movement_support(sys::state const& ws, dcon::nation_id n);
// A nation in the great power's sphere has the culture group of `other`'s primary culture.
[[nodiscard]] bool has_cultural_sphere(sys::state const& ws, dcon::nation_id great_power, dcon::nation_id other);
// Population of the nation's primary and accepted cultures in the object's demographics (each
// culture counted once; 0 without a primary culture).
[[nodiscard]] float nation_accepted_culture_population(sys::state const& ws, dcon::nation_id n);
[[nodiscard]] float state_accepted_culture_population(sys::state const& ws, dcon::state_instance_id s);
[[nodiscard]] float province_accepted_culture_population(sys::state const& ws, dcon::province_id p);
// A leader of the nation has the name's text.
[[nodiscard]] bool has_leader_named(sys::state const& ws, dcon::nation_id n, dcon::unit_name_id name);
// A province owned by the nation holds a factory.
[[nodiscard]] bool has_factories(sys::state const& ws, dcon::nation_id n);

// ---- cores ----

// A core of the identity lies in a province that the nation does not own (or that nobody owns).
[[nodiscard]] bool has_unclaimed_cores(sys::state const& ws, dcon::nation_id n, dcon::national_identity_id i);
// A core on the province belongs to an identity whose primary culture is c.
[[nodiscard]] bool province_is_core_of_culture(sys::state const& ws, dcon::province_id p, dcon::culture_id c);
// The identity has a core on a province owned by the nation (false for an empty identity or nation).
[[nodiscard]] bool has_core_in(sys::state const& ws, dcon::national_identity_id a, dcon::nation_id m);
// The nation's identity has a core on a province owned by the holder of the identity.
[[nodiscard]] bool has_core_in_identity(sys::state const& ws, dcon::nation_id n, dcon::national_identity_id i);
// Every province of the state's definition, whichever state it belongs to, is a core of the identity.
[[nodiscard]] bool state_is_all_core_of(sys::state const& ws, dcon::state_instance_id s, dcon::national_identity_id i);
[[nodiscard]] bool state_is_all_core_of_nation(sys::state const& ws, dcon::state_instance_id s,
	dcon::national_identity_id i);

// ---- provinces, states and units ----

// Regiments of every army located in the province.
[[nodiscard]] uint32_t count_regiments_in_province(sys::state const& ws, dcon::province_id p);
// Ships of every navy the nation controls.
[[nodiscard]] uint32_t count_ships(sys::state const& ws, dcon::nation_id n);
// An army controlled by n (an uncontrolled army when n is null) stands in the province.
[[nodiscard]] bool province_has_units_of(sys::state const& ws, dcon::province_id p, dcon::nation_id n);
// An army controlled by the nation (none for the empty nation: armies without a controller) stands in
// a province of the state.
[[nodiscard]] bool state_has_units_of_nation(sys::state const& ws, dcon::state_instance_id s, dcon::nation_id n);
// The same, false at once for the empty nation.
[[nodiscard]] bool has_units_in_state(sys::state const& ws, dcon::state_instance_id s, dcon::nation_id n);
// An army in the province has a general.
[[nodiscard]] bool has_assigned_leader(sys::state const& ws, dcon::province_id p);
// An unowned land province borders the province (impassable borders included).
[[nodiscard]] bool has_empty_adjacent_province(sys::state const& ws, dcon::province_id p);
// A province of the state's definition owned by n produces the commodity as its rgo or in a factory.
[[nodiscard]] bool state_produces_commodity(sys::state const& ws, dcon::state_instance_id s, dcon::nation_id n,
	dcon::commodity_id c);
// A province of the definition owned by the nation produces the commodity as its rgo.
[[nodiscard]] bool state_has_trade_goods(sys::state const& ws, dcon::state_definition_id d, dcon::nation_id n,
	dcon::commodity_id c);
// The nation may build in the province: a railroad when its maximum is above the province's level
// plus the province's railroad modifier; a fort below its maximum; a naval base in a coastal
// province below its maximum, where a province without a base needs a state without one.
[[nodiscard]] bool railroad_possible(sys::state const& ws, dcon::province_id p, dcon::nation_id n);
[[nodiscard]] bool fort_possible(sys::state const& ws, dcon::province_id p, dcon::nation_id n);
[[nodiscard]] bool naval_base_possible(sys::state const& ws, dcon::province_id p, dcon::nation_id n);
// The province's loyalty to the ideology (0 for an ideology beyond the loyalty keys).
[[nodiscard]] float party_loyalty_in(sys::state const& ws, dcon::province_id p, dcon::ideology_id ideology);

// ---- shared tests over lanes ----

// The overlord of each nation.
template<typename S>
inline auto ruler(sys::state const& ws, S n) {
	return apply<dcon::nation_id>(n, [&](dcon::nation_id x) { return ruler_of(ws, x); });
}
template<typename A, typename B>
inline auto relation(sys::state const& ws, A a, B b) {
	return pairwise(a, b, [&](int32_t x, int32_t y) {
		return relation_with(ws, dcon::nation_id::from_index(x), dcon::nation_id::from_index(y));
	});
}
template<typename A, typename B>
inline auto neighbours(sys::state const& ws, A a, B b) {
	return pairwise(a, b, [&](int32_t x, int32_t y) {
		return shares_border(ws, dcon::nation_id::from_index(x), dcon::nation_id::from_index(y));
	});
}
// The culture's bit in the nation's accepted cultures (a primary culture counts only with its bit);
// false for an empty nation or culture.
template<typename N, typename C>
inline auto accepted_culture_bit(sys::state const& ws, N nations, C cultures) {
	return pairwise(nations, cultures, [&](int32_t n, int32_t c) {
		return n >= 0 && c >= 0 &&
			ws.container.nation.accepted_cultures.get(dcon::nation_id::from_index(n), dcon::culture_id::from_index(c));
	});
}
// The dominant culture of a state (of a province) is the culture.
template<typename S>
inline auto state_culture_is(sys::state const& ws, S s, dcon::culture_id culture) {
	return same(read(s, ws.container.state_instance.dominant_culture), lane_value(culture));
}
template<typename S>
inline auto province_culture_is(sys::state const& ws, S s, dcon::culture_id culture) {
	return same(read(s, ws.container.province.dominant_culture), lane_value(culture));
}
// test(ws, province, nation) for the rows of a province slot and a nation slot.
template<typename A, typename B, typename F>
inline auto building_test(sys::state const& ws, A provinces, B nations, F&& test) {
	return pairwise(provinces, nations, [&](int32_t x, int32_t y) {
		return test(ws, dcon::province_id::from_index(x), dcon::nation_id::from_index(y));
	});
}
// The province's loyalty to the ideology.
template<typename P>
inline auto province_loyalty(sys::state const& ws, P provinces, dcon::ideology_id ideology) {
	return apply<dcon::province_id>(provinces, [&](dcon::province_id x) { return party_loyalty_in(ws, x, ideology); });
}
// A budget slider of the nation times its spending level.
template<typename S, typename Col>
inline auto spending_of(sys::state const& ws, S n, Col const& slider) {
	return as_float(read(n, slider)) * read(n, ws.container.nation.spending_level);
}
// Regiments of a nation per regiment of the other; one million against none.
template<typename A, typename B>
inline auto regiment_ratio(sys::state const& ws, A nations, B others) {
	auto const mine = read(nations, ws.container.nation.active_regiments);
	auto const theirs = read(others, ws.container.nation.active_regiments);
	auto const quotient = as_float(mine) / as_float(theirs);
	using F = decltype(quotient);
	return choose(theirs == decltype(theirs)(0), F(1000000.0f), quotient);
}
// Neither the continent nor the connected region of the province is that of its owner's capital.
template<typename P>
inline auto is_overseas(sys::state const& ws, P provinces) {
	auto const capital = read(province_owner(ws, provinces), ws.container.nation.capital);
	auto const other_continent =
		lnot(same(read(provinces, ws.container.province.continent), read(capital, ws.container.province.continent)));
	auto const other_region =
		read(provinces, ws.container.province.connected_region_id) != read(capital, ws.container.province.connected_region_id);
	return land(other_continent, other_region);
}

} // namespace trigger
