// Condition leaves on a nation's standing: rank, prestige, infamy, technologies, flags, variables, modifiers and tag.
#include "script/trigger/eval/leaf_support.hpp"

namespace trigger {

using namespace leaf_support;

// With a payload of 8 a nation of rank 3 passes the default comparison, as 8 >= 3, while rank 9
// fails. Swapping the operands would make the condition favour the nations further down the
// ranking.
TRIGGER_LEAF(rank_nation) {
	// The payload stands on the left: the default ge holds for ranks up to the payload.
	return compare_op(node.code(), int32_t(node.get<1>()), read(p, ws.container.nation.rank));
}
TRIGGER_LEAF(invention_technology_nation) {
	// The third argument of read picks the payload's technology within the nation's set, so the
	// result is a yes or no for that single entry. invention_invention_nation does the same on the
	// separate active_inventions set.
	return compare_to_true(node.code(), read(p, ws.container.nation.active_technologies, node.get<1>()));
}
TRIGGER_LEAF(tech_school_nation) {
	// A nation has one school in this column, so the test is equality with the payload and not
	// membership in a set.
	return compare_to_true(node.code(), same(read(p, ws.container.nation.tech_school), node.slot<1>()));
}
TRIGGER_LEAF(has_unclaimed_cores_nation) {
	return compare_to_true(node.code(), apply<dcon::nation_id>(p, [&](dcon::nation_id n) {
		// The helper needs the nation and its identity, and the identity is looked up backwards
		// from the nation through the holder relation.
		return has_unclaimed_cores(ws, n, ws.container.nation.rev_identity_holder_nation[n]);
	}));
}
TRIGGER_LEAF(exists_bool_nation) {
	// A nation counts as existing while it owns at least one province, so its record alone is not
	// enough.
	auto const count = read(p, ws.container.nation.owned_province_count);
	using I = decltype(count);
	// The zero is built in the type read returned, so both sides of the comparison match whichever
	// type that is.
	return compare_to_true(node.code(), count != I(0));
}
TRIGGER_LEAF(exists_tag) {
	// Existence depends on the payload alone: the tag is resolved to its holder and that nation's
	// province count is tested. Neither p nor another scope plays a part, so the answer is the
	// same wherever the condition is placed.
	auto const holder = holder_of(ws, node.slot<1>());
	return compare_to_true(node.code(), read(holder, ws.container.nation.owned_province_count) != 0);
}
TRIGGER_LEAF(has_country_flag_nation) {
	return compare_to_true(node.code(), read(p, ws.container.nation.flag_variables, node.get<1>()));
}
TRIGGER_LEAF(prestige_nation) {
	return compare_values_float(node.code(), read(p, ws.container.nation.prestige), node.get<1>());
}
TRIGGER_LEAF(prestige_from_nation) {
	// prestige_against does the comparison between the two nations and takes the operator code for
	// it, so the node carries no threshold. Here p is the left nation and f the one it is measured
	// against.
	return prestige_against(ws, node.code(), p, f);
}
TRIGGER_THIS_NATION_FAMILY(prestige_this, return prestige_against(ws, node.code(), p, this_nation);)
TRIGGER_LEAF(badboy_nation) {
	return compare_values_float(node.code(), read(p, ws.container.nation.infamy), node.get<1>());
}
TRIGGER_LEAF(has_country_modifier_nation) {
	// The test runs nation by nation, because has_dated_modifier works on the modifier collection
	// of one nation and not on a column of single values.
	return compare_to_true(node.code(), apply<dcon::nation_id>(p, [&](dcon::nation_id n) {
		return has_dated_modifier(ws.container.nation.current_modifiers.get(n), node.get<1>());
	}));
}
TRIGGER_LEAF(tag_tag_nation) {
	// The nation is converted to its identity and compared with the tag in the payload. This is
	// the reverse of the route through holder_of, and needs just a lookup from the nation's side.
	return compare_to_true(node.code(), same(identity_of(ws, p), node.slot<1>()));
}
TRIGGER_LEAF(tag_nation_this_nation) {
	return compare_to_true(node.code(), same(p, t));
}
TRIGGER_LEAF(tag_nation_this_province) {
	// Here t is a province and p a nation, so the province is replaced by its owner to get two
	// values of the same kind. tag_nation_from_province does the same for f.
	return compare_to_true(node.code(), same(province_owner(ws, t), p));
}
TRIGGER_LEAF(tag_nation_from_nation) {
	return compare_to_true(node.code(), same(p, f));
}
TRIGGER_LEAF(tag_nation_from_province) {
	return compare_to_true(node.code(), same(province_owner(ws, f), p));
}
TRIGGER_LEAF(ai_nation) {
	// There is no stored flag for computer control in use here: the answer is the negation of
	// is_player_controlled.
	return compare_to_true(node.code(), lnot(read(p, ws.container.nation.is_player_controlled)));
}
TRIGGER_LEAF(nationalvalue_nation) {
	return compare_to_true(node.code(), same(read(p, ws.container.nation.national_value), node.slot<1>()));
}
TRIGGER_LEAF(civilized_nation) {
	return compare_to_true(node.code(), read(p, ws.container.nation.is_civilized));
}
TRIGGER_LEAF(civilized_pop) {
	return compare_to_true(node.code(), read(pop_owner(ws, p), ws.container.nation.is_civilized));
}
TRIGGER_LEAF(civilized_province) {
	// The owner's status decides, so a province under foreign occupation keeps the answer of the
	// nation owning it.
	return compare_to_true(node.code(), read(province_owner(ws, p), ws.container.nation.is_civilized));
}
TRIGGER_LEAF(colonial_nation_nation) {
	return compare_to_true(node.code(), read(p, ws.container.nation.is_colonial_nation));
}
TRIGGER_LEAF(civilization_progress_nation) {
	auto const key =
		dcon::national_modifier_value_key(uint32_t(sys::national_mod_offsets::civilization_progress_modifier));
	// The number compared is one entry of the nation's modifier values, found by the key built
	// above, and it is used without scaling.
	return compare_values_float(node.code(), read_keyed(p, ws.container.nation.modifier_values, key), node.get<1>());
}
TRIGGER_LEAF(check_variable) {
	// The payload holds the threshold at position 1 and the variable's key at position 3. The
	// positions must agree with how the node was built; upper_house uses the same arrangement.
	return compare_values_float(node.code(),
		read_keyed(p, ws.container.nation.variables, node.get<3>()), node.get<1>());
}
TRIGGER_LEAF(nationalvalue_pop) {
	return compare_to_true(node.code(),
		same(read(pop_owner(ws, p), ws.container.nation.national_value), node.slot<1>()));
}
TRIGGER_LEAF(nationalvalue_province) {
	return compare_to_true(node.code(),
		same(read(province_owner(ws, p), ws.container.nation.national_value), node.slot<1>()));
}
TRIGGER_LEAF(tag_tag_pop) {
	// Two steps are needed, from pop to owner and from owner to identity, before the tag can be
	// compared.
	return compare_to_true(node.code(), same(identity_of(ws, pop_owner(ws, p)), node.slot<1>()));
}
TRIGGER_LEAF(has_country_flag_pop) {
	return compare_to_true(node.code(),
		read(pop_owner(ws, p), ws.container.nation.flag_variables, node.get<1>()));
}
TRIGGER_LEAF(has_country_flag_province) {
	return compare_to_true(node.code(),
		read(province_owner(ws, p), ws.container.nation.flag_variables, node.get<1>()));
}
TRIGGER_LEAF(has_country_modifier_province) {
	// The owner is found first and apply then visits nations, not provinces, so the lambda is the
	// same as in has_country_modifier_nation.
	return compare_to_true(node.code(), apply<dcon::nation_id>(province_owner(ws, p), [&](dcon::nation_id n) {
		return has_dated_modifier(ws.container.nation.current_modifiers.get(n), node.get<1>());
	}));
}
TRIGGER_LEAF(invention_invention_nation) {
	return compare_to_true(node.code(), read(p, ws.container.nation.active_inventions, node.get<1>()));
}
TRIGGER_LEAF(invention_technology_province) {
	return compare_to_true(node.code(),
		read(province_owner(ws, p), ws.container.nation.active_technologies, node.get<1>()));
}
TRIGGER_LEAF(invention_invention_province) {
	return compare_to_true(node.code(),
		read(province_owner(ws, p), ws.container.nation.active_inventions, node.get<1>()));
}
TRIGGER_LEAF(has_country_flag_state) {
	// The state form reaches the flag through flag_set and state_owner, while the nation, pop and
	// province forms read the flag column directly. A change to how flags are stored has to cover
	// both paths.
	return compare_to_true(node.code(), flag_set(ws, state_owner(ws, p), node.get<1>()));
}
TRIGGER_LEAF(invention_technology_pop) {
	return compare_to_true(node.code(),
		read(pop_owner(ws, p), ws.container.nation.active_technologies, node.get<1>()));
}
TRIGGER_LEAF(invention_invention_pop) {
	return compare_to_true(node.code(),
		read(pop_owner(ws, p), ws.container.nation.active_inventions, node.get<1>()));
}

// Each name defined above has its line here, and the prestige_this family stands under its scope
// suffixes. A leaf added above needs an entry as well.
TRIGGER_INSTANTIATE(rank_nation)
TRIGGER_INSTANTIATE(invention_technology_nation)
TRIGGER_INSTANTIATE(tech_school_nation)
TRIGGER_INSTANTIATE(has_unclaimed_cores_nation)
TRIGGER_INSTANTIATE(exists_bool_nation)
TRIGGER_INSTANTIATE(exists_tag)
TRIGGER_INSTANTIATE(has_country_flag_nation)
TRIGGER_INSTANTIATE(prestige_nation)
TRIGGER_INSTANTIATE(prestige_from_nation)
TRIGGER_INSTANTIATE(prestige_this_nation)
TRIGGER_INSTANTIATE(prestige_this_state)
TRIGGER_INSTANTIATE(prestige_this_province)
TRIGGER_INSTANTIATE(prestige_this_pop)
TRIGGER_INSTANTIATE(badboy_nation)
TRIGGER_INSTANTIATE(has_country_modifier_nation)
TRIGGER_INSTANTIATE(tag_tag_nation)
TRIGGER_INSTANTIATE(tag_nation_this_nation)
TRIGGER_INSTANTIATE(tag_nation_this_province)
TRIGGER_INSTANTIATE(tag_nation_from_nation)
TRIGGER_INSTANTIATE(tag_nation_from_province)
TRIGGER_INSTANTIATE(ai_nation)
TRIGGER_INSTANTIATE(nationalvalue_nation)
TRIGGER_INSTANTIATE(civilized_nation)
TRIGGER_INSTANTIATE(civilized_pop)
TRIGGER_INSTANTIATE(civilized_province)
TRIGGER_INSTANTIATE(colonial_nation_nation)
TRIGGER_INSTANTIATE(civilization_progress_nation)
TRIGGER_INSTANTIATE(check_variable)
TRIGGER_INSTANTIATE(nationalvalue_pop)
TRIGGER_INSTANTIATE(nationalvalue_province)
TRIGGER_INSTANTIATE(tag_tag_pop)
TRIGGER_INSTANTIATE(has_country_flag_pop)
TRIGGER_INSTANTIATE(has_country_flag_province)
TRIGGER_INSTANTIATE(has_country_modifier_province)
TRIGGER_INSTANTIATE(invention_invention_nation)
TRIGGER_INSTANTIATE(invention_technology_province)
TRIGGER_INSTANTIATE(invention_invention_province)
TRIGGER_INSTANTIATE(has_country_flag_state)
TRIGGER_INSTANTIATE(invention_technology_pop)
TRIGGER_INSTANTIATE(invention_invention_pop)

} // namespace trigger
