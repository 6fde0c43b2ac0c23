// Condition leaves on who owns, controls and holds cores on provinces, states and regions.
#include "script/trigger/eval/leaf_support.hpp"

namespace trigger {

using namespace leaf_support;

TRIGGER_LEAF(owns_nation) {
	// The province comes from the payload and the nation from p, the reverse of the owned_by
	// leaves, where the province is the scope.
	return compare_to_true(node.code(), same(read(node.slot<1>(), ws.container.province_ownership.nation), p));
}
TRIGGER_LEAF(controls_nation) {
	// Control is a relation separate from ownership, so an occupied province can pass here for one
	// nation and in owns_nation for another.
	return compare_to_true(node.code(), same(read(node.slot<1>(), ws.container.province_control.nation), p));
}
TRIGGER_LEAF(is_core_nation) {
	// Cores belong to identities, not to nations, so the nation is converted by identity_of before
	// the lookup. The same conversion returns in the province and state forms below.
	return compare_to_true(node.code(), core_of_identity_lanes(ws, node.slot<1>(), identity_of(ws, p)));
}
TRIGGER_THIS_NATION_FAMILY(is_core_province_this,
	return compare_to_true(node.code(), core_of_identity_lanes(ws, p, identity_of(ws, this_nation)));)
TRIGGER_LEAF(is_core_province_from_nation) {
	return compare_to_true(node.code(), core_of_identity_lanes(ws, p, identity_of(ws, f)));
}
TRIGGER_LEAF(is_core_reb_rebel) {
	// In this form f is a rebel faction. Its defection target is already an identity, so it goes
	// into the core lookup directly, without identity_of.
	return compare_to_true(node.code(),
		core_of_identity_lanes(ws, p, read(f, ws.container.rebel_faction.defection_target)));
}
TRIGGER_LEAF(is_core_tag_province) {
	auto const tag = node.get<1>();
	return compare_to_true(node.code(), apply<dcon::province_id>(p, [&](dcon::province_id x) {
		// find_core returns the id of a core record, and its conversion to bool tells whether such
		// a record exists for this pair of province and tag.
		return bool(ws.container.find_core(x, tag));
	}));
}
TRIGGER_LEAF(owned_by_tag_province) {
	// Both sides are nations: the province's owner and the nation now holding the tag in the
	// payload.
	return compare_to_true(node.code(), same(province_owner(ws, p), holder_of(ws, node.slot<1>())));
}
TRIGGER_LEAF(owned_by_province_from_nation) {
	return compare_to_true(node.code(), same(province_owner(ws, p), f));
}
TRIGGER_THIS_NATION_FAMILY(owned_by_province_this,
	return compare_to_true(node.code(), same(province_owner(ws, p), this_nation));)
TRIGGER_LEAF(controlled_by_tag_province) {
	return compare_to_true(node.code(),
		same(read(p, ws.container.province_control.nation), holder_of(ws, node.slot<1>())));
}
TRIGGER_LEAF(controlled_by_from_nation) {
	return compare_to_true(node.code(), same(read(p, ws.container.province_control.nation), f));
}
TRIGGER_THIS_NATION_FAMILY(controlled_by_this,
	return compare_to_true(node.code(), same(read(p, ws.container.province_control.nation), this_nation));)
TRIGGER_LEAF(controlled_by_owner_province) {
	// The condition compares two relations of the same province, control and ownership, and so
	// needs no payload. It fails when the controlling nation is another than the owner.
	return compare_to_true(node.code(), same(read(p, ws.container.province_control.nation), province_owner(ws, p)));
}
TRIGGER_LEAF(controlled_by_reb_rebel) {
	// Rebel control has its own relation, so the test reads province_rebel_control and matches the
	// very faction in f, not just the presence of rebels.
	return compare_to_true(node.code(), same(read(p, ws.container.province_rebel_control.rebel_faction), f));
}
TRIGGER_LEAF(province_control_days_province) {
	auto const days = apply<dcon::province_id>(p, [&](dcon::province_id x) {
		// The age is worked out from the date of the last change, so nothing has to be counted up
		// daily. A change on day 100 gives 30 on day 130, and another change of control starts
		// again from 0.
		return ws.current_date - ws.container.province.last_control_change[x];
	});
	return compare_values_int_ushort(node.code(), days, node.get<1>());
}
TRIGGER_LEAF(owned_by_tag_state) {
	return compare_to_true(node.code(), same(state_owner(ws, p), holder_of(ws, node.slot<1>())));
}
TRIGGER_LEAF(owned_by_state_from_nation) {
	return compare_to_true(node.code(), same(state_owner(ws, p), f));
}
TRIGGER_THIS_NATION_FAMILY(owned_by_state_this,
	return compare_to_true(node.code(), same(state_owner(ws, p), this_nation));)
TRIGGER_LEAF(have_core_in_tag_nation) {
	// core_in takes a nation in its last place, so the tag is resolved to its holder first. The
	// this and from forms pass their nation straight in.
	return compare_to_true(node.code(), core_in(ws, p, holder_of(ws, node.slot<1>())));
}
TRIGGER_LEAF(have_core_in_this_nation) {
	return compare_to_true(node.code(), core_in(ws, p, t));
}
TRIGGER_LEAF(have_core_in_from_nation) {
	return compare_to_true(node.code(), core_in(ws, p, f));
}
TRIGGER_LEAF(owns_province) {
	// The payload names a second province, and the condition asks whether both have the same
	// owner.
	auto const other = province_owner(ws, node.slot<1>());
	return compare_to_true(node.code(), same(province_owner(ws, p), other));
}
TRIGGER_LEAF(owns_state_nation) {
	auto const definition = node.get<1>();
	return compare_to_true(node.code(), apply<dcon::nation_id>(p, [&](dcon::nation_id n) {
		// A node without a state definition passes for all nations, before the membership list is
		// asked for an empty id.
		if(!definition)
			return true;
		// The walk covers the provinces of the definition, and one with a different owner settles
		// the answer as false. With two of three provinces owned the result is false; a definition
		// without provinces passes.
		for(auto x : ws.container.abstract_state_membership_of_state(definition))
			if(ws.container.province_ownership.nation[x] != n)
				return false;
		return true;
	}));
}
TRIGGER_LEAF(is_core_tag_state) {
	auto const identity = node.get<1>();
	return compare_to_true(node.code(), apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id s) {
		// The state passes by a test over its provinces in state_is_all_core_of, which takes the
		// identity directly from the payload.
		return state_is_all_core_of(ws, s, identity);
	}));
}
TRIGGER_LEAF(is_core_tag_pop) {
	auto const identity = node.get<1>();
	return compare_to_true(node.code(), apply<dcon::province_id>(pop_location(ws, p), [&](dcon::province_id x) {
		// The order matters: a pop without a location or a payload without a tag gives false
		// before find_core is reached with an empty id.
		return x && identity && bool(ws.container.find_core(x, identity));
	}));
}
TRIGGER_LEAF(is_core_bool_province) {
	// The result comes from a stored flag about the owner's core, so no core lookup happens here
	// and the answer is as current as that flag.
	return compare_to_true(node.code(), read(p, ws.container.province.is_owner_core));
}
TRIGGER_LEAF(is_core_state_this_nation) {
	return compare_to_true(node.code(), all_core_of(ws, p, identity_of(ws, t)));
}
TRIGGER_LEAF(is_core_state_this_province) {
	// The chain runs from province to owner to identity. The nation form leaves out the first
	// step, and the pop form below uses pop_owner for it.
	return compare_to_true(node.code(), all_core_of(ws, p, identity_of(ws, province_owner(ws, t))));
}
TRIGGER_LEAF(is_core_state_this_pop) {
	return compare_to_true(node.code(), all_core_of(ws, p, identity_of(ws, pop_owner(ws, t))));
}
TRIGGER_LEAF(is_core_state_from_nation) {
	return compare_to_true(node.code(), all_core_of(ws, p, identity_of(ws, f)));
}
TRIGGER_LEAF(owns_region_nation) {
	auto const region = node.get<1>();
	return compare_to_true(node.code(), apply<dcon::nation_id>(p, [&](dcon::nation_id n) {
		if(!region)
			return true;
		// Unlike the loop in owns_state_nation, this one yields membership rows, so each row must
		// first be turned into its province before the owner can be read. One province with
		// another owner ends the walk with false, and an empty region passes.
		for(auto row : ws.container.region_membership_of_region(region))
			if(ws.container.province_ownership.nation[ws.container.region_membership.province[row]] != n)
				return false;
		return true;
	}));
}

