// Condition leaves on religions, cultural unions and the make-up of a place's pops: majorities, minorities,
// the cultures and religions present.
#include "script/trigger/eval/leaf_support.hpp"

namespace trigger {

using namespace leaf_support;

// The three national minority leaves share has_national_minority, which takes the owning nation,
// the demographics table for one kind of object, and the object itself. apply hands the lambda a
// typed id, so that type has to match the table passed beside it. For a province the owner comes
// from province_ownership.
TRIGGER_LEAF(has_national_minority_province) {
	return compare_to_true(node.code(), apply<dcon::province_id>(p, [&](dcon::province_id x) {
		return has_national_minority(ws, ws.container.province_ownership.nation[x], ws.container.province.demographics, x);
	}));
}
// The owner is read from state_ownership, not from the provinces inside the state. Table and id
// are both the state instance's, because the id selects the row of that table.
TRIGGER_LEAF(has_national_minority_state) {
	return compare_to_true(node.code(), apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id x) {
		return has_national_minority(ws, ws.container.state_ownership.nation[x], ws.container.state_instance.demographics,
			x);
	}));
}
// The nation is passed twice: first as the owner, then as the object whose demographics row is
// examined.
TRIGGER_LEAF(has_national_minority_nation) {
	return compare_to_true(node.code(), apply<dcon::nation_id>(p, [&](dcon::nation_id x) {
		return has_national_minority(ws, x, ws.container.nation.demographics, x);
	}));
}
// The payload religion is taken in slot form because same compares two slots. Leaves that call
// is_id pass the plain id from node.get<1>() instead.
TRIGGER_LEAF(religion_pop) {
	return compare_to_true(node.code(), same(read(p, ws.container.pop.religion), node.slot<1>()));
}
// Here f is read as a rebel faction, while religion_pop_from_nation hands f on as a nation. A
// condition code must therefore be tied to the leaf that matches what its from slot holds.
TRIGGER_LEAF(religion_pop_reb_rebel) {
	return compare_to_true(node.code(),
		same(read(f, ws.container.rebel_faction.religion), read(p, ws.container.pop.religion)));
}
TRIGGER_LEAF(religion_pop_from_nation) {
	return compare_to_true(node.code(), pop_religion_vs_nation(ws, p, f));
}
// One body produces four leaves, ending in _nation, _state, _province and _pop, as the
// instantiation list at the end shows. The body works only with this_nation, so it must not rely
// on what kind of object the this slot was.
TRIGGER_THIS_NATION_FAMILY(religion_pop_this,
	return compare_to_true(node.code(), pop_religion_vs_nation(ws, p, this_nation));)
