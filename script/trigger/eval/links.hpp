// Links that condition codes follow from a slot, in the shapes of trigger/eval/lanes.hpp: the nation
// a province, state or pop slot stands for, identities and their holders, culture groups and unions,
// guarded keyed reads, and the lane-by-lane walk of a per-object test over two slots.
#pragma once
#include "script/trigger/eval/lanes.hpp"

namespace trigger {

// f(row of a, row of b) lane by lane, for two slots of any shapes (a single slot is the same row in
// every lane); one value when both are single.
template<typename A, typename B, typename F>
inline auto pairwise(A a, B b, F&& f) {
	if constexpr(!is_four<A> && !is_four<B>) {
		return lane_value(f(lane(a, 0), lane(b, 0)));
	} else {
		return pack4(lane_value(f(lane(a, 0), lane(b, 0))), lane_value(f(lane(a, 1), lane(b, 1))),
			lane_value(f(lane(a, 2), lane(b, 2))), lane_value(f(lane(a, 3), lane(b, 3))));
	}
}

// ---- the nation a slot stands for ----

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
// The owner of the pop's province.
template<typename S>
inline auto pop_owner(sys::state const& ws, S s) {
	return province_owner(ws, pop_location(ws, s));
}
// The nation a slot of a fixed kind stands for, by the kind its type carries: itself, the owner of a
// state or province, the owner of a pop's province.
template<typename S>
inline auto nation_behind(sys::state const& ws, S s) {
	constexpr code_kind k = shape_of<S>::kind;
	static_assert(k == code_kind::nation || k == code_kind::state || k == code_kind::province || k == code_kind::pop,
		"the nation behind a slot needs the slot's kind");
	if constexpr(k == code_kind::nation)
		return s;
	else if constexpr(k == code_kind::state)
		return state_owner(ws, s);
	else if constexpr(k == code_kind::province)
		return province_owner(ws, s);
	else
		return pop_owner(ws, s);
}

// ---- identities, cultures and unions (null where none) ----

// The identity a nation holds.
template<typename S>
inline auto identity_of(sys::state const& ws, S n) {
	return read(n, ws.container.nation.rev_identity_holder_nation);
}
// The nation holding an identity (a payload identity as its slot).
template<typename S>
inline auto holder_of(sys::state const& ws, S i) {
	return read(i, ws.container.identity_holder.nation);
}
template<typename S>
inline auto primary_culture(sys::state const& ws, S n) {
	return read(n, ws.container.nation.primary_culture);
}
// A culture's group.
template<typename S>
inline auto group_of(sys::state const& ws, S c) {
	return read(c, ws.container.culture_group_membership.group);
}
// A group's union identity.
template<typename S>
inline auto union_of(sys::state const& ws, S g) {
	return read(g, ws.container.cultural_union_of.identity);
}
// The group whose union identity an identity is.
template<typename S>
inline auto union_group(sys::state const& ws, S i) {
	return read(i, ws.container.national_identity.rev_cultural_union_of_identity);
}

// Two slots name the same row and it is not the null row (a union test never matches null with
// null).
template<typename A, typename B>
inline auto same_real(A a, B b) {
	return land(same(a, b), lnot(is_empty(a)));
}

// ---- guarded keyed reads and numbers ----

// One key's row of an array property; a key that the array does not hold (never set, or beyond its
// keys) reads as zero (read itself guards the key).
template<typename S, typename T, typename Id, typename K, uint32_t C>
inline auto read_keyed(S s, dcon::array_property<T, Id, K, C> const& arr, K key) {
	return read(s, arr, key);
}
template<typename T, typename Id, typename K, uint32_t C>
inline T get_keyed(dcon::array_property<T, Id, K, C> const& arr, Id id, K key) {
	if(!holds_key(arr, key))
		return T{};
	return arr.get(id, key);
}

// An integer value as a float, lane by lane.
inline float as_float(int32_t v) { return float(v); }
inline ve::fp_vector as_float(ve::int_vector v) { return ve::to_float(v); }

// part / whole of two floats, 0 where whole is not above 0 (an empty total has no shares).
template<typename N, typename D>
inline auto share_of_total(N part, D whole) {
	using F = decltype(whole);
	return choose(whole > F(0.0f), part / whole, F(0.0f));
}

// num / den of two counts as floats, 0 where den is 0.
template<typename N, typename D>
inline auto count_ratio(N num, D den) {
	auto const n = as_float(num);
	auto const d = as_float(den);
	using F = decltype(d);
	return choose(d != F(0.0f), n / d, F(0.0f));
}

} // namespace trigger
