// Lane helpers and per-object tests shared by the condition codes 32 to 278: the nation that a
// `this` or `from` slot stands for, identity and culture-group links, and the walks that every
// form runs once per lane.
#pragma once
#include <span>
#include <string_view>

#include "script/trigger_eval_lanes.hpp"

namespace trigger {

// f(index of a, index of b) for the slots' rows, lane by lane: once when both are single.
template<typename A, typename B, typename F>
inline auto zip(A a, B b, F&& f) {
	if constexpr(!is_four<A> && !is_four<B>) {
		return lane_value(f(lane(a, 0), lane(b, 0)));
	} else {
		return pack4(lane_value(f(lane(a, 0), lane(b, 0))), lane_value(f(lane(a, 1), lane(b, 1))),
			lane_value(f(lane(a, 2), lane(b, 2))), lane_value(f(lane(a, 3), lane(b, 3))));
	}
}

// What a slot holds, for the codes whose `this` or `from` may be of several kinds.
enum class slot_kind { nation, state, province, pop };

template<typename S>
inline auto province_owner(sys::state const& ws, S s) {
	return read(s, ws.container.province_ownership.nation);
}
template<typename S>
inline auto state_owner(sys::state const& ws, S s) {
	return read(s, ws.container.state_ownership.nation);
}
template<typename S>
inline auto pop_location(sys::state const& ws, S s) {
	return read(s, ws.container.pop_location.province);
}
template<typename S>
inline auto pop_owner(sys::state const& ws, S s) {
	return province_owner(ws, pop_location(ws, s));
}
// The nation a slot stands for: itself, the owner of a state or province, the owner of a pop's
// province.
template<slot_kind k, typename S>
inline auto nation_of(sys::state const& ws, S s) {
	if constexpr(k == slot_kind::nation)
		return s;
	else if constexpr(k == slot_kind::state)
		return state_owner(ws, s);
	else if constexpr(k == slot_kind::province)
		return province_owner(ws, s);
	else
		return pop_owner(ws, s);
}

// The identity a nation holds, the nation holding an identity, a culture's group, a group's union
// identity and the group whose union identity an identity is (null where none).
template<typename S>
inline auto identity_of(sys::state const& ws, S n) {
	return read(n, ws.container.nation.rev_identity_holder_nation);
}
template<typename S>
inline auto holder_of(sys::state const& ws, S i) {
	return read(i, ws.container.identity_holder.nation);
}
template<typename S>
inline auto group_of(sys::state const& ws, S c) {
	return read(c, ws.container.culture_group_membership.group);
}
template<typename S>
inline auto union_of(sys::state const& ws, S g) {
	return read(g, ws.container.cultural_union_of.identity);
}
template<typename S>
inline auto union_group(sys::state const& ws, S i) {
	return read(i, ws.container.national_identity.rev_cultural_union_of_identity);
}
template<typename S>
inline auto primary_culture(sys::state const& ws, S n) {
	return read(n, ws.container.nation.primary_culture);
}

// Two slots name the same row and it is not the null row (a union test never matches null with
// null).
template<typename A, typename B>
inline auto same_real(A a, B b) {
	return land(same(a, b), lnot(is_empty(a)));
}

// A payload word whose low byte is the id (religions, ideologies, commodities, pop types).
inline one payload_byte_slot(uint16_t w) {
	return one{int32_t(w & 0xFF) - 1};
}

// ---- per-object tests: one definition used by every form, once per lane ----

// A core of the identity lies in a province that the nation does not own (or that nobody owns).
[[nodiscard]] bool has_unclaimed_cores(sys::state const& ws, dcon::nation_id n, dcon::national_identity_id i);
// Regiments of every army located in the province.
[[nodiscard]] uint32_t count_regiments_in_province(sys::state const& ws, dcon::province_id p);
// Ships of every navy the nation controls.
[[nodiscard]] uint32_t count_ships(sys::state const& ws, dcon::nation_id n);
// A province of the state's definition owned by n produces the commodity as its rgo or in a factory.
[[nodiscard]] bool state_produces_commodity(sys::state const& ws, dcon::state_instance_id s, dcon::nation_id n,
	dcon::commodity_id c);
// A core on the province belongs to an identity whose primary culture is c.
[[nodiscard]] bool province_is_core_of_culture(sys::state const& ws, dcon::province_id p, dcon::culture_id c);
// The pair's truce ends after today.
[[nodiscard]] bool has_truce_with(sys::state const& ws, dcon::nation_id a, dcon::nation_id b);
[[nodiscard]] bool has_truce_with_identity(sys::state const& ws, dcon::nation_id a, dcon::national_identity_id t);
// An unowned land province borders the province (impassable borders included).
[[nodiscard]] bool has_empty_adjacent_province(sys::state const& ws, dcon::province_id p);
// A leader of the nation has the name's text.
[[nodiscard]] bool has_leader_named(sys::state const& ws, dcon::nation_id n, dcon::unit_name_id name);
// Some identity could be released from the nation as a vassal.
[[nodiscard]] bool can_create_vassals(sys::state const& ws, dcon::nation_id n);
// A modifier id is in a list of dated modifiers (expiry not looked at).
[[nodiscard]] bool has_dated_modifier(std::span<sys::dated_modifier const> list, uint16_t mod);
// An army controlled by n (an uncontrolled army when n is null) stands in the province.
[[nodiscard]] bool province_has_units_of(sys::state const& ws, dcon::province_id p, dcon::nation_id n);
// A rebel faction within the nation is of the type.
[[nodiscard]] bool nation_has_faction_of_type(sys::state const& ws, dcon::nation_id n, dcon::rebel_type_id type);
// The text of a unit name id: empty for 0, else up to the first NUL or the end of the store.
[[nodiscard]] std::string_view unit_name_text(sys::state const& ws, dcon::unit_name_id name) noexcept;

} // namespace trigger
