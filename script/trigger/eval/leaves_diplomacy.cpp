// Condition leaves on subjects, spheres, great powers, alliances, relations, influence, neighbours and crises.
#include "script/trigger/eval/leaf_support.hpp"

namespace trigger {

using namespace leaf_support;

// A nation is independent when no ruler is found for it. The lookup runs nation by nation through
// apply because each id is checked against the number of nations before its overlord row is read;
// an id past the last row gets an empty ruler and therefore counts as independent.
TRIGGER_LEAF(is_independant_nation) {
	// Ids count from 1, so the last nation's value equals nation_size and only a greater one is
	// out of range: with 5 nations, value 5 is read and value 6 gives the empty id.
	auto const ruler = apply<dcon::nation_id>(p, [&](dcon::nation_id n) {
		return n.value > ws.container.nation_size() ? dcon::nation_id{} : ws.container.overlord.ruler[n];
	});
	return compare_to_true(node.code(), is_empty(ruler));
}
// The rank is that of the pop's owner. rank_within_colonial sees nothing but the rank, so the pop
// and nation forms share one limit.
TRIGGER_LEAF(is_secondary_power_pop) {
	return compare_to_true(node.code(), rank_within_colonial(ws, read(pop_owner(ws, p), ws.container.nation.rank)));
}
TRIGGER_LEAF(is_secondary_power_nation) {
	return compare_to_true(node.code(), rank_within_colonial(ws, read(p, ws.container.nation.rank)));
}
// The stored count stands on the left and the payload on the right, and the order matters for
// every comparison but equality and its opposite: 3 allies against a payload of 2 is greater, the
// other way round it is less.
TRIGGER_LEAF(num_of_allies_nation) {
	return compare_values_ushort(node.code(), read(p, ws.container.nation.allies_count), node.get<1>());
}
TRIGGER_LEAF(num_of_vassals_nation) {
	return compare_values_ushort(node.code(), read(p, ws.container.nation.vassals_count), node.get<1>());
}
// The payload names a national identity, not a nation, so holder_of must first find the nation
// that holds it. The other tag leaves here do the same, except is_possible_vassal_tag_nation,
// which needs the identity itself.
TRIGGER_LEAF(military_access_tag_nation) {
	return compare_to_true(node.code(), access_lanes(ws, p, holder_of(ws, node.slot<1>())));
}
TRIGGER_LEAF(military_access_from_nation) {
	return compare_to_true(node.code(), access_lanes(ws, p, f));
}
// Gives four leaves, one each for this as a nation, state, province or pop; in all of them
// this_nation is the nation to compare with.
TRIGGER_THIS_NATION_FAMILY(military_access_this, return compare_to_true(node.code(), access_lanes(ws, p, this_nation));)
TRIGGER_LEAF(neighbour_tag_nation) {
	return compare_to_true(node.code(), neighbours(ws, p, holder_of(ws, node.slot<1>())));
}
// Written singly and not as a family, since neighbour knows this only as a nation or a province;
// the province form stands further down and goes through province_owner.
TRIGGER_LEAF(neighbour_this_nation) {
	return compare_to_true(node.code(), neighbours(ws, p, t));
}
TRIGGER_LEAF(neighbour_from_nation) {
	return compare_to_true(node.code(), neighbours(ws, p, f));
}
// The counterpart of is_independant_nation: for an id within nation_size, exactly one of the two
// conditions holds before the comparison bits are applied.
TRIGGER_LEAF(is_vassal_nation) {
	return compare_to_true(node.code(), lnot(is_empty(read(p, ws.container.overlord.ruler))));
}
// The in_sphere leaves read the stored in_sphere_of column, while the leaves on part_of_sphere and
// is_sphere_leader_of go through sphere_leader. A change in how spheres are stored has to reach
// both paths.
TRIGGER_LEAF(in_sphere_tag_nation) {
	return compare_to_true(node.code(), same(read(p, ws.container.nation.in_sphere_of), holder_of(ws, node.slot<1>())));
}
TRIGGER_LEAF(in_sphere_from_nation) {
	return compare_to_true(node.code(), same(read(p, ws.container.nation.in_sphere_of), f));
}
TRIGGER_THIS_NATION_FAMILY(in_sphere_this,
	return compare_to_true(node.code(), same(read(p, ws.container.nation.in_sphere_of), this_nation));)
TRIGGER_LEAF(can_create_vassals_nation) {
	// can_create_vassals answers for a single nation id, so apply calls it for the nations of p
	// and gathers the answers for compare_to_true.
	return compare_to_true(node.code(),
		apply<dcon::nation_id>(p, [&](dcon::nation_id n) { return can_create_vassals(ws, n); }));
}
TRIGGER_LEAF(is_possible_vassal_tag_nation) {
	// Read once outside the function, as the tag is the same for the whole node. It stays an
	// identity because the question is whether this tag could be released, not what its present
	// holder does.
	auto const tag = node.get<1>();
	return compare_to_true(node.code(),
		apply<dcon::nation_id>(p, [&](dcon::nation_id n) { return nations::can_release_as_vassal(ws, n, tag); }));
}
TRIGGER_LEAF(vassal_of_tag_nation) {
	return compare_to_true(node.code(), same(read(p, ws.container.overlord.ruler), holder_of(ws, node.slot<1>())));
}
// p is the subject and f the overlord: the ruler of p is looked up and compared with f. The
// is_our_vassal leaves exchange these roles.
TRIGGER_LEAF(vassal_of_nation_from_nation) {
	return compare_to_true(node.code(), same(ruler(ws, p), f));
}
TRIGGER_THIS_NATION_FAMILY(vassal_of_nation_this,
	return compare_to_true(node.code(), same(ruler(ws, p), this_nation));)
TRIGGER_LEAF(alliance_with_tag_nation) {
	// The tag's holder comes first here, while the from and this forms pass p first. The three
	// agree only as long as allied gives the same answer for both orders.
	return compare_to_true(node.code(), allied(ws, holder_of(ws, node.slot<1>()), p));
}
TRIGGER_LEAF(alliance_with_from_nation) {
	return compare_to_true(node.code(), allied(ws, p, f));
}
TRIGGER_THIS_NATION_FAMILY(alliance_with_this,
	return compare_to_true(node.code(), allied(ws, p, this_nation));)
TRIGGER_LEAF(is_greater_power_nation) {
	return compare_to_true(node.code(), read(p, ws.container.nation.is_great_power));
}
TRIGGER_LEAF(is_greater_power_pop) {
	return compare_to_true(node.code(), read(pop_owner(ws, p), ws.container.nation.is_great_power));
}
TRIGGER_LEAF(num_of_substates_nation) {
	return compare_values_ushort(node.code(), read(p, ws.container.nation.substates_count), node.get<1>());
}
TRIGGER_LEAF(num_of_vassals_no_substates_nation) {
	// Substates are counted among the vassals, so they are taken off: 5 vassals of which 2 are
	// substates leave 3 to compare with the payload. The difference goes to the comparison that
	// takes an int on its left side.
	return compare_values_int_ushort(node.code(),
		read(p, ws.container.nation.vassals_count) - read(p, ws.container.nation.substates_count), node.get<1>());
}
// Here p is the overlord, so the ruler is looked up for the other nation. If the tag is held by
// nation row 7 and the ruler of 7 is row 3, the condition holds for p at row 3 and not at row 7.
TRIGGER_LEAF(is_our_vassal_tag_nation) {
	return compare_to_true(node.code(), same(ruler(ws, holder_of(ws, node.slot<1>())), p));
}
TRIGGER_LEAF(is_our_vassal_nation_from_nation) {
	return compare_to_true(node.code(), same(ruler(ws, f), p));
}
TRIGGER_THIS_NATION_FAMILY(is_our_vassal_nation_this,
	return compare_to_true(node.code(), same(ruler(ws, this_nation), p));)
TRIGGER_LEAF(substate_of_tag_nation) {
	// p is the nation tested as the substate and comes before the other nation. is_substate_nation
	// asks less: it reads a flag of p and does not say whose substate it is.
	return compare_to_true(node.code(), substate_of(ws, p, holder_of(ws, node.slot<1>())));
}
TRIGGER_LEAF(substate_of_from_nation) {
	return compare_to_true(node.code(), substate_of(ws, p, f));
}
TRIGGER_THIS_NATION_FAMILY(substate_of_this,
	return compare_to_true(node.code(), substate_of(ws, p, this_nation));)
TRIGGER_LEAF(is_substate_nation) {
	return compare_to_true(node.code(), read(p, ws.container.nation.is_substate));
}
TRIGGER_LEAF(part_of_sphere_nation) {
	// Any leader will do, so it is enough that sphere_leader does not come back empty.
	return compare_to_true(node.code(), lnot(is_empty(sphere_leader(ws, p))));
}
// Looks up the leader of the other nation and compares it with p, the reverse of
// in_sphere_tag_nation, where the leader of p is compared with the tag's holder.
TRIGGER_LEAF(is_sphere_leader_of_tag_nation) {
	return compare_to_true(node.code(), same(sphere_leader(ws, holder_of(ws, node.slot<1>())), p));
}
TRIGGER_LEAF(is_sphere_leader_of_from_nation) {
	return compare_to_true(node.code(), same(sphere_leader(ws, f), p));
}
TRIGGER_THIS_NATION_FAMILY(is_sphere_leader_of_this,
	return compare_to_true(node.code(), same(sphere_leader(ws, this_nation), p));)
TRIGGER_LEAF(is_releasable_vassal_from_nation) {
	// p is not read: releasable gets the row number held in f, so one answer serves all rows of p.
	// The bool form below has the same body, and the two must change together to stay alike.
	return compare_to_true(node.code(), releasable(ws, f.index));
}
TRIGGER_LEAF(is_releasable_vassal_bool_from_nation) {
	return compare_to_true(node.code(), releasable(ws, f.index));
}
// What counts is a tag in flashpoint_tag. The tension is not read, so a state with tension but no
// tag does not satisfy this.
TRIGGER_LEAF(has_flashpoint_state) {
	return compare_to_true(node.code(), lnot(is_empty(read(p, ws.container.state_instance.flashpoint_tag))));
}
TRIGGER_LEAF(flashpoint_tension_state) {
	return compare_values_float(node.code(), read(p, ws.container.state_instance.flashpoint_tension), node.get<1>());
}
// Type 0 stands for no crisis; the next two leaves test 2 for liberation and 1 for a claim, and
// both of these satisfy this one. The crisis is state of the whole world, so these leaves, like
// crisis_temperature, read neither p nor a container column.
TRIGGER_LEAF(crisis_exist) {
	return compare_to_true(node.code(), ws.crisis_state.type != 0);
}
TRIGGER_LEAF(is_liberation_crisis) {
	return compare_to_true(node.code(), ws.crisis_state.type == 2);
}
TRIGGER_LEAF(is_claim_crisis) {
	return compare_to_true(node.code(), ws.crisis_state.type == 1);
}
TRIGGER_LEAF(crisis_temperature) {
	return compare_values_float(node.code(), ws.crisis_state.temperature, node.get<1>());
}
// in_crisis works on one nation id, so the pop's owner is found first and apply then asks for each
// owner. The nation form skips only the owner step.
TRIGGER_LEAF(involved_in_crisis_pop) {
	return compare_to_true(node.code(),
		apply<nation_id>(pop_owner(ws, p), [&](nation_id n) { return in_crisis(ws, n); }));
}
TRIGGER_LEAF(involved_in_crisis_nation) {
	return compare_to_true(node.code(), apply<nation_id>(p, [&](nation_id n) { return in_crisis(ws, n); }));
}
// The payload holds the value in word 1 and the tag in word 2, so the tag is slot<2> here and not
// slot<1> as in the leaves without a value. The value is turned into a float to meet the
// influence: 50 is compared as 50.0f.
TRIGGER_LEAF(diplomatic_influence_tag_nation) {
	auto const target = holder_of(ws, node.slot<2>());
	return compare_values_float(node.code(), influence(ws, p, target), float(node.get<1>()));
}
TRIGGER_LEAF(diplomatic_influence_this_nation) {
	return compare_values_float(node.code(), influence(ws, p, t), float(node.get<1>()));
}
// influence is asked about two nations, so a province in t is replaced by its owner first. The
// from form below does the same with f.
TRIGGER_LEAF(diplomatic_influence_this_province) {
	return compare_values_float(node.code(), influence(ws, p, province_owner(ws, t)), float(node.get<1>()));
}
TRIGGER_LEAF(diplomatic_influence_from_nation) {
	return compare_values_float(node.code(), influence(ws, p, f), float(node.get<1>()));
}
TRIGGER_LEAF(diplomatic_influence_from_province) {
	return compare_values_float(node.code(), influence(ws, p, province_owner(ws, f)), float(node.get<1>()));
}
TRIGGER_LEAF(relation_tag_nation) {
	auto const other = holder_of(ws, node.slot<2>());
	// Only the tag form goes through relation_with_identity; the others call relation. pairwise
	// supplies rows, and from_index is needed to make ids of them: row 0 is id value 1, so
	// constructing nation_id from the row itself would name the wrong nation.
	return compare_values_float(node.code(), pairwise(p, other, [&](int32_t x, int32_t y) {
		return relation_with_identity(ws, nation_id::from_index(x), nation_id::from_index(y));
	}), float(node.get<1>()));
}
// get<1> has the type that the code table gives, and the sign depends on it: a word 0xFFCE of kind
// signed_count reads as -50 and is compared as -50.0f, whereas as a plain count it would be 65486.
TRIGGER_LEAF(relation_this_nation) {
	return compare_values_float(node.code(), relation(ws, p, t), float(node.get<1>()));
}
TRIGGER_LEAF(relation_this_province) {
	return compare_values_float(node.code(), relation(ws, p, province_owner(ws, t)), float(node.get<1>()));
}
TRIGGER_LEAF(relation_from_nation) {
	return compare_values_float(node.code(), relation(ws, p, f), float(node.get<1>()));
}
TRIGGER_LEAF(relation_from_province) {
	return compare_values_float(node.code(), relation(ws, p, province_owner(ws, f)), float(node.get<1>()));
}
TRIGGER_LEAF(is_greater_power_province) {
	return compare_to_true(node.code(), read(province_owner(ws, p), ws.container.nation.is_great_power));
}
// p still indexes nations; only t is a province and has to be replaced by its owner, because
// neighbours is given nations on both sides.
TRIGGER_LEAF(neighbour_this_province) {
	return compare_to_true(node.code(), neighbours(ws, p, province_owner(ws, t)));
}
TRIGGER_LEAF(neighbour_from_province) {
	return compare_to_true(node.code(), neighbours(ws, p, province_owner(ws, f)));
}
TRIGGER_LEAF(flashpoint_tension_province) {
	// The tension belongs to the state instance, so the province is first taken to its state, and
	// that slot is the index for the second read.
	auto const state = read(p, ws.container.province.state_membership);
	return compare_values_float(node.code(), read(state, ws.container.state_instance.flashpoint_tension), node.get<1>());
}
// p indexes provinces, and it is their owner that must be the overlord: with an owner of row 3,
// the condition holds when the tag's holder has row 3 as its ruler.
TRIGGER_LEAF(is_our_vassal_tag_province) {
	// This local hides the helper ruler(ws, ...) that other leaves call, so within this body the
	// overlord is read from the column.
	auto const ruler = read(holder_of(ws, node.slot<1>()), ws.container.overlord.ruler);
	return compare_to_true(node.code(), same(province_owner(ws, p), ruler));
}
TRIGGER_LEAF(is_our_vassal_province_from_nation) {
	return compare_to_true(node.code(), same(province_owner(ws, p), read(f, ws.container.overlord.ruler)));
}
TRIGGER_THIS_NATION_FAMILY(is_our_vassal_province_this,
	return compare_to_true(node.code(), same(province_owner(ws, p), read(this_nation, ws.container.overlord.ruler)));)
TRIGGER_LEAF(vassal_of_tag_province) {
	// The reverse of is_our_vassal_tag_province: the province's owner is the subject here, and its
	// ruler is compared with the tag's holder.
	return compare_to_true(node.code(),
		same(read(province_owner(ws, p), ws.container.overlord.ruler), holder_of(ws, node.slot<1>())));
}
TRIGGER_LEAF(vassal_of_province_from_nation) {
	return compare_to_true(node.code(), same(read(province_owner(ws, p), ws.container.overlord.ruler), f));
}
TRIGGER_THIS_NATION_FAMILY(vassal_of_province_this,
	return compare_to_true(node.code(), same(read(province_owner(ws, p), ws.container.overlord.ruler), this_nation));)
TRIGGER_LEAF(relation_this_pop) {
	// The relation is that of the pop's owner. With this as a pop, a nation or a province the
	// relation leaves are written one by one, and there is none for a state.
	return compare_values_float(node.code(), relation(ws, p, pop_owner(ws, t)), float(node.get<1>()));
}

// A family such as in_sphere_this is listed under its four full names, a single leaf under one.
// For neighbour, relation and diplomatic_influence just the forms written out above exist, so a
// further one needs both its own body and its line here.
TRIGGER_INSTANTIATE(is_independant_nation)
TRIGGER_INSTANTIATE(is_secondary_power_pop)
TRIGGER_INSTANTIATE(is_secondary_power_nation)
TRIGGER_INSTANTIATE(num_of_allies_nation)
TRIGGER_INSTANTIATE(num_of_vassals_nation)
TRIGGER_INSTANTIATE(military_access_tag_nation)
TRIGGER_INSTANTIATE(military_access_from_nation)
TRIGGER_INSTANTIATE(military_access_this_nation)
TRIGGER_INSTANTIATE(military_access_this_state)
TRIGGER_INSTANTIATE(military_access_this_province)
TRIGGER_INSTANTIATE(military_access_this_pop)
TRIGGER_INSTANTIATE(neighbour_tag_nation)
TRIGGER_INSTANTIATE(neighbour_this_nation)
TRIGGER_INSTANTIATE(neighbour_from_nation)
TRIGGER_INSTANTIATE(is_vassal_nation)
TRIGGER_INSTANTIATE(in_sphere_tag_nation)
TRIGGER_INSTANTIATE(in_sphere_from_nation)
TRIGGER_INSTANTIATE(in_sphere_this_nation)
TRIGGER_INSTANTIATE(in_sphere_this_province)
TRIGGER_INSTANTIATE(in_sphere_this_state)
TRIGGER_INSTANTIATE(in_sphere_this_pop)
TRIGGER_INSTANTIATE(can_create_vassals_nation)
TRIGGER_INSTANTIATE(is_possible_vassal_tag_nation)
TRIGGER_INSTANTIATE(vassal_of_tag_nation)
TRIGGER_INSTANTIATE(vassal_of_nation_from_nation)
TRIGGER_INSTANTIATE(vassal_of_nation_this_nation)
TRIGGER_INSTANTIATE(vassal_of_nation_this_province)
TRIGGER_INSTANTIATE(vassal_of_nation_this_state)
TRIGGER_INSTANTIATE(vassal_of_nation_this_pop)
TRIGGER_INSTANTIATE(alliance_with_tag_nation)
TRIGGER_INSTANTIATE(alliance_with_from_nation)
TRIGGER_INSTANTIATE(alliance_with_this_nation)
TRIGGER_INSTANTIATE(alliance_with_this_province)
TRIGGER_INSTANTIATE(alliance_with_this_state)
TRIGGER_INSTANTIATE(alliance_with_this_pop)
TRIGGER_INSTANTIATE(is_greater_power_nation)
TRIGGER_INSTANTIATE(is_greater_power_pop)
TRIGGER_INSTANTIATE(num_of_substates_nation)
TRIGGER_INSTANTIATE(num_of_vassals_no_substates_nation)
TRIGGER_INSTANTIATE(is_our_vassal_tag_nation)
TRIGGER_INSTANTIATE(is_our_vassal_nation_from_nation)
TRIGGER_INSTANTIATE(is_our_vassal_nation_this_nation)
TRIGGER_INSTANTIATE(is_our_vassal_nation_this_province)
TRIGGER_INSTANTIATE(is_our_vassal_nation_this_state)
TRIGGER_INSTANTIATE(is_our_vassal_nation_this_pop)
TRIGGER_INSTANTIATE(substate_of_tag_nation)
TRIGGER_INSTANTIATE(substate_of_from_nation)
TRIGGER_INSTANTIATE(substate_of_this_nation)
TRIGGER_INSTANTIATE(substate_of_this_province)
TRIGGER_INSTANTIATE(substate_of_this_state)
TRIGGER_INSTANTIATE(substate_of_this_pop)
TRIGGER_INSTANTIATE(is_substate_nation)
TRIGGER_INSTANTIATE(part_of_sphere_nation)
TRIGGER_INSTANTIATE(is_sphere_leader_of_tag_nation)
TRIGGER_INSTANTIATE(is_sphere_leader_of_from_nation)
TRIGGER_INSTANTIATE(is_sphere_leader_of_this_nation)
TRIGGER_INSTANTIATE(is_sphere_leader_of_this_province)
TRIGGER_INSTANTIATE(is_sphere_leader_of_this_state)
TRIGGER_INSTANTIATE(is_sphere_leader_of_this_pop)
TRIGGER_INSTANTIATE(is_releasable_vassal_from_nation)
TRIGGER_INSTANTIATE(is_releasable_vassal_bool_from_nation)
TRIGGER_INSTANTIATE(has_flashpoint_state)
TRIGGER_INSTANTIATE(flashpoint_tension_state)
TRIGGER_INSTANTIATE(crisis_exist)
TRIGGER_INSTANTIATE(is_liberation_crisis)
TRIGGER_INSTANTIATE(is_claim_crisis)
TRIGGER_INSTANTIATE(crisis_temperature)
TRIGGER_INSTANTIATE(involved_in_crisis_pop)
TRIGGER_INSTANTIATE(involved_in_crisis_nation)
TRIGGER_INSTANTIATE(diplomatic_influence_tag_nation)
TRIGGER_INSTANTIATE(diplomatic_influence_this_nation)
TRIGGER_INSTANTIATE(diplomatic_influence_this_province)
TRIGGER_INSTANTIATE(diplomatic_influence_from_nation)
TRIGGER_INSTANTIATE(diplomatic_influence_from_province)
TRIGGER_INSTANTIATE(relation_tag_nation)
TRIGGER_INSTANTIATE(relation_this_nation)
TRIGGER_INSTANTIATE(relation_this_province)
TRIGGER_INSTANTIATE(relation_from_nation)
TRIGGER_INSTANTIATE(relation_from_province)
TRIGGER_INSTANTIATE(is_greater_power_province)
TRIGGER_INSTANTIATE(neighbour_this_province)
TRIGGER_INSTANTIATE(neighbour_from_province)
TRIGGER_INSTANTIATE(flashpoint_tension_province)
TRIGGER_INSTANTIATE(is_our_vassal_tag_province)
TRIGGER_INSTANTIATE(is_our_vassal_province_from_nation)
TRIGGER_INSTANTIATE(is_our_vassal_province_this_nation)
TRIGGER_INSTANTIATE(is_our_vassal_province_this_province)
TRIGGER_INSTANTIATE(is_our_vassal_province_this_state)
TRIGGER_INSTANTIATE(is_our_vassal_province_this_pop)
TRIGGER_INSTANTIATE(vassal_of_tag_province)
TRIGGER_INSTANTIATE(vassal_of_province_from_nation)
TRIGGER_INSTANTIATE(vassal_of_province_this_nation)
TRIGGER_INSTANTIATE(vassal_of_province_this_province)
TRIGGER_INSTANTIATE(vassal_of_province_this_state)
TRIGGER_INSTANTIATE(vassal_of_province_this_pop)
TRIGGER_INSTANTIATE(relation_this_pop)

} // namespace trigger