TRIGGER_LEAF(is_cultural_union_bool_nation) {
	// Goes from the nation to its identity, then to the culture group that has this identity as
	// its union. Only the holder of a union tag passes; having a primary culture whose group has a
	// union is not enough. A missing link at either step gives null, and so false.
	return compare_to_true(node.code(), lnot(is_empty(union_group(ws, identity_of(ws, p)))));
}
// The comparison is between groups. If the nation's identity is the union of group 4, a pop with a
// culture in group 4 passes and one in group 5 does not. same_real keeps a nation without a union
// from matching a culture without a group, where both sides are null.
TRIGGER_LEAF(is_cultural_union_pop_this_nation) {
	return compare_to_true(node.code(),
		same_real(union_group(ws, identity_of(ws, t)), group_of(ws, read(p, ws.container.pop.culture))));
}
// The mirror of the previous leaf: the nation is now in p and the pop in t, so the reads swap
// slots while the null rule stays the same.
TRIGGER_LEAF(is_cultural_union_nation_this_pop) {
	return compare_to_true(node.code(),
		same_real(union_group(ws, identity_of(ws, p)), group_of(ws, read(t, ws.container.pop.culture))));
}
// nation_behind chooses the ownership link at compile time from the kind carried by the slot's
// type. That is why this leaf and the province one have the same text yet go through different
// ownership tables. A slot type of an unsupported kind stops the build.
TRIGGER_LEAF(is_cultural_union_nation_this_state) {
	return compare_to_true(node.code(), union_between(ws, p, nation_behind(ws, t)));
}
TRIGGER_LEAF(is_cultural_union_nation_this_province) {
	return compare_to_true(node.code(), union_between(ws, p, nation_behind(ws, t)));
}
TRIGGER_LEAF(is_cultural_union_nation_this_nation) {
	return compare_to_true(node.code(), union_between(ws, p, t));
}
// The nation tested is the one in p, whatever the leaf's name suggests. The faction in f supplies
// only its primary culture, whose group must be the one that p's identity unites.
TRIGGER_LEAF(is_cultural_union_this_from_rebel) {
	return compare_to_true(node.code(), same_real(union_group(ws, identity_of(ws, p)),
		group_of(ws, read(f, ws.container.rebel_faction.primary_culture))));
}
TRIGGER_LEAF(is_cultural_union_tag_nation) {
	return compare_to_true(node.code(), union_with_tag(ws, p, node.slot<1>()));
}
// Walks the other way from the leaves above: culture to group to union identity, which is then
// compared with the payload tag. A culture whose group has no union ends in null and fails, even
// against an empty tag.
TRIGGER_LEAF(is_cultural_union_tag_this_pop) {
	return compare_to_true(node.code(),
		same_real(union_of(ws, group_of(ws, read(t, ws.container.pop.culture))), node.slot<1>()));
}
// In the tag leaves for a this slot, p is not read at all, so the answer depends only on t and the
// payload.
TRIGGER_LEAF(is_cultural_union_tag_this_state) {
	return compare_to_true(node.code(), union_with_tag(ws, nation_behind(ws, t), node.slot<1>()));
}
TRIGGER_LEAF(is_cultural_union_tag_this_province) {
	return compare_to_true(node.code(), union_with_tag(ws, nation_behind(ws, t), node.slot<1>()));
}
TRIGGER_LEAF(is_cultural_union_tag_this_nation) {
	return compare_to_true(node.code(), union_with_tag(ws, t, node.slot<1>()));
}
// A pop's nation is found in two steps, pop to province and province to owner, so the pop's
// religion is measured against the state religion of whoever owns the land it lives on.
TRIGGER_LEAF(is_state_religion_pop) {
	return compare_to_true(node.code(),
		same(read(p, ws.container.pop.religion), read(pop_owner(ws, p), ws.container.nation.religion)));
}
// A province is judged by its dominant religion alone; pops of other faiths living there do not
// change the answer.
TRIGGER_LEAF(is_state_religion_province) {
	return compare_to_true(node.code(),
		same(read(p, ws.container.province.dominant_religion), read(province_owner(ws, p), ws.container.nation.religion)));
}
// The state has its own dominant_religion, which is used here instead of asking each province. A
// state can pass while one of its provinces, tested by the leaf above, fails.
TRIGGER_LEAF(is_state_religion_state) {
	return compare_to_true(node.code(),
		same(read(p, ws.container.state_instance.dominant_religion), read(state_owner(ws, p), ws.container.nation.religion)));
}
TRIGGER_LEAF(pop_majority_religion_nation) {
	return compare_to_true(node.code(), is_id(read(p, ws.container.nation.dominant_religion), node.get<1>()));
}
TRIGGER_LEAF(pop_majority_religion_state) {
	return compare_to_true(node.code(),
		is_id(read(p, ws.container.state_instance.dominant_religion), node.get<1>()));
}
TRIGGER_LEAF(pop_majority_religion_province) {
	return compare_to_true(node.code(), is_id(read(p, ws.container.province.dominant_religion), node.get<1>()));
}
TRIGGER_LEAF(pop_majority_culture_nation) {
	return compare_to_true(node.code(), same(read(p, ws.container.nation.dominant_culture), node.slot<1>()));
}
// The state and province forms hand the plain culture id to a helper, unlike the nation form,
// which compares the dominant culture directly with the payload slot.
TRIGGER_LEAF(pop_majority_culture_state) {
	return compare_to_true(node.code(), state_culture_is(ws, p, node.get<1>()));
}
TRIGGER_LEAF(pop_majority_culture_province) {
	return compare_to_true(node.code(), province_culture_is(ws, p, node.get<1>()));
}
// Asks whether a union identity exists for the group of the pop's culture. Whether a nation
// currently holds that identity plays no part.
TRIGGER_LEAF(culture_has_union_tag_pop) {
	return compare_to_true(node.code(), lnot(is_empty(union_of(ws, group_of(ws, read(p, ws.container.pop.culture))))));
}
TRIGGER_LEAF(culture_has_union_tag_nation) {
	return compare_to_true(node.code(), lnot(is_empty(union_of_nation(ws, p))));
}
// same_culture_union expects an identity as its last argument, so the payload tag can go in
// unchanged.
TRIGGER_LEAF(this_culture_union_tag_nation) {
	return compare_to_true(node.code(), same_culture_union(ws, p, node.slot<1>()));
}
// The nation in f has to be turned into its identity first: nations and identities are separate
// tables, and a row number in one means nothing in the other.
TRIGGER_LEAF(this_culture_union_from_nation) {
	return compare_to_true(node.code(), same_culture_union(ws, p, identity_of(ws, f)));
}
// Both families here expand to four leaves each. The first compares through an identity, like the
// two leaves above. The second compares the culture groups of the two nations and uses plain same,
// so it does not apply the null exclusion that same_real adds.
TRIGGER_THIS_NATION_FAMILY(this_culture_union_this,
	return compare_to_true(node.code(), same_culture_union(ws, p, identity_of(ws, this_nation)));)
