// Casus belli questions: whether a cb type's conditions hold and whether a usable cb exists.
#include "gamerules/queries/cb_queries.hpp"

#include "core/definitions/cb_flags.hpp"

namespace military {

namespace {

// Some state owned by `owner` satisfies the condition for (state, actor, third).
bool some_state_satisfies(sys::state const& ws, condition_test holds, dcon::nation_id owner, dcon::trigger_key key,
	int32_t actor, int32_t third) {
	for(auto s : ws.container.state_ownership_of_nation(owner))
		if(holds(ws, key, s.index(), actor, third))
			return true;
	return false;
}

} // namespace

// Each of the four conditions is optional and an unset one restricts nothing, so a cb type without
// conditions passes.
bool cb_conditions_satisfied(sys::state const& ws, condition_test holds, dcon::nation_id actor, dcon::nation_id target,
	dcon::cb_type_id cb) {
	auto const& con = ws.container;
	int32_t const a = actor.index();
	int32_t const t = target.index();
	auto const can_use = con.cb_type.can_use[cb];
	auto const allowed_countries = con.cb_type.allowed_countries[cb];
	auto const allowed_states = con.cb_type.allowed_states[cb];
	auto const allowed_substates = con.cb_type.allowed_substate_regions[cb];

	if(can_use && !holds(ws, can_use, t, a, t))
		return false;
	// When allowed_countries is set, the state condition waits for the loop below, where each
	// candidate country takes the third slot in place of the actor.
	if(!allowed_countries && allowed_states && !some_state_satisfies(ws, holds, target, allowed_states, a, a))
		return false;
	// One matching state in one substate is enough, but a target that rules no substates fails
	// here.
	if(allowed_substates) {
		bool found = false;
		for(auto subject : con.overlord_of_ruler(target)) {
			if(!con.nation.is_substate.get(subject))
				continue;
			if(some_state_satisfies(ws, holds, subject, allowed_substates, a, a)) {
				found = true;
				break;
			}
		}
		if(!found)
			return false;
	}
	if(!allowed_countries)
		return true;
	// A single nation has to pass both tests. If X meets allowed_countries but no state fits X,
	// the search goes on to the next nation.
	for(auto n : con.nation_range()) {
		if(n == actor || !holds(ws, allowed_countries, t, a, n.index()))
			continue;
		if(!allowed_states || some_state_satisfies(ws, holds, target, allowed_states, a, n.index()))
			return true;
	}
	return false;
}

// Cbs already held against this target are tried first, then the types flagged as always
// available. Holding a cb is not enough by itself, as its conditions must also pass now.
bool has_usable_cb_against(sys::state const& ws, condition_test holds, dcon::nation_id n, dcon::nation_id target) {
	auto const& con = ws.container;
	for(auto const& held : con.nation.available_cbs.get(n)) {
		if(held.target == target.value &&
			cb_conditions_satisfied(ws, holds, n, target, dcon::cb_type_id(held.cb_type)))
			return true;
	}
	for(uint32_t i = 0; i < con.cb_type_size(); ++i) {
		auto const cb = dcon::cb_type_id::from_index(int32_t(i));
		if((con.cb_type.type_bits[cb] & cb_flag::always) != 0 && cb_conditions_satisfied(ws, holds, n, target, cb))
			return true;
	}
	return false;
}

} // namespace military
