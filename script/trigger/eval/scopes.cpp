// The scope codes in every form. A slot-changing scope continues with the configuration that
// fits its new primary: a primary derived lane by lane stays four lanes (gathered), a single target
// (from, crisis state, a fixed province or tag, the independence nation) is one slot for all lanes,
// and `this` takes the shape of the `this` slot. Iterating scopes run the scalar procedure once per
// lane (once in the scalar and broadcast forms); those over a nation's provinces and a province's core
// holders run it once for lanes that cannot differ.
#include "script/trigger/eval/leaf.hpp"

namespace trigger {

namespace {

// Continue with the members for a new primary slot.
template<typename L, typename NewP>
typename L::result continue_with(uint16_t const* node, sys::state const& ws, NewP np, typename L::this_slot t, one f) {
	// with_primary swaps the primary slot type inside L, so the members are instantiated for the
	// shape of np (one value or four gathered lanes). `this` and `from` pass through unchanged,
	// which lets a scope nested at any depth still refer to them.
	return combine_members<with_primary<L, NewP>>(node, ws, np, t, f);
}

// Two chained reads, pop to province and province to owning nation, each keeping the lane shape of
// its input. All pop scopes that need a nation start here.
template<typename S>
auto owner_of_pop(sys::state const& ws, S pops) {
	return read(read(pops, ws.container.pop_location.province), ws.container.province_ownership.nation);
}
// Goes from culture to culture group, from the group to the identity recorded as its cultural
// union, and from that identity to the nation holding it. The result is a nation, not a tag, so it
// can serve directly as the new primary.
template<typename S>
auto union_holder_of_culture(sys::state const& ws, S cultures) {
	auto const group = read(cultures, ws.container.culture_group_membership.group);
	return read(read(group, ws.container.cultural_union_of.identity), ws.container.identity_holder.nation);
}

// The nation behind `this` as the members read it (-1 for none; 0 where they do not read it).
int32_t this_nation_key(sys::state const& ws, this_read reads, int32_t t) noexcept {
	auto const& c = ws.container;
	// One constant for all inputs makes any two `this` values compare equal, so lanes with the
	// same primary share an answer whatever their `this` is.
	if(reads == this_read::nothing)
		return 0;
	// The unsigned cast turns a negative index into a very large one, so a single comparison
	// rejects both negative and too large values. They all become -1 and therefore compare equal
	// to each other.
	if(reads == this_read::nation)
		return uint32_t(t) < c.nation_size() ? t : -1;
	// Whatever remains is treated as a province index, so the caller has to rule out
	// this_read::other before asking for a key. Provinces 12 and 40 with the same owner 5 both
	// give 5.
	return uint32_t(t) < c.province_size() ? c.province_ownership.nation[dcon::province_id::from_index(t)].index() : -1;
}

// An iterating scope lane by lane, where a lane with the primary and `this` of an earlier lane, or
// with its primary and a `this` that the members see as the same nation, takes that lane's answer
// (the provinces of one owner polled four at a time for a condition on the owner's provinces).
template<typename L, typename F>
typename L::result per_lane_by_this_nation(uint16_t const* scope, sys::state const& ws, typename L::primary p,
	typename L::this_slot t, F&& f) {
	// With a single value in both slots there are no lanes to compare, and the sharing below would
	// have nothing to save.
	if constexpr(!is_four<typename L::primary> && !is_four<typename L::this_slot>) {
		return per_lane<L>(p, t, f);
	} else {
		// The lanes are copied into plain arrays because the comparisons below work on pairs of
		// lanes, not on whole vectors.
		int32_t pk[4];
		int32_t tk[4];
		for(int32_t k = 0; k < 4; ++k) {
			pk[k] = lane(p, k);
			tk[k] = lane(t, k);
		}
		// Sharing needs two lanes with equal primaries. When all six pairs differ, the
		// classification of the members would be wasted work, so each lane is simply run.
		if(pk[0] != pk[1] && pk[0] != pk[2] && pk[0] != pk[3] && pk[1] != pk[2] && pk[1] != pk[3] && pk[2] != pk[3])
			return per_lane<L>(p, t, f);
		// Classifying the members is put off until two lanes share a primary but differ in `this`,
		// and is then done at most once per call, since the answer depends on the members and not
		// on the lane.
		bool classified = false;
		this_read reads = this_read::other;
		bool r[4];
		// Lanes are filled in ascending order, so r[from] is already known whenever lane k copies
		// it. Take primaries 7, 7, 7, 9 and `this` provinces 12, 40, 12, 12, where 12 and 40 have
		// different owners: lanes 0, 1 and 3 run, and lane 2 copies lane 0.
		for(int32_t k = 0; k < 4; ++k) {
			// -1 stands for no earlier lane to copy from; the inner loop stops as soon as it is
			// replaced.
			int32_t from = -1;
			for(int32_t j = 0; j < k && from < 0; ++j) {
				if(pk[j] != pk[k])
					continue;
				// Equal primary and equal `this` are the same question, as `from` is one value for
				// all lanes. This match needs no knowledge of what the members read, so it is
				// tried before the classification.
				if(tk[j] == tk[k]) {
					from = j;
					continue;
				}
				if(!classified) {
					reads = members_this_read(scope);
					classified = true;
				}
				// For this_read::other no nation key can stand in for `this`, so lanes with
				// different `this` values have to be run separately. For the other kinds, equal
				// keys mean that the members cannot tell the two lanes apart.
				if(reads != this_read::other && this_nation_key(ws, reads, tk[j]) == this_nation_key(ws, reads, tk[k]))
					from = j;
			}
			// f runs just for a lane without a match. The lane copied from may itself hold a
			// copied answer, which is equally good.
			r[k] = from >= 0 ? r[from] : bool(f(pk[k], tk[k]));
		}
		return ve::vbitfield_type(r[0], r[1], r[2], r[3]);
	}
}

} // namespace

// For iterating codes whose lanes often repeat a primary. It fits a procedure that uses tk for
// nothing but evaluating the members: if the procedure itself depended on `this`, lanes with
// different `this` values of the same nation would share a wrong answer. The same node.scope() has
// to reach both the classification and the procedure.
#define TRIGGER_ITERATING_BY_THIS_NATION(code, procedure)                                                               \
	TRIGGER_LEAF(code) {                                                                                                \
		return per_lane_by_this_nation<L>(node.scope(), ws, p, t,                                                       \
			[&](int32_t pk, int32_t tk) { return procedure(node.scope(), ws, pk, tk, f.index); });                      \
	}

// The plain iterating form. The procedure receives scalar indices for primary and `this`, and the
// one `from` index shared by all lanes, so the same procedure serves every slot shape.
#define TRIGGER_ITERATING(code, procedure)                                                                              \
	TRIGGER_LEAF(code) {                                                                                                \
		return per_lane<L>(p, t, [&](int32_t pk, int32_t tk) { return procedure(node.scope(), ws, pk, tk, f.index); }); \
	}

// A plain grouping: no slot changes, so L is passed on as it is and the members see the same
// primary.
TRIGGER_LEAF(generic_scope) {
	return combine_members<L>(node.scope(), ws, p, t, f);
}
TRIGGER_ITERATING(x_neighbor_province_scope, evaluate_over_neighbor_provinces)
TRIGGER_ITERATING(x_neighbor_country_scope_nation, evaluate_over_neighbor_countries)
TRIGGER_LEAF(x_neighbor_country_scope_pop) {
	// The procedure iterates from a nation, so the pops are first turned into their owners. The
	// slot type has to be rebound to match, and pk below is then a nation index, not a pop index.
	auto const owners = owner_of_pop(ws, p);
	return per_lane<with_primary<L, decltype(owners)>>(owners, t, [&](int32_t pk, int32_t tk) {
		return evaluate_over_neighbor_countries(node.scope(), ws, pk, tk, f.index);
	});
}
TRIGGER_ITERATING(x_war_countries_scope_nation, evaluate_over_war_enemies)
TRIGGER_LEAF(x_war_countries_scope_pop) {
	// As in the neighbor scope for pops, the owners are computed for all lanes before the per-lane
	// runs, and pk is a nation index.
	auto const owners = owner_of_pop(ws, p);
	return per_lane<with_primary<L, decltype(owners)>>(owners, t, [&](int32_t pk, int32_t tk) {
		return evaluate_over_war_enemies(node.scope(), ws, pk, tk, f.index);
	});
}
TRIGGER_ITERATING(x_greater_power_scope, evaluate_over_great_powers)
TRIGGER_ITERATING(x_owned_province_scope_state, evaluate_over_state_owned_provinces)
TRIGGER_ITERATING_BY_THIS_NATION(x_owned_province_scope_nation, evaluate_over_nation_owned_provinces)
TRIGGER_ITERATING_BY_THIS_NATION(x_core_scope_province, evaluate_over_core_holders)
TRIGGER_ITERATING(x_core_scope_nation, evaluate_over_core_provinces)
TRIGGER_ITERATING(x_state_scope, evaluate_over_states)
TRIGGER_ITERATING(x_substate_scope, evaluate_over_substates)
TRIGGER_ITERATING(x_sphere_member_scope, evaluate_over_sphere_members)
TRIGGER_ITERATING(x_pop_scope_province, evaluate_over_province_pops)
TRIGGER_ITERATING(x_pop_scope_state, evaluate_over_state_pops)
TRIGGER_ITERATING(x_pop_scope_nation, evaluate_over_nation_pops)
TRIGGER_ITERATING(x_provinces_in_variable_region, evaluate_over_state_definition_provinces)
TRIGGER_LEAF(owner_scope_state) {
	return continue_with<L>(node.scope(), ws, read(p, ws.container.state_ownership.nation), t, f);
}
TRIGGER_LEAF(owner_scope_province) {
	return continue_with<L>(node.scope(), ws, read(p, ws.container.province_ownership.nation), t, f);
}
// Follows province_control, not province_ownership, so the result can differ from
// owner_scope_province for the same province.
TRIGGER_LEAF(controller_scope) {
	return continue_with<L>(node.scope(), ws, read(p, ws.container.province_control.nation), t, f);
}
TRIGGER_LEAF(location_scope) {
	return continue_with<L>(node.scope(), ws, read(p, ws.container.pop_location.province), t, f);
}
// Makes the same step as owner_scope_state; the two codes give the same result for the same
// members.
TRIGGER_LEAF(country_scope_state) {
	return continue_with<L>(node.scope(), ws, read(p, ws.container.state_ownership.nation), t, f);
}
TRIGGER_LEAF(country_scope_pop) {
	return continue_with<L>(node.scope(), ws, owner_of_pop(ws, p), t, f);
}
TRIGGER_LEAF(capital_scope) {
	return continue_with<L>(node.scope(), ws, read(p, ws.container.nation.capital), t, f);
}
// t is passed twice: it becomes the primary and also stays `this`. The old primary is dropped, so
// the members cannot reach it.
#define TRIGGER_THIS_SCOPE(code)                                                                                        \
	TRIGGER_LEAF(code) {                                                                                                \
		return continue_with<L>(node.scope(), ws, t, t, f);                                                             \
	}
// f becomes the primary and also stays `from`. As it is a single value, members that do not read
// `this` have the same answer in all lanes.
#define TRIGGER_FROM_SCOPE(code)                                                                                        \
	TRIGGER_LEAF(code) {                                                                                                \
		return continue_with<L>(node.scope(), ws, f, t, f);                                                             \
	}
TRIGGER_THIS_SCOPE(this_scope_pop)
TRIGGER_THIS_SCOPE(this_scope_nation)
TRIGGER_THIS_SCOPE(this_scope_state)
TRIGGER_THIS_SCOPE(this_scope_province)
TRIGGER_FROM_SCOPE(from_scope_pop)
TRIGGER_FROM_SCOPE(from_scope_nation)
TRIGGER_FROM_SCOPE(from_scope_state)
TRIGGER_FROM_SCOPE(from_scope_province)
TRIGGER_LEAF(sea_zone_scope) {
	// One sea zone is taken per province, the first adjacent one; further adjacent sea zones are
	// not tried. The lambda works on one id, and apply fits it to the slot shape.
	auto const sea = apply<dcon::province_id>(p, [&](dcon::province_id x) { return first_adjacent_sea_zone(ws, x); });
	return continue_with<L>(node.scope(), ws, sea, t, f);
}
TRIGGER_LEAF(cultural_union_scope) {
	// The culture comes from the nation's primary culture here; cultural_union_scope_pop starts
	// from the pop's own culture instead.
	return continue_with<L>(node.scope(), ws, union_holder_of_culture(ws, read(p, ws.container.nation.primary_culture)), t, f);
}
TRIGGER_LEAF(overlord_scope) {
	// Nations beyond the nation count have no overlord (their rows are not read).
	auto const ruler = apply<dcon::nation_id>(p, [&](dcon::nation_id n) {
		// A dcon id stores its row index plus one, hence > and not >=. With 10 nations, value 10
		// is the last row (index 9) and still read, while value 11 yields the empty id.
		return n.value > ws.container.nation_size() ? dcon::nation_id{} : ws.container.overlord.ruler[n];
	});
	return continue_with<L>(node.scope(), ws, ruler, t, f);
}
TRIGGER_LEAF(sphere_owner_scope) {
	return continue_with<L>(node.scope(), ws, read(p, ws.container.nation.in_sphere_of), t, f);
}
TRIGGER_LEAF(independence_scope) {
	// The target is taken from the rebel faction in the `from` slot and the primary is not
	// consulted. It is an identity, so a second read finds the nation that holds it.
	auto const target = read(f, ws.container.rebel_faction.defection_target);
	return continue_with<L>(node.scope(), ws, read(target, ws.container.identity_holder.nation), t, f);
}
TRIGGER_LEAF(flashpoint_tag_scope) {
	// The tag is read from each lane's own state, so lanes can end up with different nations,
	// unlike tag_scope, where the tag is fixed in the trigger.
	auto const tag = read(p, ws.container.state_instance.flashpoint_tag);
	return continue_with<L>(node.scope(), ws, read(tag, ws.container.identity_holder.nation), t, f);
}
TRIGGER_LEAF(crisis_state_scope) {
	// The crisis state is a single value in the game state, so neither the primary nor `this`
	// plays a part in choosing the new primary.
	return continue_with<L>(node.scope(), ws, lane_value(ws.crisis_state.state), t, f);
}
TRIGGER_LEAF(state_scope_pop) {
	// A pop has no direct link to a state here; its province is looked up first, and that province
	// names the state.
	auto const location = read(p, ws.container.pop_location.province);
	return continue_with<L>(node.scope(), ws, read(location, ws.container.province.state_membership), t, f);
}
TRIGGER_LEAF(state_scope_province) {
	return continue_with<L>(node.scope(), ws, read(p, ws.container.province.state_membership), t, f);
}
TRIGGER_LEAF(tag_scope) {
	// The parameter is an identity, and its holder is looked up at evaluation. The scope thus
	// follows the tag to whichever nation holds it at that moment.
	return continue_with<L>(node.scope(), ws, lane_value(ws.container.identity_holder.nation[node.parameter()]), t, f);
}
TRIGGER_LEAF(integer_scope) {
	// The parameter is itself the new primary, with no lookup in between as there is for
	// tag_scope.
	return continue_with<L>(node.scope(), ws, lane_value(node.parameter()), t, f);
}
// The primary is already a nation, so the members run on unchanged slots, exactly as in
// generic_scope.
TRIGGER_LEAF(country_scope_nation) {
	return combine_members<L>(node.scope(), ws, p, t, f);
}
TRIGGER_LEAF(country_scope_province) {
	return continue_with<L>(node.scope(), ws, read(p, ws.container.province_ownership.nation), t, f);
}
TRIGGER_LEAF(cultural_union_scope_pop) {
	return continue_with<L>(node.scope(), ws, union_holder_of_culture(ws, read(p, ws.container.pop.culture)), t, f);
}
TRIGGER_LEAF(capital_scope_province) {
	// The capital meant is that of the province's owner, so the new primary is again a province,
	// usually a different one.
	auto const owner = read(p, ws.container.province_ownership.nation);
	return continue_with<L>(node.scope(), ws, read(owner, ws.container.nation.capital), t, f);
}
TRIGGER_LEAF(capital_scope_pop) {
	// Three reads in a row: pop to province, province to owner, owner to capital province.
	return continue_with<L>(node.scope(), ws, read(owner_of_pop(ws, p), ws.container.nation.capital), t, f);
}
TRIGGER_ITERATING(x_country_scope, evaluate_over_all_countries)
TRIGGER_ITERATING(x_neighbor_province_scope_state, evaluate_over_state_neighbor_provinces)
TRIGGER_ITERATING(x_provinces_in_variable_region_proper, evaluate_over_region_provinces)

TRIGGER_INSTANTIATE(generic_scope)
TRIGGER_INSTANTIATE(x_neighbor_province_scope)
TRIGGER_INSTANTIATE(x_neighbor_country_scope_nation)
TRIGGER_INSTANTIATE(x_neighbor_country_scope_pop)
TRIGGER_INSTANTIATE(x_war_countries_scope_nation)
TRIGGER_INSTANTIATE(x_war_countries_scope_pop)
TRIGGER_INSTANTIATE(x_greater_power_scope)
TRIGGER_INSTANTIATE(x_owned_province_scope_state)
TRIGGER_INSTANTIATE(x_owned_province_scope_nation)
TRIGGER_INSTANTIATE(x_core_scope_province)
TRIGGER_INSTANTIATE(x_core_scope_nation)
TRIGGER_INSTANTIATE(x_state_scope)
TRIGGER_INSTANTIATE(x_substate_scope)
TRIGGER_INSTANTIATE(x_sphere_member_scope)
TRIGGER_INSTANTIATE(x_pop_scope_province)
TRIGGER_INSTANTIATE(x_pop_scope_state)
TRIGGER_INSTANTIATE(x_pop_scope_nation)
TRIGGER_INSTANTIATE(x_provinces_in_variable_region)
TRIGGER_INSTANTIATE(owner_scope_state)
TRIGGER_INSTANTIATE(owner_scope_province)
TRIGGER_INSTANTIATE(controller_scope)
TRIGGER_INSTANTIATE(location_scope)
TRIGGER_INSTANTIATE(country_scope_state)
TRIGGER_INSTANTIATE(country_scope_pop)
TRIGGER_INSTANTIATE(capital_scope)
TRIGGER_INSTANTIATE(this_scope_pop)
TRIGGER_INSTANTIATE(this_scope_nation)
TRIGGER_INSTANTIATE(this_scope_state)
TRIGGER_INSTANTIATE(this_scope_province)
TRIGGER_INSTANTIATE(from_scope_pop)
TRIGGER_INSTANTIATE(from_scope_nation)
TRIGGER_INSTANTIATE(from_scope_state)
TRIGGER_INSTANTIATE(from_scope_province)
TRIGGER_INSTANTIATE(sea_zone_scope)
TRIGGER_INSTANTIATE(cultural_union_scope)
TRIGGER_INSTANTIATE(overlord_scope)
TRIGGER_INSTANTIATE(sphere_owner_scope)
TRIGGER_INSTANTIATE(independence_scope)
TRIGGER_INSTANTIATE(flashpoint_tag_scope)
TRIGGER_INSTANTIATE(crisis_state_scope)
TRIGGER_INSTANTIATE(state_scope_pop)
TRIGGER_INSTANTIATE(state_scope_province)
TRIGGER_INSTANTIATE(tag_scope)
TRIGGER_INSTANTIATE(integer_scope)
TRIGGER_INSTANTIATE(country_scope_nation)
TRIGGER_INSTANTIATE(country_scope_province)
TRIGGER_INSTANTIATE(cultural_union_scope_pop)
TRIGGER_INSTANTIATE(capital_scope_province)
TRIGGER_INSTANTIATE(capital_scope_pop)
TRIGGER_INSTANTIATE(x_country_scope)
TRIGGER_INSTANTIATE(x_neighbor_province_scope_state)
TRIGGER_INSTANTIATE(x_provinces_in_variable_region_proper)

} // namespace trigger
