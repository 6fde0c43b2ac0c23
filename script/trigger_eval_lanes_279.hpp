// Lane helpers and per-object tests of the condition codes 279 to 562: pairwise per-lane work over
// two slots, the nation standing for a slot of each kind, guarded array reads, and the tests that a
// code's scalar and four-lane entries share.
#pragma once
#include "script/trigger_eval_lanes.hpp"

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

// Owner of a province, state or pop slot.
template<typename S>
inline auto province_owner(sys::state const& ws, S s) {
	return read(s, ws.container.province_ownership.nation);
}
template<typename S>
inline auto state_owner(sys::state const& ws, S s) {
	return read(s, ws.container.state_ownership.nation);
}
template<typename S>
inline auto pop_owner(sys::state const& ws, S s) {
	return province_owner(ws, read(s, ws.container.pop_location.province));
}

// One key's row of an array property; a key that the array does not hold (never set, or beyond its
// keys) reads as zero.
template<typename S, typename T, typename Id, typename K, uint32_t C>
inline auto read_keyed(S s, dcon::array_property<T, Id, K, C> const& arr, K key) {
	using R = decltype(read(s, arr, key));
	if(key.value == 0 || key.value > arr.key_count())
		return R(lane_value(T{}));
	return read(s, arr, key);
}
template<typename T, typename Id, typename K, uint32_t C>
inline T get_keyed(dcon::array_property<T, Id, K, C> const& arr, Id id, K key) {
	if(key.value == 0 || key.value > arr.key_count())
		return T{};
	return arr.get(id, key);
}

// An integer value as a float, lane by lane.
inline float as_float(int32_t v) { return float(v); }
inline ve::fp_vector as_float(ve::int_vector v) { return ve::to_float(v); }

// ---- per-object tests shared by the scalar and four-lane entries ----

// The nations have a diplomatic relation whose alliance bit is set (never with itself or none).
[[nodiscard]] bool is_allied_to(sys::state const& ws, dcon::nation_id a, dcon::nation_id b);
// The nation holding the identity is allied to n.
[[nodiscard]] bool is_allied_to_identity(sys::state const& ws, dcon::national_identity_id i, dcon::nation_id n);
// The overlord of a nation; none for a nation beyond the overlord rows.
[[nodiscard]] dcon::nation_id ruler_of(sys::state const& ws, dcon::nation_id n);
// Population of the nation's primary and accepted cultures in the object's demographics (each
// culture counted once; 0 without a primary culture).
[[nodiscard]] float nation_accepted_culture_population(sys::state const& ws, dcon::nation_id n);
[[nodiscard]] float state_accepted_culture_population(sys::state const& ws, dcon::state_instance_id s);
[[nodiscard]] float province_accepted_culture_population(sys::state const& ws, dcon::province_id p);
// Some nation holds a positive foreign investment in the nation.
[[nodiscard]] bool nation_has_foreign_investment(sys::state const& ws, dcon::nation_id n);
// The largest support of the nation's movements for a social (political) issue, 0 without one.
[[nodiscard]] float strongest_social_movement_support(sys::state const& ws, dcon::nation_id n);
[[nodiscard]] float strongest_political_movement_support(sys::state const& ws, dcon::nation_id n);
// A nation in the great power's sphere has the culture group of `other`'s primary culture.
[[nodiscard]] bool has_cultural_sphere(sys::state const& ws, dcon::nation_id great_power, dcon::nation_id other);
// A province of the definition owned by the nation produces the commodity.
[[nodiscard]] bool state_has_trade_goods(sys::state const& ws, dcon::state_definition_id d, dcon::nation_id n,
	dcon::commodity_id c);
// The relation value of two nations, 0 without a relation row.
[[nodiscard]] float relation_with(sys::state const& ws, dcon::nation_id a, dcon::nation_id b);
[[nodiscard]] float relation_with_identity(sys::state const& ws, dcon::nation_id a, dcon::nation_id b);

} // namespace trigger