TRIGGER_THIS_NATION_FAMILY(this_culture_union_this_union,
	return compare_to_true(node.code(), same(group_of_nation(ws, this_nation), group_of_nation(ws, p)));)
TRIGGER_LEAF(minorities_nation) {
	// Minorities are found by subtraction in effect: the total population is compared with the sum
	// of primary and accepted cultures. With 1000 people, 700 primary and 300 accepted, the two
	// are equal and there is no minority; with 250 accepted, 1000 differs from 950 and there is
	// one.
	auto const total = read_keyed(p, ws.container.nation.demographics, demographics::key(demographics::total));
	auto const accepted = apply<nation_id>(p, [&](nation_id n) { return nation_accepted_culture_population(ws, n); });
	return compare_to_true(node.code(), total != accepted);
}
TRIGGER_LEAF(minorities_state) {
	auto const total = read_keyed(p, ws.container.state_instance.demographics, demographics::key(demographics::total));
	// The helper takes one state at a time and looks up the owner itself, so apply runs it for
	// each lane. Accepted cultures are those of the state's owner.
	auto const accepted = apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id s) {
		return state_accepted_culture_population(ws, s);
	});
	return compare_to_true(node.code(), total != accepted);
}
TRIGGER_LEAF(minorities_province) {
	auto const total = read_keyed(p, ws.container.province.demographics, demographics::key(demographics::total));
	// If the owner has no primary culture the accepted sum is 0, so a province with any population
	// then counts as having minorities.
	auto const accepted = apply<dcon::province_id>(p, [&](dcon::province_id x) {
		return province_accepted_culture_population(ws, x);
	});
	return compare_to_true(node.code(), total != accepted);
}
TRIGGER_LEAF(someone_can_form_union_tag_from_nation) {
	return test_never(node.code());
}
TRIGGER_LEAF(someone_can_form_union_tag_bool_from_nation) {
	return test_never(node.code());
}
TRIGGER_LEAF(has_cultural_sphere_nation) {
	// The helper handles one pair of nations, so pairwise calls it lane by lane and turns rows
	// back into ids. Order matters: p is the great power whose relationships are searched, t the
	// nation whose culture group is looked for.
	return compare_to_true(node.code(), pairwise(p, t, [&](int32_t x, int32_t y) {
		return has_cultural_sphere(ws, nation_id::from_index(x), nation_id::from_index(y));
	}));
}
// Both slots are pops, so their cultures are compared directly and no demographics table is
// needed.
TRIGGER_LEAF(has_pop_culture_this_pop) {
	return compare_to_true(node.code(), same(read(t, ws.container.pop.culture), read(p, ws.container.pop.culture)));
}
TRIGGER_LEAF(has_pop_culture_this_state) {
	// The place is in p and the pop in t. The lambda says which property of that pop to look for,
	// while the table and the empty id both have to be of the same kind as p.
	return compare_to_true(node.code(),
		has_pops_like(ws, p, t, ws.container.state_instance.demographics, dcon::state_instance_id{},
		[&](dcon::pop_id x) { return ws.container.pop.culture[x]; }));
}
TRIGGER_LEAF(has_pop_culture_this_province) {
	return compare_to_true(node.code(), has_pops_like(ws, p, t, ws.container.province.demographics, dcon::province_id{},
		[&](dcon::pop_id x) { return ws.container.pop.culture[x]; }));
}
TRIGGER_LEAF(has_pop_culture_this_nation) {
	return compare_to_true(node.code(), has_pops_like(ws, p, t, ws.container.nation.demographics, nation_id{},
		[&](dcon::pop_id x) { return ws.container.pop.culture[x]; }));
}
TRIGGER_LEAF(has_pop_culture_pop) {
	return compare_to_true(node.code(), same(read(p, ws.container.pop.culture), node.slot<1>()));
}
TRIGGER_LEAF(has_pop_culture_state) {
	// The payload culture is looked for through the state's demographics table, so the leaf does
	// not walk the pops itself.
	return compare_to_true(node.code(), has_pops_of(ws, p, ws.container.state_instance.demographics, node.get<1>()));
}
TRIGGER_LEAF(has_pop_culture_province) {
	return compare_to_true(node.code(), has_pops_of(ws, p, ws.container.province.demographics, node.get<1>()));
}
TRIGGER_LEAF(has_pop_culture_nation) {
	return compare_to_true(node.code(), has_pops_of(ws, p, ws.container.nation.demographics, node.get<1>()));
}
TRIGGER_LEAF(has_pop_religion_this_pop) {
	return compare_to_true(node.code(), same(read(t, ws.container.pop.religion), read(p, ws.container.pop.religion)));
}
TRIGGER_LEAF(has_pop_religion_this_state) {
	// Differs from the culture version only in the lambda. The type of id it returns, religion
	// instead of culture, decides which entries of the shared demographics table are meant.
	return compare_to_true(node.code(),
		has_pops_like(ws, p, t, ws.container.state_instance.demographics, dcon::state_instance_id{},
		[&](dcon::pop_id x) { return ws.container.pop.religion[x]; }));
}
TRIGGER_LEAF(has_pop_religion_this_province) {
	return compare_to_true(node.code(), has_pops_like(ws, p, t, ws.container.province.demographics, dcon::province_id{},
		[&](dcon::pop_id x) { return ws.container.pop.religion[x]; }));
}
TRIGGER_LEAF(has_pop_religion_this_nation) {
	return compare_to_true(node.code(), has_pops_like(ws, p, t, ws.container.nation.demographics, nation_id{},
		[&](dcon::pop_id x) { return ws.container.pop.religion[x]; }));
}
TRIGGER_LEAF(has_pop_religion_pop) {
	return compare_to_true(node.code(), is_id(read(p, ws.container.pop.religion), node.get<1>()));
}
TRIGGER_LEAF(has_pop_religion_state) {
	// The call reads the same as the culture leaf's; the payload's type is what makes it a
	// question about religion.
	return compare_to_true(node.code(),
		has_pops_of(ws, p, ws.container.state_instance.demographics, node.get<1>()));
}
TRIGGER_LEAF(has_pop_religion_province) {
	return compare_to_true(node.code(),
		has_pops_of(ws, p, ws.container.province.demographics, node.get<1>()));
}
TRIGGER_LEAF(has_pop_religion_nation) {
	return compare_to_true(node.code(),
		has_pops_of(ws, p, ws.container.nation.demographics, node.get<1>()));
}
TRIGGER_LEAF(religion_nation) {
	// This is the nation's own religion, not the dominant religion of its pops, which
	// pop_majority_religion_nation tests. The two can differ.
	return compare_to_true(node.code(), same(read(p, ws.container.nation.religion), node.slot<1>()));
}
TRIGGER_LEAF(religion_nation_reb_rebel) {
	return compare_to_true(node.code(),
		same(read(p, ws.container.nation.religion), read(f, ws.container.rebel_faction.religion)));
}
TRIGGER_LEAF(religion_nation_from_nation) {
	return compare_to_true(node.code(),
		same(read(p, ws.container.nation.religion), read(f, ws.container.nation.religion)));
}
TRIGGER_LEAF(religion_nation_this_nation) {
	return compare_to_true(node.code(),
		same(read(p, ws.container.nation.religion), read(t, ws.container.nation.religion)));
}
// A state has no state religion of its own, so its owner stands in for it. A nation compared with
// one of its own states therefore compares its religion with itself.
TRIGGER_LEAF(religion_nation_this_state) {
	return compare_to_true(node.code(),
		same(read(p, ws.container.nation.religion), read(state_owner(ws, t), ws.container.nation.religion)));
}
TRIGGER_LEAF(religion_nation_this_province) {
	return compare_to_true(node.code(),
		same(read(p, ws.container.nation.religion), read(province_owner(ws, t), ws.container.nation.religion)));
}
// Uses the religion of the nation that owns the pop's province. The pop's own faith is not
// consulted.
TRIGGER_LEAF(religion_nation_this_pop) {
	return compare_to_true(node.code(),
		same(read(p, ws.container.nation.religion), read(pop_owner(ws, t), ws.container.nation.religion)));
}
// The pop in t stands only for its owner, reached through its province; its culture is not read.
// The pop in p is the one whose culture group counts.
TRIGGER_LEAF(is_cultural_union_pop_this_pop) {
	// Only a real union group matches: a culture without a group against a nation without a union is false.
	return compare_to_true(node.code(),
		same_real(group_of(ws, read(p, ws.container.pop.culture)), union_group(ws, identity_of(ws, pop_owner(ws, t)))));
}
// Mixes two fields on purpose: the dominant religion among p's pops against the state religion of
// t. Swapping the slots asks a different question.
TRIGGER_LEAF(pop_majority_religion_this_nation) {
	return compare_to_true(node.code(),
		same(read(p, ws.container.nation.dominant_religion), read(t, ws.container.nation.religion)));
}

