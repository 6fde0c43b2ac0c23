// Links that the condition codes 563 to 738 follow from a slot to a nation or an identity, and a
// lane-wise test of two slots, in the shapes of trigger_eval_lanes.hpp.
#pragma once
#include "script/trigger_eval_lanes.hpp"

namespace trigger::range563 {

template<typename S>
auto province_owner(sys::state const& ws, S provinces) {
	return read(provinces, ws.container.province_ownership.nation);
}
template<typename S>
auto state_owner(sys::state const& ws, S states) {
	return read(states, ws.container.state_ownership.nation);
}
template<typename S>
auto pop_province(sys::state const& ws, S pops) {
	return read(pops, ws.container.pop_location.province);
}
template<typename S>
auto pop_nation(sys::state const& ws, S pops) {
	return province_owner(ws, pop_province(ws, pops));
}
// The national identity a nation holds (empty when none).
template<typename S>
auto identity_of(sys::state const& ws, S nations) {
	return read(nations, ws.container.nation.rev_identity_holder_nation);
}
// The nation holding the identity of a payload word (empty when nobody holds it).
inline one holder(sys::state const& ws, uint16_t identity) {
	return lane_value(ws.container.identity_holder.nation[dcon::national_identity_id(identity)]);
}

inline float as_float(int32_t v) { return float(v); }
inline ve::fp_vector as_float(ve::int_vector v) { return ve::to_float(v); }

// f(row of a, row of b) -> bool, lane by lane; a single bool when both slots are single.
template<typename A, typename B, typename F>
auto per_lane_pair(A a, B b, F&& f) {
	if constexpr(!is_four<A> && !is_four<B>) {
		return bool(f(a.index, b.index));
	} else {
		return ve::vbitfield_type(bool(f(lane(a, 0), lane(b, 0))), bool(f(lane(a, 1), lane(b, 1))),
			bool(f(lane(a, 2), lane(b, 2))), bool(f(lane(a, 3), lane(b, 3))));
	}
}

} // namespace trigger::range563

namespace trigger {
// Per-object tests of the codes 647 to 738, shared by all forms (the four-lane forms call them per lane).
// The identity has a core on a province owned by the nation (false for an empty identity or nation).
[[nodiscard]] bool has_core_in(sys::state const& ws, dcon::national_identity_id a, dcon::nation_id m);
// The nation's identity has a core on a province owned by the holder of the identity.
[[nodiscard]] bool has_core_in_identity(sys::state const& ws, dcon::nation_id n, dcon::national_identity_id i);
// Every province of the state's definition, whichever state it belongs to, is a core of the identity.
[[nodiscard]] bool state_is_all_core_of(sys::state const& ws, dcon::state_instance_id s, dcon::national_identity_id i);
[[nodiscard]] bool state_is_all_core_of_nation(sys::state const& ws, dcon::state_instance_id s,
	dcon::national_identity_id i);
// An army controlled by the nation (none for the empty nation: armies without a controller) stands in
// a province of the state.
[[nodiscard]] bool state_has_units_of_nation(sys::state const& ws, dcon::state_instance_id s, dcon::nation_id n);
// The same, false at once for the empty nation.
[[nodiscard]] bool has_units_in_state(sys::state const& ws, dcon::state_instance_id s, dcon::nation_id n);
// A province owned by the nation holds a factory.
[[nodiscard]] bool has_factories(sys::state const& ws, dcon::nation_id n);
// An army in the province has a general.
[[nodiscard]] bool has_assigned_leader(sys::state const& ws, dcon::province_id p);
} // namespace trigger
