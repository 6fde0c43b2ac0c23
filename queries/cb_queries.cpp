// Casus belli questions: whether a cb type's conditions hold and whether a usable cb exists.
#include "queries/cb_queries.hpp"

#include "core/definitions/cb_flags.hpp"

namespace military {

namespace {

// Some goal of the war added by the actor with this cb type against this target passes f; a null
// war has no goals.
template<typename F>
bool any_identical_goal(sys::state const& ws, dcon::war_id w, dcon::nation_id actor, dcon::nation_id target,
	dcon::cb_type_id cb, F&& f) {
	if(!w)
		return false;
	auto const& con = ws.container;
	for(auto g : con.wargoals_attached_of_war(w)) {
		// The three plain comparisons run before f, so f sees only goals of this adder, cb type
		// and target.
		if(con.wargoal.added_by[g] == actor && con.wargoal.type[g] == cb && con.wargoal.target_nation[g] == target &&
			f(dcon::wargoal_id(g.value)))
			return true;
	}
	return false;
}

// Some state owned by `owner` satisfies the condition for (state, actor, third).
bool some_state_satisfies(sys::state const& ws, condition_test holds, dcon::nation_id owner, dcon::trigger_key key,
	int32_t actor, int32_t third) {
	for(auto s : ws.container.state_ownership_of_nation(owner))
		if(holds(ws, key, s.index(), actor, third))
			return true;
	return false;
}

} // namespace

bool cb_conditions_satisfied(sys::state const& ws, condition_test holds, dcon::nation_id actor, dcon::nation_id target,
	dcon::cb_type_id cb) {
	// The null war makes any_identical_goal answer false throughout, so no state or nation counts
	// as claimed and the conditions alone decide.
	return cb_conditions_satisfied_for_war(ws, holds, actor, target, cb, dcon::war_id{});
}

// Four gates in turn: can_use, states, substates, countries. A cb type that lacks one of these
// conditions skips its gate, so one with none of them is satisfied. The slot order differs between
// the gates, so the index arguments must not be swapped.
bool cb_conditions_satisfied_for_war(sys::state const& ws, condition_test holds, dcon::nation_id actor,
	dcon::nation_id target, dcon::cb_type_id cb, dcon::war_id w) {
	auto const& con = ws.container;
	int32_t const a = actor.index();
	int32_t const t = target.index();
	bool const all_states = (con.cb_type.type_bits[cb] & cb_flag::all_allowed_states) != 0;
	auto const can_use = con.cb_type.can_use[cb];
	auto const allowed_countries = con.cb_type.allowed_countries[cb];
	auto const allowed_states = con.cb_type.allowed_states[cb];
	auto const allowed_substates = con.cb_type.allowed_substate_regions[cb];
	auto const any_goal = [](dcon::wargoal_id) { return true; };

	if(can_use && !holds(ws, can_use, t, a, t))
		return false;
	// With allowed_countries set, a state has to be judged together with a third nation, so the
	// loop over nations at the end tests allowed_states instead.
	if(!allowed_countries && allowed_states) {
		// A goal over every allowed state claims them all at once.
		if(all_states && any_identical_goal(ws, w, actor, target, cb, any_goal))
			return false;
		bool found = false;
		for(auto s : con.state_ownership_of_nation(target)) {
			auto const d = con.state_instance.definition[s];
			// A claim covers just the state it names: with X and Y allowed and a goal on X, Y
			// still passes; with goals on both, nothing is left and the cb fails.
			if(holds(ws, allowed_states, s.index(), a, a) &&
				!any_identical_goal(ws, w, actor, target, cb, [&](dcon::wargoal_id g) { return con.wargoal.associated_state[g] == d; })) {
				found = true;
				break;
			}
		}
		if(!found)
			return false;
	}
	// The war's goals are not consulted here: one fitting state of one substate under the target
	// is enough.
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
	for(auto n : con.nation_range()) {
		if(n == actor || !holds(ws, allowed_countries, t, a, n.index()))
			continue;
		auto const identity = dcon::national_identity_id(con.identity_holder_of_nation(n).value);
		// A third nation is claimed by a goal naming it, as secondary nation or by its identity.
		auto const names_n = [&](dcon::wargoal_id g) {
			// Without the null test, a nation that has no identity would also match a goal whose
			// associated_tag is null.
			return (identity && con.wargoal.associated_tag[g] == identity) || con.wargoal.secondary_nation[g] == n;
		};
		bool const claimed = any_identical_goal(ws, w, actor, target, cb, names_n);
		// A goal naming n uses it up when no states are involved or when the cb takes all of them;
		// otherwise the claim is settled state by state below.
		if(claimed && (!allowed_states || all_states))
			continue;
		if(!allowed_states)
			return true;
		for(auto s : con.state_ownership_of_nation(target)) {
			auto const d = con.state_instance.definition[s];
			if(!holds(ws, allowed_states, s.index(), a, n.index()))
				continue;
			bool const named = any_identical_goal(ws, w, actor, target, cb,
				[&](dcon::wargoal_id g) { return con.wargoal.associated_state[g] == d && names_n(g); });
			// The claim is on the pair: a goal for state X and nation N leaves X open with another
			// nation, and Y open with N.
			if(!named)
				return true;
		}
	}
	return false;
}

bool has_usable_cb_against(sys::state const& ws, condition_test holds, dcon::nation_id n, dcon::nation_id target) {
	auto const& con = ws.container;
	for(auto const& held : con.nation.available_cbs.get(n)) {
		if(held.target == target.value &&
			cb_conditions_satisfied(ws, holds, n, target, dcon::cb_type_id(held.cb_type)))
			return true;
	}
	for(uint32_t i = 0; i < con.cb_type_size(); ++i) {
		auto const cb = dcon::cb_type_id::from_index(int32_t(i));
		// The flag is tested first, so conditions are evaluated here just for types that need no
		// held cb.
		if((con.cb_type.type_bits[cb] & cb_flag::always) != 0 && cb_conditions_satisfied(ws, holds, n, target, cb))
			return true;
	}
	return false;
}

} // namespace military