// Every leaf above has an entry here, and the three families appear under all four of their
// generated names. A new leaf needs its own line, and a new family needs four.
TRIGGER_INSTANTIATE(has_national_minority_province)
TRIGGER_INSTANTIATE(has_national_minority_state)
TRIGGER_INSTANTIATE(has_national_minority_nation)
TRIGGER_INSTANTIATE(religion_pop)
TRIGGER_INSTANTIATE(religion_pop_reb_rebel)
TRIGGER_INSTANTIATE(religion_pop_from_nation)
TRIGGER_INSTANTIATE(religion_pop_this_nation)
TRIGGER_INSTANTIATE(religion_pop_this_state)
TRIGGER_INSTANTIATE(religion_pop_this_province)
TRIGGER_INSTANTIATE(religion_pop_this_pop)
TRIGGER_INSTANTIATE(is_cultural_union_bool_nation)
TRIGGER_INSTANTIATE(is_cultural_union_pop_this_nation)
TRIGGER_INSTANTIATE(is_cultural_union_nation_this_pop)
TRIGGER_INSTANTIATE(is_cultural_union_nation_this_state)
TRIGGER_INSTANTIATE(is_cultural_union_nation_this_province)
TRIGGER_INSTANTIATE(is_cultural_union_nation_this_nation)
TRIGGER_INSTANTIATE(is_cultural_union_this_from_rebel)
TRIGGER_INSTANTIATE(is_cultural_union_tag_nation)
TRIGGER_INSTANTIATE(is_cultural_union_tag_this_pop)
TRIGGER_INSTANTIATE(is_cultural_union_tag_this_state)
TRIGGER_INSTANTIATE(is_cultural_union_tag_this_province)
TRIGGER_INSTANTIATE(is_cultural_union_tag_this_nation)
TRIGGER_INSTANTIATE(is_state_religion_pop)
TRIGGER_INSTANTIATE(is_state_religion_province)
TRIGGER_INSTANTIATE(is_state_religion_state)
TRIGGER_INSTANTIATE(pop_majority_religion_nation)
TRIGGER_INSTANTIATE(pop_majority_religion_state)
TRIGGER_INSTANTIATE(pop_majority_religion_province)
TRIGGER_INSTANTIATE(pop_majority_culture_nation)
TRIGGER_INSTANTIATE(pop_majority_culture_state)
TRIGGER_INSTANTIATE(pop_majority_culture_province)
TRIGGER_INSTANTIATE(culture_has_union_tag_pop)
TRIGGER_INSTANTIATE(culture_has_union_tag_nation)
TRIGGER_INSTANTIATE(this_culture_union_tag_nation)
TRIGGER_INSTANTIATE(this_culture_union_from_nation)
TRIGGER_INSTANTIATE(this_culture_union_this_nation)
TRIGGER_INSTANTIATE(this_culture_union_this_province)
TRIGGER_INSTANTIATE(this_culture_union_this_state)
TRIGGER_INSTANTIATE(this_culture_union_this_pop)
TRIGGER_INSTANTIATE(this_culture_union_this_union_nation)
TRIGGER_INSTANTIATE(this_culture_union_this_union_province)
TRIGGER_INSTANTIATE(this_culture_union_this_union_state)
TRIGGER_INSTANTIATE(this_culture_union_this_union_pop)
TRIGGER_INSTANTIATE(minorities_nation)
TRIGGER_INSTANTIATE(minorities_state)
TRIGGER_INSTANTIATE(minorities_province)
TRIGGER_INSTANTIATE(someone_can_form_union_tag_from_nation)
TRIGGER_INSTANTIATE(someone_can_form_union_tag_bool_from_nation)
TRIGGER_INSTANTIATE(has_cultural_sphere_nation)
TRIGGER_INSTANTIATE(has_pop_culture_this_pop)
TRIGGER_INSTANTIATE(has_pop_culture_this_state)
TRIGGER_INSTANTIATE(has_pop_culture_this_province)
TRIGGER_INSTANTIATE(has_pop_culture_this_nation)
TRIGGER_INSTANTIATE(has_pop_culture_pop)
TRIGGER_INSTANTIATE(has_pop_culture_state)
TRIGGER_INSTANTIATE(has_pop_culture_province)
TRIGGER_INSTANTIATE(has_pop_culture_nation)
TRIGGER_INSTANTIATE(has_pop_religion_this_pop)
TRIGGER_INSTANTIATE(has_pop_religion_this_state)
TRIGGER_INSTANTIATE(has_pop_religion_this_province)
TRIGGER_INSTANTIATE(has_pop_religion_this_nation)
TRIGGER_INSTANTIATE(has_pop_religion_pop)
TRIGGER_INSTANTIATE(has_pop_religion_state)
TRIGGER_INSTANTIATE(has_pop_religion_province)
TRIGGER_INSTANTIATE(has_pop_religion_nation)
TRIGGER_INSTANTIATE(religion_nation)
TRIGGER_INSTANTIATE(religion_nation_reb_rebel)
TRIGGER_INSTANTIATE(religion_nation_from_nation)
TRIGGER_INSTANTIATE(religion_nation_this_nation)
TRIGGER_INSTANTIATE(religion_nation_this_state)
TRIGGER_INSTANTIATE(religion_nation_this_province)
TRIGGER_INSTANTIATE(religion_nation_this_pop)
TRIGGER_INSTANTIATE(is_cultural_union_pop_this_pop)
TRIGGER_INSTANTIATE(pop_majority_religion_this_nation)

} // namespace trigger
