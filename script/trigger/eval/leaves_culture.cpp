// Condition leaves on cultures and culture groups: primary and accepted cultures, the cultures of pops,
// places and rebels, and cultures' cores.
#include "script/trigger/eval/leaf_support.hpp"

namespace trigger {

using namespace leaf_support;

// The body works out one answer from the slots and the payload, and compare_to_true then applies
// the comparison bits of the node's code word to it, so a leaf states its condition in the
// positive form. The payload culture is taken as a slot because same compares two slots: a stored
// id of 5 is row 4, and id 0 is an empty slot.
TRIGGER_LEAF(is_primary_culture_nation) {
	return compare_to_true(node.code(), same(read(p, ws.container.nation.primary_culture), node.slot<1>()));
}
// The accepted_cultures column is indexed by nation and culture, so this read takes the typed
// culture id as well and its result is already the answer, with no call of same. The nation's
// primary culture is not looked at here.
TRIGGER_LEAF(is_accepted_culture_nation) {
	return compare_to_true(node.code(), read(p, ws.container.nation.accepted_cultures, node.get<1>()));
}
// Compares the pop's own culture with the payload; no nation is read, whatever the name suggests.
// The leaf that asks for the primary culture of the pop's owner is primary_culture_pop.
TRIGGER_LEAF(is_primary_culture_pop) {
	return compare_to_true(node.code(), same(read(p, ws.container.pop.culture), node.slot<1>()));
}
// The payload culture goes on as an id, not as a slot, and state_culture_is decides; the province
// form does the same with province_culture_is. Neither leaf holds a rule of its own.
TRIGGER_LEAF(culture_state) {
	return compare_to_true(node.code(), state_culture_is(ws, p, node.get<1>()));
}
TRIGGER_LEAF(culture_province) {
	return compare_to_true(node.code(), province_culture_is(ws, p, node.get<1>()));
}
// Asks accepts_lanes, which takes the nation before the culture, where is_accepted_culture_nation
// reads the accepted_cultures column itself. The rebel, from and this forms that put a culture to
// a nation call the same helper, so a change to it reaches all of them.
TRIGGER_LEAF(culture_nation) {
	return compare_to_true(node.code(), accepts_lanes(ws, p, node.slot<1>()));
}
// The rebel forms take no culture from the payload: it comes from the faction in f. For a pop, a
// state and a province the match must be exact, against the pop's own culture or the dominant
// culture of the place.
TRIGGER_LEAF(culture_reb_pop) {
	return compare_to_true(node.code(),
		same(read(f, ws.container.rebel_faction.primary_culture), read(p, ws.container.pop.culture)));
}
TRIGGER_LEAF(culture_reb_state) {
	return compare_to_true(node.code(),
		same(read(f, ws.container.rebel_faction.primary_culture), read(p, ws.container.state_instance.dominant_culture)));
}
TRIGGER_LEAF(culture_reb_province) {
	return compare_to_true(node.code(),
		same(read(f, ws.container.rebel_faction.primary_culture), read(p, ws.container.province.dominant_culture)));
}
// A nation is asked through accepts_lanes instead of by a single same, so the rule is that of
// culture_nation with the faction's primary culture in place of the payload's.
TRIGGER_LEAF(culture_reb_nation) {
	return compare_to_true(node.code(), accepts_lanes(ws, p, read(f, ws.container.rebel_faction.primary_culture)));
}
// Here p indexes pops and f is the nation that is asked, though the name mentions only the nation.
// Exchanging the two would read the pop column with a nation's row.
TRIGGER_LEAF(culture_from_nation) {
	return compare_to_true(node.code(), accepts_lanes(ws, f, read(p, ws.container.pop.culture)));
}
// One body serves four leaves, with the endings _nation, _state, _pop and _province. It must use
// this_nation and not t, because t is a row of a different kind in each of them.
TRIGGER_THIS_NATION_FAMILY(culture_pop_this,
	return compare_to_true(node.code(), accepts_lanes(ws, this_nation, read(p, ws.container.pop.culture)));)
TRIGGER_LEAF(culture_group_nation) {
	// Goes from the nation to its primary culture and from there to the group, since the payload
	// names a group. If the primary culture is row 4 and belongs to group row 1, the payload must
	// name group row 1, stored as id 2.
	return compare_to_true(node.code(), same(group_of(ws, primary_culture(ws, p)), node.slot<1>()));
}
TRIGGER_LEAF(culture_group_pop) {
	return compare_to_true(node.code(), same(group_of(ws, read(p, ws.container.pop.culture)), node.slot<1>()));
}
// Both sides are reduced to their groups before they are compared, so two different cultures of
// one group match: cultures 4 and 6, both of group 1, compare as 1 with 1.
TRIGGER_LEAF(culture_group_nation_reb_rebel) {
	return compare_to_true(node.code(), same(group_of(ws, primary_culture(ws, p)),
		group_of(ws, read(f, ws.container.rebel_faction.primary_culture))));
}
TRIGGER_LEAF(culture_group_pop_reb_rebel) {
	return compare_to_true(node.code(), same(group_of(ws, read(p, ws.container.pop.culture)),
		group_of(ws, read(f, ws.container.rebel_faction.primary_culture))));
}
// Nations go to culture_group_vs_nation and pops to pop_group_vs_nation, with the tested slot
// before the nation it is held against. The two this families below call the same pair, which
// keeps the from and this forms under one rule.
TRIGGER_LEAF(culture_group_nation_from_nation) {
	return compare_to_true(node.code(), culture_group_vs_nation(ws, p, f));
}
TRIGGER_LEAF(culture_group_pop_from_nation) {
	return compare_to_true(node.code(), pop_group_vs_nation(ws, p, f));
}
TRIGGER_THIS_NATION_FAMILY(culture_group_nation_this,
	return compare_to_true(node.code(), culture_group_vs_nation(ws, p, this_nation));)
TRIGGER_THIS_NATION_FAMILY(culture_group_pop_this,
	return compare_to_true(node.code(), pop_group_vs_nation(ws, p, this_nation));)
TRIGGER_LEAF(is_primary_culture_bool_pop) {
	// No payload is needed, as the culture to match is found through the owner. The pop brings its
	// own culture, while the province and state forms bring the dominant culture and use the owner
	// lookup of their own kind.
	return compare_to_true(node.code(), same(read(p, ws.container.pop.culture), primary_culture(ws, pop_owner(ws, p))));
}
TRIGGER_LEAF(is_primary_culture_bool_province) {
	return compare_to_true(node.code(),
		same(read(p, ws.container.province.dominant_culture), primary_culture(ws, province_owner(ws, p))));
}
TRIGGER_LEAF(is_primary_culture_bool_state) {
	return compare_to_true(node.code(),
		same(read(p, ws.container.state_instance.dominant_culture), primary_culture(ws, state_owner(ws, p))));
}
// This pop is asked for its own culture, not for the primary culture of its nation. The three
// leaves below use the nation behind t, so folding all four into one family would change the
// answer for a pop whose culture is not its nation's primary one.
TRIGGER_LEAF(is_primary_culture_nation_this_pop) {
	return compare_to_true(node.code(), same(read(t, ws.container.pop.culture), primary_culture(ws, p)));
}
TRIGGER_LEAF(is_primary_culture_nation_this_nation) {
	return compare_to_true(node.code(), primary_culture_vs_nation(ws, primary_culture(ws, p), nation_behind(ws, t)));
}
TRIGGER_LEAF(is_primary_culture_nation_this_state) {
	return compare_to_true(node.code(), primary_culture_vs_nation(ws, primary_culture(ws, p), nation_behind(ws, t)));
}
TRIGGER_LEAF(is_primary_culture_nation_this_province) {
	return compare_to_true(node.code(), primary_culture_vs_nation(ws, primary_culture(ws, p), nation_behind(ws, t)));
}
// Holds the dominant culture of the state against this nation; who owns the state plays no part.
// The province family below works in the same way.
TRIGGER_THIS_NATION_FAMILY(is_primary_culture_state_this,
	return compare_to_true(node.code(),
		primary_culture_vs_nation(ws, read(p, ws.container.state_instance.dominant_culture), this_nation));)
TRIGGER_THIS_NATION_FAMILY(is_primary_culture_province_this,
	return compare_to_true(node.code(),
		primary_culture_vs_nation(ws, read(p, ws.container.province.dominant_culture), this_nation));)
TRIGGER_THIS_NATION_FAMILY(is_primary_culture_pop_this,
	return compare_to_true(node.code(), primary_culture_vs_nation(ws, read(p, ws.container.pop.culture), this_nation));)
TRIGGER_LEAF(is_accepted_culture_bool_pop) {
	// accepted_culture_bit takes the nation first and the culture second. The nation is always the
	// owner in these three leaves, found from the same row that supplies the culture.
	return compare_to_true(node.code(), accepted_culture_bit(ws, pop_owner(ws, p), read(p, ws.container.pop.culture)));
}
TRIGGER_LEAF(is_accepted_culture_bool_province) {
	return compare_to_true(node.code(),
		accepted_culture_bit(ws, province_owner(ws, p), read(p, ws.container.province.dominant_culture)));
}
TRIGGER_LEAF(is_accepted_culture_bool_state) {
	return compare_to_true(node.code(),
		accepted_culture_bit(ws, state_owner(ws, p), read(p, ws.container.state_instance.dominant_culture)));
}
TRIGGER_LEAF(has_culture_core_bool_pop) {
	// pairwise hands over bare row numbers, the province where the pop lives and the pop's
	// culture. Both are int32_t, so the compiler would not notice an exchange of x and c;
	// from_index gives each its id type again.
	return compare_to_true(node.code(),
		pairwise(pop_location(ws, p), read(p, ws.container.pop.culture), [&](int32_t x, int32_t c) {
		return province_is_core_of_culture(ws, dcon::province_id::from_index(x), dcon::culture_id::from_index(c));
	}));
}
// Here p indexes provinces already, so there is no pop_location step, and the culture is that of
// this pop.
TRIGGER_LEAF(has_culture_core_bool_this_pop) {
	return compare_to_true(node.code(), pairwise(p, read(t, ws.container.pop.culture), [&](int32_t x, int32_t c) {
		return province_is_core_of_culture(ws, dcon::province_id::from_index(x), dcon::culture_id::from_index(c));
	}));
}
TRIGGER_LEAF(primary_culture_from_nation) {
	return compare_to_true(node.code(),
		same(read(p, ws.container.nation.primary_culture), read(f, ws.container.nation.primary_culture)));
}
// f is a province, so its owner must be found before nation.primary_culture can be read.
TRIGGER_LEAF(primary_culture_from_province) {
	return compare_to_true(node.code(),
		same(read(p, ws.container.nation.primary_culture), read(province_owner(ws, f), ws.container.nation.primary_culture)));
}
// This pop is again asked for its own culture. The three leaves below ask for the primary culture
// of a nation: t itself, the owner of the state or the owner of the province.
TRIGGER_LEAF(is_accepted_culture_nation_this_pop) {
	return compare_to_true(node.code(), accepted_culture_bit(ws, p, read(t, ws.container.pop.culture)));
}
TRIGGER_LEAF(is_accepted_culture_nation_this_nation) {
	return compare_to_true(node.code(), accepted_culture_bit(ws, p, primary_culture(ws, t)));
}
TRIGGER_LEAF(is_accepted_culture_nation_this_state) {
	return compare_to_true(node.code(), accepted_culture_bit(ws, p, primary_culture(ws, state_owner(ws, t))));
}
TRIGGER_LEAF(is_accepted_culture_nation_this_province) {
	return compare_to_true(node.code(), accepted_culture_bit(ws, p, primary_culture(ws, province_owner(ws, t))));
}
// The owner of the state is asked whether it accepts the primary culture of this nation; the
// state's dominant culture is not read. The pop family below runs the other way and asks this
// nation about the pop's culture.
TRIGGER_THIS_NATION_FAMILY(is_accepted_culture_state_this,
	return compare_to_true(node.code(), accepted_culture_bit(ws, state_owner(ws, p), primary_culture(ws, this_nation)));)
TRIGGER_THIS_NATION_FAMILY(is_accepted_culture_province_this,
	return compare_to_true(node.code(),
		accepted_culture_bit(ws, province_owner(ws, p), primary_culture(ws, this_nation)));)
TRIGGER_THIS_NATION_FAMILY(is_accepted_culture_pop_this,
	return compare_to_true(node.code(), accepted_culture_bit(ws, this_nation, read(p, ws.container.pop.culture)));)
TRIGGER_LEAF(culture_group_province) {
	// The culture is kept as a slot because it is the index of the second read, from culture to
	// group.
	auto const culture = read(p, ws.container.province.dominant_culture);
	return compare_to_true(node.code(),
		same(read(culture, ws.container.culture_group_membership.group), node.slot<1>()));
}
TRIGGER_LEAF(culture_group_state) {
	auto const culture = read(p, ws.container.state_instance.dominant_culture);
	return compare_to_true(node.code(),
		same(read(culture, ws.container.culture_group_membership.group), node.slot<1>()));
}
// Asks about the owner, not the pop: a pop of culture row 4 in a nation whose primary culture is
// row 7 matches a payload of row 7, while is_primary_culture_pop would match row 4.
TRIGGER_LEAF(primary_culture_pop) {
	return compare_to_true(node.code(), same(primary_culture(ws, pop_owner(ws, p)), node.slot<1>()));
}

// Each leaf above has a line here under its full name. A leaf written singly takes one line and a
// this family takes four, one for each ending, so a new family must add all four.
TRIGGER_INSTANTIATE(is_primary_culture_nation)
TRIGGER_INSTANTIATE(is_accepted_culture_nation)
TRIGGER_INSTANTIATE(is_primary_culture_pop)
TRIGGER_INSTANTIATE(culture_state)
TRIGGER_INSTANTIATE(culture_province)
TRIGGER_INSTANTIATE(culture_nation)
TRIGGER_INSTANTIATE(culture_reb_pop)
TRIGGER_INSTANTIATE(culture_reb_state)
TRIGGER_INSTANTIATE(culture_reb_province)
TRIGGER_INSTANTIATE(culture_reb_nation)
TRIGGER_INSTANTIATE(culture_from_nation)
TRIGGER_INSTANTIATE(culture_pop_this_nation)
TRIGGER_INSTANTIATE(culture_pop_this_state)
TRIGGER_INSTANTIATE(culture_pop_this_pop)
TRIGGER_INSTANTIATE(culture_pop_this_province)
TRIGGER_INSTANTIATE(culture_group_nation)
TRIGGER_INSTANTIATE(culture_group_pop)
TRIGGER_INSTANTIATE(culture_group_nation_reb_rebel)
TRIGGER_INSTANTIATE(culture_group_pop_reb_rebel)
TRIGGER_INSTANTIATE(culture_group_nation_from_nation)
TRIGGER_INSTANTIATE(culture_group_pop_from_nation)
TRIGGER_INSTANTIATE(culture_group_nation_this_nation)
TRIGGER_INSTANTIATE(culture_group_pop_this_nation)
TRIGGER_INSTANTIATE(culture_group_nation_this_province)
TRIGGER_INSTANTIATE(culture_group_pop_this_province)
TRIGGER_INSTANTIATE(culture_group_nation_this_state)
TRIGGER_INSTANTIATE(culture_group_pop_this_state)
TRIGGER_INSTANTIATE(culture_group_nation_this_pop)
TRIGGER_INSTANTIATE(culture_group_pop_this_pop)
TRIGGER_INSTANTIATE(is_primary_culture_bool_pop)
TRIGGER_INSTANTIATE(is_primary_culture_bool_province)
TRIGGER_INSTANTIATE(is_primary_culture_bool_state)
TRIGGER_INSTANTIATE(is_primary_culture_nation_this_pop)
TRIGGER_INSTANTIATE(is_primary_culture_nation_this_nation)
TRIGGER_INSTANTIATE(is_primary_culture_nation_this_state)
TRIGGER_INSTANTIATE(is_primary_culture_nation_this_province)
TRIGGER_INSTANTIATE(is_primary_culture_state_this_pop)
TRIGGER_INSTANTIATE(is_primary_culture_state_this_nation)
TRIGGER_INSTANTIATE(is_primary_culture_state_this_state)
TRIGGER_INSTANTIATE(is_primary_culture_state_this_province)
TRIGGER_INSTANTIATE(is_primary_culture_province_this_pop)
TRIGGER_INSTANTIATE(is_primary_culture_province_this_nation)
TRIGGER_INSTANTIATE(is_primary_culture_province_this_state)
TRIGGER_INSTANTIATE(is_primary_culture_province_this_province)
TRIGGER_INSTANTIATE(is_primary_culture_pop_this_pop)
TRIGGER_INSTANTIATE(is_primary_culture_pop_this_nation)
TRIGGER_INSTANTIATE(is_primary_culture_pop_this_state)
TRIGGER_INSTANTIATE(is_primary_culture_pop_this_province)
TRIGGER_INSTANTIATE(is_accepted_culture_bool_pop)
TRIGGER_INSTANTIATE(is_accepted_culture_bool_province)
TRIGGER_INSTANTIATE(is_accepted_culture_bool_state)
TRIGGER_INSTANTIATE(has_culture_core_bool_pop)
TRIGGER_INSTANTIATE(has_culture_core_bool_this_pop)
TRIGGER_INSTANTIATE(primary_culture_from_nation)
TRIGGER_INSTANTIATE(primary_culture_from_province)
TRIGGER_INSTANTIATE(is_accepted_culture_nation_this_pop)
TRIGGER_INSTANTIATE(is_accepted_culture_nation_this_nation)
TRIGGER_INSTANTIATE(is_accepted_culture_nation_this_state)
TRIGGER_INSTANTIATE(is_accepted_culture_nation_this_province)
TRIGGER_INSTANTIATE(is_accepted_culture_state_this_pop)
TRIGGER_INSTANTIATE(is_accepted_culture_state_this_nation)
TRIGGER_INSTANTIATE(is_accepted_culture_state_this_state)
TRIGGER_INSTANTIATE(is_accepted_culture_state_this_province)
TRIGGER_INSTANTIATE(is_accepted_culture_province_this_pop)
TRIGGER_INSTANTIATE(is_accepted_culture_province_this_nation)
TRIGGER_INSTANTIATE(is_accepted_culture_province_this_state)
TRIGGER_INSTANTIATE(is_accepted_culture_province_this_province)
TRIGGER_INSTANTIATE(is_accepted_culture_pop_this_pop)
TRIGGER_INSTANTIATE(is_accepted_culture_pop_this_nation)
TRIGGER_INSTANTIATE(is_accepted_culture_pop_this_state)
TRIGGER_INSTANTIATE(is_accepted_culture_pop_this_province)
TRIGGER_INSTANTIATE(culture_group_province)
TRIGGER_INSTANTIATE(culture_group_state)
TRIGGER_INSTANTIATE(primary_culture_pop)

} // namespace trigger
