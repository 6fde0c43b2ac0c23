// Condition codes 647 to 738: accepted cultures against `this`, culture groups, cores of nations and
// states, ownership of provinces, regions and state definitions, armies in states, regiment and
// score comparisons, vassals, relations, taxes, regions, buildings, national focuses and flags.
#include "core/definitions/game_definitions.hpp"
#include "gamerules/state_queries.hpp"
#include "script/trigger_eval_leaf.hpp"
#include "script/trigger_object_tests.hpp"

namespace trigger {

namespace {

// Each leaf takes the main, `this` and `from` slots as p, t and f, follows owners, locations and
// memberships to the value it needs, and hands that with node[0] to a comparison helper. The
// payload begins at node[1] and is an id, a signed number or a float. The slot types are template
// parameters, so one body can serve several forms of slot, and tests that walk lists go through
// apply or pairwise, which call a lambda on single ids. The helpers at the top hold tests that
// several codes share. The list at the end instantiates the leaves.
template<typename S, typename N>
auto units_in_state(sys::state const& ws, S states, N nations) {
	return pairwise(states, nations, [&](int32_t s, int32_t n) {
		return state_has_units_of_nation(ws, dcon::state_instance_id::from_index(s), dcon::nation_id::from_index(n));
	});
}
// Pairs states with identities rather than nations, so callers turn a nation slot into its
// identity with identity_of first. Code 678 does not come through here, as its identity is a
// single payload value and needs no pairing.
template<typename S, typename I>
auto all_core_of(sys::state const& ws, S states, I identities) {
	return pairwise(states, identities, [&](int32_t s, int32_t i) {
		return state_is_all_core_of_nation(ws, dcon::state_instance_id::from_index(s),
			dcon::national_identity_id::from_index(i));
	});
}
// Asks whether the identity of the first nation has a core in the land of the second. The two
// sides are not interchangeable: swapping them asks about the other nation's cores.
template<typename N, typename M>
auto core_in(sys::state const& ws, N nations, M others) {
	return pairwise(identity_of(ws, nations), others, [&](int32_t a, int32_t m) {
		return has_core_in(ws, dcon::national_identity_id::from_index(a), dcon::nation_id::from_index(m));
	});
}

// Regiments of the primary nations against those of the other nations, primary on the left.
template<typename N, typename M>
auto compare_regiments(uint16_t w, sys::state const& ws, N nations, M others) {
	// Both sides are values read from nations, so no payload number takes part. With 12 regiments
	// against 9, a greater-than operator in `w` gives true.
	return compare_op(w, read(nations, ws.container.nation.active_regiments),
		read(others, ws.container.nation.active_regiments));
}

// Tells whether a province belongs to the region with this id by walking its membership rows,
// since a province can have more than one. Without a matching row the answer is false.
template<typename P>
auto in_region(sys::state const& ws, P provinces, uint16_t region) {
	return apply<dcon::province_id>(provinces, [&](dcon::province_id x) {
		// Codes 724 and 725 derive the province from a state's capital or a pop's location, so a
		// null id is answered here, before the membership lookup.
		if(!x)
			return false;
		for(auto row : ws.container.region_membership_of_province(x))
			if(ws.container.region_membership.region[row].value == region)
				return true;
		return false;
	});
}

// The payload word is the key of the flag, so one column of flag variables serves whichever flag
// the script names.
template<typename N>
auto flag_set(sys::state const& ws, N nations, uint16_t flag) {
	return read(nations, ws.container.nation.flag_variables, dcon::national_flag_key(flag));
}

} // namespace

// Asks whether nation p accepts the culture of pop t. The pop's own culture is used here, while
// codes 651 and 655 take the primary culture of the pop's owner.
TRIGGER_LEAF(647) {
	return compare_to_true(node[0], accepted_culture_bit(ws, p, read(t, ws.container.pop.culture)));
}
// From here to 658 the tested culture is the primary culture of a nation reached from t, either
// directly or as the owner of a state, province or pop.
TRIGGER_LEAF(648) {
	return compare_to_true(node[0], accepted_culture_bit(ws, p, primary_culture(ws, t)));
}
TRIGGER_LEAF(649) {
	return compare_to_true(node[0], accepted_culture_bit(ws, p, primary_culture(ws, state_owner(ws, t))));
}
TRIGGER_LEAF(650) {
	return compare_to_true(node[0], accepted_culture_bit(ws, p, primary_culture(ws, province_owner(ws, t))));
}
// Here p is a state, so the accepting nation is its owner. Codes 655 to 658 do the same for a
// province p.
TRIGGER_LEAF(651) {
	return compare_to_true(node[0], accepted_culture_bit(ws, state_owner(ws, p), primary_culture(ws, pop_owner(ws, t))));
}
TRIGGER_LEAF(652) {
	return compare_to_true(node[0], accepted_culture_bit(ws, state_owner(ws, p), primary_culture(ws, t)));
}
TRIGGER_LEAF(653) {
	return compare_to_true(node[0], accepted_culture_bit(ws, state_owner(ws, p), primary_culture(ws, state_owner(ws, t))));
}
TRIGGER_LEAF(654) {
	return compare_to_true(node[0], accepted_culture_bit(ws, state_owner(ws, p), primary_culture(ws, province_owner(ws, t))));
}
TRIGGER_LEAF(655) {
	return compare_to_true(node[0], accepted_culture_bit(ws, province_owner(ws, p), primary_culture(ws, pop_owner(ws, t))));
}
TRIGGER_LEAF(656) {
	return compare_to_true(node[0], accepted_culture_bit(ws, province_owner(ws, p), primary_culture(ws, t)));
}
TRIGGER_LEAF(657) {
	return compare_to_true(node[0], accepted_culture_bit(ws, province_owner(ws, p), primary_culture(ws, state_owner(ws, t))));
}
TRIGGER_LEAF(658) {
	return compare_to_true(node[0], accepted_culture_bit(ws, province_owner(ws, p), primary_culture(ws, province_owner(ws, t))));
}
// The roles turn round for 659 to 662: p is a pop that supplies the culture, and the nation
// reached from t does the accepting.
TRIGGER_LEAF(659) {
	return compare_to_true(node[0], accepted_culture_bit(ws, pop_owner(ws, t), read(p, ws.container.pop.culture)));
}
TRIGGER_LEAF(660) {
	return compare_to_true(node[0], accepted_culture_bit(ws, t, read(p, ws.container.pop.culture)));
}
TRIGGER_LEAF(661) {
	return compare_to_true(node[0], accepted_culture_bit(ws, state_owner(ws, t), read(p, ws.container.pop.culture)));
}
TRIGGER_LEAF(662) {
	return compare_to_true(node[0], accepted_culture_bit(ws, province_owner(ws, t), read(p, ws.container.pop.culture)));
}
// Two lookups are chained, province to dominant culture and culture to group. The payload is a
// group id, so two cultures of one group give the same answer.
TRIGGER_LEAF(663) {
	auto const culture = read(p, ws.container.province.dominant_culture);
	return compare_to_true(node[0], same(read(culture, ws.container.culture_group_membership.group), payload_slot(node[1])));
}
// Uses the state's own dominant_culture column, not the culture of its capital or of its
// provinces.
TRIGGER_LEAF(664) {
	auto const culture = read(p, ws.container.state_instance.dominant_culture);
	return compare_to_true(node[0], same(read(culture, ws.container.culture_group_membership.group), payload_slot(node[1])));
}
// The payload is a national identity. holder_of turns it into the nation that holds it, because
// core_in wants a nation on its right side.
TRIGGER_LEAF(665) {
	return compare_to_true(node[0], core_in(ws, p, holder_of(ws, payload_slot(node[1]))));
}
TRIGGER_LEAF(666) {
	return compare_to_true(node[0], core_in(ws, p, t));
}
TRIGGER_LEAF(667) {
	return compare_to_true(node[0], core_in(ws, p, f));
}
// The payload names a province, and the test is whether both provinces have the same owner, not
// whether they are the same province.
TRIGGER_LEAF(668) {
	auto const other = province_owner(ws, payload_slot(node[1]));
	return compare_to_true(node[0], same(province_owner(ws, p), other));
}
TRIGGER_LEAF(669) {
	return compare_to_true(node[0], is_empty(p));
}
// The pop is judged by the province it lives in; code 673 judges a state by its capital in the
// same way.
TRIGGER_LEAF(670) {
	return compare_to_true(node[0], is_overseas(ws, pop_location(ws, p)));
}
// Tests the primary culture of the pop's owner, not the culture of the pop itself.
TRIGGER_LEAF(671) {
	return compare_to_true(node[0], same(primary_culture(ws, pop_owner(ws, p)), payload_slot(node[1])));
}
// The payload is a percentage and the column is compared as a fraction, hence the division: a
// payload of 25 is compared as 0.25.
TRIGGER_LEAF(672) {
	return compare_values_float(node[0], read(pop_owner(ws, p), ws.container.nation.plurality),
		payload_float(node + 1) / 100.0f);
}
TRIGGER_LEAF(673) {
	return compare_to_true(node[0], is_overseas(ws, read(p, ws.container.state_instance.capital)));
}
TRIGGER_LEAF(674) {
	return compare_regiments(node[0], ws, p, holder_of(ws, payload_slot(node[1])));
}
TRIGGER_LEAF(675) {
	return compare_to_true(node[0], same(read(p, ws.container.state_instance.definition), payload_slot(node[1])));
}
// A pop reaches its state definition through the membership of its province, without going by a
// state instance as code 675 does.
TRIGGER_LEAF(676) {
	auto const definition = read(pop_location(ws, p), ws.container.abstract_state_membership.state);
	return compare_to_true(node[0], same(definition, payload_slot(node[1])));
}
// True when the nation owns every province of the state definition. The first province with a
// different owner ends the walk with false, and a definition with no provinces gives true.
TRIGGER_LEAF(677) {
	auto const definition = dcon::state_definition_id(node[1]);
	return compare_to_true(node[0], apply<dcon::nation_id>(p, [&](dcon::nation_id n) {
		// A null definition gives true, which agrees with the result for a definition that has no
		// provinces.
		if(!definition)
			return true;
		for(auto x : ws.container.abstract_state_membership_of_state(definition))
			if(ws.container.province_ownership.nation[x] != n)
				return false;
		return true;
	}));
}
TRIGGER_LEAF(678) {
	auto const identity = dcon::national_identity_id(node[1]);
	return compare_to_true(node[0], apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id s) {
		return state_is_all_core_of(ws, s, identity);
	}));
}
// Codes 679 to 683 differ in how the nation is found: the from slot, the this slot, or the owner
// of a province, state or pop in the this slot.
TRIGGER_LEAF(679) {
	return compare_to_true(node[0], units_in_state(ws, p, f));
}
TRIGGER_LEAF(680) {
	return compare_to_true(node[0], units_in_state(ws, p, t));
}
TRIGGER_LEAF(681) {
	return compare_to_true(node[0], units_in_state(ws, p, province_owner(ws, t)));
}
TRIGGER_LEAF(682) {
	return compare_to_true(node[0], units_in_state(ws, p, state_owner(ws, t)));
}
// The nation comes from the payload and is the same for all tested states, so it is looked up once
// outside the lambda.
TRIGGER_LEAF(683) {
	return compare_to_true(node[0], units_in_state(ws, p, pop_owner(ws, t)));
}
TRIGGER_LEAF(684) {
	auto const n = ws.container.identity_holder.nation[dcon::national_identity_id(node[1])];
	return compare_to_true(node[0], apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id s) {
		return has_units_in_state(ws, s, n);
	}));
}
TRIGGER_LEAF(685) {
	return compare_regiments(node[0], ws, p, t);
}
TRIGGER_LEAF(686) {
	return compare_regiments(node[0], ws, p, state_owner(ws, t));
}
TRIGGER_LEAF(687) {
	return compare_regiments(node[0], ws, p, province_owner(ws, t));
}
TRIGGER_LEAF(688) {
	return compare_regiments(node[0], ws, p, pop_owner(ws, t));
}
TRIGGER_LEAF(689) {
	return compare_regiments(node[0], ws, p, f);
}
TRIGGER_LEAF(690) {
	return compare_regiments(node[0], ws, p, province_owner(ws, f));
}
// Tension is kept per state, so the province goes through its state membership first. The payload
// is used as written, without the division that code 672 makes.
TRIGGER_LEAF(691) {
	auto const state = read(p, ws.container.province.state_membership);
	return compare_values_float(node[0], read(state, ws.container.state_instance.flashpoint_tension), payload_float(node + 1));
}
TRIGGER_LEAF(692) {
	return compare_to_true(node[0], read(pop_location(ws, p), ws.container.province.is_colonial));
}
TRIGGER_LEAF(693) {
	return compare_to_true(node[0], flag_set(ws, state_owner(ws, p), node[1]));
}
// The tax rate is compared with a signed 16-bit payload and no scaling. Codes 694 to 696 differ in
// the column alone: rich, middle and poor.
TRIGGER_LEAF(694) {
	return compare_values_char_short(node[0], read(pop_owner(ws, p), ws.container.nation.rich_tax), int16_t(node[1]));
}
TRIGGER_LEAF(695) {
	return compare_values_char_short(node[0], read(pop_owner(ws, p), ws.container.nation.middle_tax), int16_t(node[1]));
}
TRIGGER_LEAF(696) {
	return compare_values_char_short(node[0], read(pop_owner(ws, p), ws.container.nation.poor_tax), int16_t(node[1]));
}
// Looks for a core row that joins the pop's province with the payload identity. A null on either
// side gives false before find_core is called.
TRIGGER_LEAF(697) {
	auto const identity = dcon::national_identity_id(node[1]);
	return compare_to_true(node[0], apply<dcon::province_id>(pop_location(ws, p), [&](dcon::province_id x) {
		return x && identity && bool(ws.container.find_core(x, identity));
	}));
}
TRIGGER_LEAF(698) {
	return compare_to_true(node[0], read(p, ws.container.province.is_owner_core));
}
TRIGGER_LEAF(699) {
	return compare_to_true(node[0], all_core_of(ws, p, identity_of(ws, t)));
}
TRIGGER_LEAF(700) {
	return compare_to_true(node[0], all_core_of(ws, p, identity_of(ws, province_owner(ws, t))));
}
TRIGGER_LEAF(701) {
	return compare_to_true(node[0], all_core_of(ws, p, identity_of(ws, pop_owner(ws, t))));
}
TRIGGER_LEAF(702) {
	return compare_to_true(node[0], all_core_of(ws, p, identity_of(ws, f)));
}
// Goes from the province's owner to its ruling party and on to that party's ideology, which is
// matched with the payload.
TRIGGER_LEAF(703) {
	auto const party = read(province_owner(ws, p), ws.container.nation.ruling_party);
	return compare_to_true(node[0], same(read(party, ws.container.political_party.ideology), payload_slot(node[1])));
}
TRIGGER_LEAF(704) {
	// The treasury is the stockpile of the first commodity, money.
	return compare_values_float(node[0],
		read(province_owner(ws, p), ws.container.nation.stockpiles, dcon::commodity_id::from_index(0)),
		payload_float(node + 1));
}
// In 705 to 710 the owner of province p has to be the overlord: the other nation's ruler is read
// and matched with that owner.
TRIGGER_LEAF(705) {
	auto const ruler = read(holder_of(ws, payload_slot(node[1])), ws.container.overlord.ruler);
	return compare_to_true(node[0], same(province_owner(ws, p), ruler));
}
TRIGGER_LEAF(706) {
	return compare_to_true(node[0], same(province_owner(ws, p), read(f, ws.container.overlord.ruler)));
}
TRIGGER_LEAF(707) {
	return compare_to_true(node[0], same(province_owner(ws, p), read(t, ws.container.overlord.ruler)));
}
TRIGGER_LEAF(708) {
	return compare_to_true(node[0], same(province_owner(ws, p), read(province_owner(ws, t), ws.container.overlord.ruler)));
}
TRIGGER_LEAF(709) {
	return compare_to_true(node[0], same(province_owner(ws, p), read(state_owner(ws, t), ws.container.overlord.ruler)));
}
TRIGGER_LEAF(710) {
	return compare_to_true(node[0], same(province_owner(ws, p), read(pop_owner(ws, t), ws.container.overlord.ruler)));
}
// In 711 to 716 the direction is reversed: the ruler of p's owner is read, so the other nation has
// to be the overlord.
TRIGGER_LEAF(711) {
	return compare_to_true(node[0], same(read(province_owner(ws, p), ws.container.overlord.ruler), holder_of(ws, payload_slot(node[1]))));
}
TRIGGER_LEAF(712) {
	return compare_to_true(node[0], same(read(province_owner(ws, p), ws.container.overlord.ruler), f));
}
TRIGGER_LEAF(713) {
	return compare_to_true(node[0], same(read(province_owner(ws, p), ws.container.overlord.ruler), t));
}
TRIGGER_LEAF(714) {
	return compare_to_true(node[0], same(read(province_owner(ws, p), ws.container.overlord.ruler), province_owner(ws, t)));
}
TRIGGER_LEAF(715) {
	return compare_to_true(node[0], same(read(province_owner(ws, p), ws.container.overlord.ruler), state_owner(ws, t)));
}
TRIGGER_LEAF(716) {
	return compare_to_true(node[0], same(read(province_owner(ws, p), ws.container.overlord.ruler), pop_owner(ws, t)));
}
// The payload word is read as signed, so that a negative relation can be written: word 65436
// becomes -100 before the comparison.
TRIGGER_LEAF(717) {
	return compare_values_float(node[0], relation(ws, p, pop_owner(ws, t)), float(int16_t(node[1])));
}
// True for 1825 days, five years of 365, after the last lost war, with the final day included: a
// loss on day 1000 counts up to day 2825. The unset date is ruled out first, or it would be
// treated as a war lost on that date.
TRIGGER_LEAF(718) {
	return compare_to_true(node[0], apply<dcon::nation_id>(pop_owner(ws, p), [&](dcon::nation_id n) {
		auto const loss = ws.container.nation.last_war_loss[n];
		return bool(loss) && loss + 1825 >= ws.current_date;
	}));
}
// The payload picks one technology out of the owner's active ones. Code 720 does the same with
// inventions.
TRIGGER_LEAF(719) {
	return compare_to_true(node[0],
		read(pop_owner(ws, p), ws.container.nation.active_technologies, dcon::technology_id(node[1])));
}
TRIGGER_LEAF(720) {
	return compare_to_true(node[0],
		read(pop_owner(ws, p), ws.container.nation.active_inventions, dcon::invention_id(node[1])));
}
TRIGGER_LEAF(721) {
	return compare_to_true(node[0], read(p, ws.container.nation.is_bankrupt));
}
// True when the pop lives in the capital of its state. The walk goes from location to state to
// capital and then compares with the location it started from.
TRIGGER_LEAF(722) {
	auto const location = pop_location(ws, p);
	auto const capital = read(read(location, ws.container.province.state_membership), ws.container.state_instance.capital);
	return compare_to_true(node[0], same(location, capital));
}
TRIGGER_LEAF(723) {
	return compare_to_true(node[0], in_region(ws, p, node[1]));
}
TRIGGER_LEAF(724) {
	return compare_to_true(node[0], in_region(ws, read(p, ws.container.state_instance.capital), node[1]));
}
TRIGGER_LEAF(725) {
	return compare_to_true(node[0], in_region(ws, pop_location(ws, p), node[1]));
}
// Tests ownership of a whole region row by row and stops at the first province with a different
// owner. A null region gives true, the same as a region without provinces.
TRIGGER_LEAF(726) {
	auto const region = dcon::region_id(node[1]);
	return compare_to_true(node[0], apply<dcon::nation_id>(p, [&](dcon::nation_id n) {
		if(!region)
			return true;
		for(auto row : ws.container.region_membership_of_region(region))
			if(ws.container.province_ownership.nation[ws.container.region_membership.province[row]] != n)
				return false;
		return true;
	}));
}
// The two sides read different columns, `dominant_religion` for p and `religion` for t, so
// swapping the slots changes the question.
TRIGGER_LEAF(727) {
	return compare_to_true(node[0],
		same(read(p, ws.container.nation.dominant_religion), read(t, ws.container.nation.religion)));
}
// The payload is the identity of a second nation and not a threshold. Its holder's score stands on
// the right of the operator, here and in code 729.
TRIGGER_LEAF(728) {
	auto const other = read(holder_of(ws, payload_slot(node[1])), ws.container.nation.military_score);
	return compare_op(node[0], read(p, ws.container.nation.military_score), other);
}
TRIGGER_LEAF(729) {
	auto const other = read(holder_of(ws, payload_slot(node[1])), ws.container.nation.industrial_score);
	return compare_op(node[0], read(p, ws.container.nation.industrial_score), other);
}
TRIGGER_LEAF(730) {
	return compare_to_true(node[0], apply<dcon::nation_id>(p, [&](dcon::nation_id n) { return has_factories(ws, n); }));
}
TRIGGER_LEAF(731) {
	return compare_to_true(node[0], apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id s) {
		return provinces::state_is_coastal(ws, s);
	}));
}
// The level is compared with a zero of its own type, so the expression does not depend on whether
// `read` gives one value or several. Level 1 and level 5 both pass.
TRIGGER_LEAF(732) {
	auto const key = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::bank));
	auto const level = read(p, ws.container.province.building_level, key);
	return compare_to_true(node[0], level != decltype(level)(0));
}
TRIGGER_LEAF(733) {
	auto const key = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::university));
	auto const level = read(p, ws.container.province.building_level, key);
	return compare_to_true(node[0], level != decltype(level)(0));
}
TRIGGER_LEAF(735) {
	return compare_to_true(node[0],
		apply<dcon::province_id>(p, [&](dcon::province_id x) { return has_assigned_leader(ws, x); }));
}
// The focus id sits in the low byte, so the high byte is masked off before the match: a word of
// 0x0203 asks for focus 3. The load-time payload check uses the same mask.
TRIGGER_LEAF(736) {
	return compare_to_true(node[0], same(read(p, ws.container.state_instance.owner_focus), payload_slot(node[1] & 0xFF)));
}
// The focus is kept on the state, so a province is led to its state first; the low byte rule of
// code 736 holds here as well.
TRIGGER_LEAF(737) {
	auto const state = read(p, ws.container.province.state_membership);
	return compare_to_true(node[0], same(read(state, ws.container.state_instance.owner_focus), payload_slot(node[1] & 0xFF)));
}
TRIGGER_LEAF(738) {
	return compare_to_true(node[0], read(p, ws.container.province.flag_variables, dcon::province_flag_key(node[1])));
}

// A leaf added above needs an entry in this list too. Codes from 730 on are named singly because
// 734, in the same ten, is instantiated in another source.
TRIGGER_INSTANTIATE(647)
TRIGGER_INSTANTIATE(648)
TRIGGER_INSTANTIATE(649)
TRIGGER_INSTANTIATE_TENS(65)
TRIGGER_INSTANTIATE_TENS(66)
TRIGGER_INSTANTIATE_TENS(67)
TRIGGER_INSTANTIATE_TENS(68)
TRIGGER_INSTANTIATE_TENS(69)
TRIGGER_INSTANTIATE_TENS(70)
TRIGGER_INSTANTIATE_TENS(71)
TRIGGER_INSTANTIATE_TENS(72)
TRIGGER_INSTANTIATE(730)
TRIGGER_INSTANTIATE(731)
TRIGGER_INSTANTIATE(732)
TRIGGER_INSTANTIATE(733)
// 734 (stored conditions) is defined and instantiated in trigger_eval_fixed_codes.cpp.
TRIGGER_INSTANTIATE(735)
TRIGGER_INSTANTIATE(736)
TRIGGER_INSTANTIATE(737)
TRIGGER_INSTANTIATE(738)

} // namespace trigger