// These lines mirror the definitions above, with the families listed by scope suffix. The
// is_core_state_this leaves are written out singly and have no form for a state scope.
TRIGGER_INSTANTIATE(owns_nation)
TRIGGER_INSTANTIATE(controls_nation)
TRIGGER_INSTANTIATE(is_core_nation)
TRIGGER_INSTANTIATE(is_core_province_this_nation)
TRIGGER_INSTANTIATE(is_core_province_this_state)
TRIGGER_INSTANTIATE(is_core_province_this_province)
TRIGGER_INSTANTIATE(is_core_province_this_pop)
TRIGGER_INSTANTIATE(is_core_province_from_nation)
TRIGGER_INSTANTIATE(is_core_reb_rebel)
TRIGGER_INSTANTIATE(is_core_tag_province)
TRIGGER_INSTANTIATE(owned_by_tag_province)
TRIGGER_INSTANTIATE(owned_by_province_from_nation)
TRIGGER_INSTANTIATE(owned_by_province_this_nation)
TRIGGER_INSTANTIATE(owned_by_province_this_province)
TRIGGER_INSTANTIATE(owned_by_province_this_state)
TRIGGER_INSTANTIATE(owned_by_province_this_pop)
TRIGGER_INSTANTIATE(controlled_by_tag_province)
TRIGGER_INSTANTIATE(controlled_by_from_nation)
TRIGGER_INSTANTIATE(controlled_by_this_nation)
TRIGGER_INSTANTIATE(controlled_by_this_province)
TRIGGER_INSTANTIATE(controlled_by_this_state)
TRIGGER_INSTANTIATE(controlled_by_this_pop)
TRIGGER_INSTANTIATE(controlled_by_owner_province)
TRIGGER_INSTANTIATE(controlled_by_reb_rebel)
TRIGGER_INSTANTIATE(province_control_days_province)
TRIGGER_INSTANTIATE(owned_by_tag_state)
TRIGGER_INSTANTIATE(owned_by_state_from_nation)
TRIGGER_INSTANTIATE(owned_by_state_this_nation)
TRIGGER_INSTANTIATE(owned_by_state_this_province)
TRIGGER_INSTANTIATE(owned_by_state_this_state)
TRIGGER_INSTANTIATE(owned_by_state_this_pop)
TRIGGER_INSTANTIATE(have_core_in_tag_nation)
TRIGGER_INSTANTIATE(have_core_in_this_nation)
TRIGGER_INSTANTIATE(have_core_in_from_nation)
TRIGGER_INSTANTIATE(owns_province)
TRIGGER_INSTANTIATE(owns_state_nation)
TRIGGER_INSTANTIATE(is_core_tag_state)
TRIGGER_INSTANTIATE(is_core_tag_pop)
TRIGGER_INSTANTIATE(is_core_bool_province)
TRIGGER_INSTANTIATE(is_core_state_this_nation)
TRIGGER_INSTANTIATE(is_core_state_this_province)
TRIGGER_INSTANTIATE(is_core_state_this_pop)
TRIGGER_INSTANTIATE(is_core_state_from_nation)
TRIGGER_INSTANTIATE(owns_region_nation)

} // namespace trigger
