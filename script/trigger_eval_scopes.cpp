// Scope codes 739 to 790 in every form. A slot-changing scope continues with the configuration that
// fits its new primary: a primary derived lane by lane stays four lanes (gathered), a single target
// (from, crisis state, a fixed province or tag, the independence nation) is one slot for all lanes,
// and `this` takes the shape of the `this` slot. Iterating scopes run the scalar procedure once per
// lane (once in the scalar and broadcast forms).
#include "script/trigger_eval_leaf.hpp"

namespace trigger {

namespace {

// Continue with the members for a new primary slot.
template<typename L, typename NewP>
typename L::result continue_with(uint16_t const* node, sys::state const& ws, NewP np, typename L::this_slot t, one f) {
	// The type of np is deduced and put into the configuration by with_primary, so whether the new
	// primary is four lanes or one slot for all lanes is settled at compile time. With the old L
	// the members would be evaluated for the wrong primary shape. The this and from slots go
	// through unchanged.
	return combine_members<with_primary<L, NewP>>(node, ws, np, t, f);
}

template<typename S>
auto owner_of_pop(sys::state const& ws, S pops) {
	// The owner is reached in two hops, from the pop to its province and from the province to its
	// nation. Scopes 742, 744, 762 and 787 share this path, so a change here affects all four.
	return read(read(pops, ws.container.pop_location.province), ws.container.province_ownership.nation);
}
template<typename S>
auto union_holder_of_culture(sys::state const& ws, S cultures) {
	// Three hops lead from a culture to a nation: its group, the identity that is the group's
	// cultural union, and the nation holding that identity. Scope 773 starts from a nation's
	// primary culture, 785 from a pop's culture.
	auto const group = read(cultures, ws.container.culture_group_membership.group);
	return read(read(group, ws.container.cultural_union_of.identity), ws.container.identity_holder.nation);
}

} // namespace

// per_lane hands the procedure one primary index and one this index at a time, while f.index is
// the same for every lane. This fits only where the primary slot already is what the procedure
// starts from; 742 and 744 have to derive it first.
#define TRIGGER_ITERATING(code, procedure)                                                                              \
	TRIGGER_LEAF(code) {                                                                                                \
		return per_lane<L>(p, t, [&](int32_t pk, int32_t tk) { return procedure(node, ws, pk, tk, f.index); });          \
	}

TRIGGER_LEAF(739) {
	// No slot changes, so the members run with the caller's own configuration L; 783 does the
	// same.
	return combine_members<L>(node, ws, p, t, f);
}
TRIGGER_ITERATING(740, evaluate_over_neighbor_provinces)
TRIGGER_ITERATING(741, evaluate_over_neighbor_countries)
TRIGGER_LEAF(742) {
	auto const owners = owner_of_pop(ws, p);
	// The lanes are taken from owners, so the configuration must be the one for that type and not
	// the caller's. The procedure then receives a nation index in pk, although the scope was
	// entered with a pop.
	return per_lane<with_primary<L, decltype(owners)>>(owners, t, [&](int32_t pk, int32_t tk) {
		return evaluate_over_neighbor_countries(node, ws, pk, tk, f.index);
	});
}
TRIGGER_ITERATING(743, evaluate_over_war_enemies)
TRIGGER_LEAF(744) {
	auto const owners = owner_of_pop(ws, p);
	return per_lane<with_primary<L, decltype(owners)>>(owners, t, [&](int32_t pk, int32_t tk) {
		return evaluate_over_war_enemies(node, ws, pk, tk, f.index);
	});
}
TRIGGER_ITERATING(745, evaluate_over_great_powers)
TRIGGER_ITERATING(746, evaluate_over_state_owned_provinces)
TRIGGER_ITERATING(747, evaluate_over_nation_owned_provinces)
TRIGGER_ITERATING(748, evaluate_over_core_holders)
TRIGGER_ITERATING(749, evaluate_over_core_provinces)
TRIGGER_ITERATING(750, evaluate_over_states)
TRIGGER_ITERATING(751, evaluate_over_substates)
TRIGGER_ITERATING(752, evaluate_over_sphere_members)
TRIGGER_ITERATING(753, evaluate_over_province_pops)
TRIGGER_ITERATING(754, evaluate_over_state_pops)
TRIGGER_ITERATING(755, evaluate_over_nation_pops)
TRIGGER_ITERATING(756, evaluate_over_state_definition_provinces)
TRIGGER_LEAF(757) {
	// Scope 761 has this same body, and 758 and 784 are a like pair on province ownership.
	return continue_with<L>(node, ws, read(p, ws.container.state_ownership.nation), t, f);
}
TRIGGER_LEAF(758) {
	return continue_with<L>(node, ws, read(p, ws.container.province_ownership.nation), t, f);
}
TRIGGER_LEAF(759) {
	// This follows the controller, not the owner as in 758; the two differ while another nation
	// occupies the province.
	return continue_with<L>(node, ws, read(p, ws.container.province_control.nation), t, f);
}
TRIGGER_LEAF(760) {
	return continue_with<L>(node, ws, read(p, ws.container.pop_location.province), t, f);
}
TRIGGER_LEAF(761) {
	return continue_with<L>(node, ws, read(p, ws.container.state_ownership.nation), t, f);
}
TRIGGER_LEAF(762) {
	return continue_with<L>(node, ws, owner_of_pop(ws, p), t, f);
}
TRIGGER_LEAF(763) {
	return continue_with<L>(node, ws, read(p, ws.container.nation.capital), t, f);
}
// The this slot is passed twice, as the new primary and as the unchanged this slot. Four codes can
// share the body because nothing in it depends on what kind of thing the slot holds.
#define TRIGGER_THIS_SCOPE(code)                                                                                        \
	TRIGGER_LEAF(code) {                                                                                                \
		return continue_with<L>(node, ws, t, t, f);                                                                     \
	}
// The from slot is a single value, so all lanes test the same primary afterwards, even if the
// scope was entered with four different ones.
#define TRIGGER_FROM_SCOPE(code)                                                                                        \
	TRIGGER_LEAF(code) {                                                                                                \
		return continue_with<L>(node, ws, f, t, f);                                                                     \
	}
TRIGGER_THIS_SCOPE(764)
TRIGGER_THIS_SCOPE(765)
TRIGGER_THIS_SCOPE(766)
TRIGGER_THIS_SCOPE(767)
TRIGGER_FROM_SCOPE(768)
TRIGGER_FROM_SCOPE(769)
TRIGGER_FROM_SCOPE(770)
TRIGGER_FROM_SCOPE(771)
TRIGGER_LEAF(772) {
	// first_adjacent_sea_zone is a function of one province and not a stored column, so apply
	// calls it where the other scopes use read.
	auto const sea = apply<dcon::province_id>(p, [&](dcon::province_id x) { return first_adjacent_sea_zone(ws, x); });
	return continue_with<L>(node, ws, sea, t, f);
}
TRIGGER_LEAF(773) {
	return continue_with<L>(node, ws, union_holder_of_culture(ws, read(p, ws.container.nation.primary_culture)), t, f);
}
TRIGGER_LEAF(774) {
	// Nations beyond the nation count have no overlord (their rows are not read).
	auto const ruler = apply<dcon::nation_id>(p, [&](dcon::nation_id n) {
		// Id values count from 1, with 0 as the null id. With 200 nations the last one has value
		// 200 and is still read, while 201 gives the null id.
		return n.value > ws.container.nation_size() ? dcon::nation_id{} : ws.container.overlord.ruler[n];
	});
	return continue_with<L>(node, ws, ruler, t, f);
}
TRIGGER_LEAF(775) {
	return continue_with<L>(node, ws, read(p, ws.container.nation.in_sphere_of), t, f);
}
TRIGGER_LEAF(776) {
	// The chain starts at the from slot, read here as a rebel faction, and p is not looked at. The
	// result is therefore one nation for all lanes.
	auto const target = read(f, ws.container.rebel_faction.defection_target);
	return continue_with<L>(node, ws, read(target, ws.container.identity_holder.nation), t, f);
}
TRIGGER_LEAF(777) {
	auto const tag = read(p, ws.container.state_instance.flashpoint_tag);
	return continue_with<L>(node, ws, read(tag, ws.container.identity_holder.nation), t, f);
}
TRIGGER_LEAF(778) {
	return continue_with<L>(node, ws, lane_value(ws.crisis_state.state), t, f);
}
TRIGGER_LEAF(779) {
	auto const location = read(p, ws.container.pop_location.province);
	return continue_with<L>(node, ws, read(location, ws.container.province.state_membership), t, f);
}
TRIGGER_LEAF(780) {
	return continue_with<L>(node, ws, read(p, ws.container.province.state_membership), t, f);
}
TRIGGER_LEAF(781) {
	// The tag is the operand in node[2]. Its holder is looked up at each evaluation, so the scope
	// follows the tag to whichever nation holds it at that moment.
	return continue_with<L>(node, ws, lane_value(ws.container.identity_holder.nation[dcon::national_identity_id(node[2])]),
		t, f);
}
TRIGGER_LEAF(782) {
	return continue_with<L>(node, ws, payload_slot(node[2]), t, f);
}
TRIGGER_LEAF(783) {
	return combine_members<L>(node, ws, p, t, f);
}
TRIGGER_LEAF(784) {
	return continue_with<L>(node, ws, read(p, ws.container.province_ownership.nation), t, f);
}
TRIGGER_LEAF(785) {
	return continue_with<L>(node, ws, union_holder_of_culture(ws, read(p, ws.container.pop.culture)), t, f);
}
TRIGGER_LEAF(786) {
	// The primary ends as a province again: a province owned by some nation is replaced by that
	// nation's capital. The owner must be read first, because nation.capital is indexed by nation
	// and not by province.
	auto const owner = read(p, ws.container.province_ownership.nation);
	return continue_with<L>(node, ws, read(owner, ws.container.nation.capital), t, f);
}
TRIGGER_LEAF(787) {
	return continue_with<L>(node, ws, read(owner_of_pop(ws, p), ws.container.nation.capital), t, f);
}
TRIGGER_ITERATING(788, evaluate_over_all_countries)
TRIGGER_ITERATING(789, evaluate_over_state_neighbor_provinces)
TRIGGER_ITERATING(790, evaluate_over_region_provinces)

TRIGGER_INSTANTIATE(739)
TRIGGER_INSTANTIATE_TENS(74)
TRIGGER_INSTANTIATE_TENS(75)
TRIGGER_INSTANTIATE_TENS(76)
TRIGGER_INSTANTIATE_TENS(77)
TRIGGER_INSTANTIATE_TENS(78)
TRIGGER_INSTANTIATE(790)

} // namespace trigger
