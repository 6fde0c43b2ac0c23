// Effects that declare wars, add a war goal to a running war, impose truces, call a nation's allies
// into its wars and switch the world's great-war and world-war rules. The primary is a nation; the
// target T is named by a target form. A war goal in the payload is (cb type, province, tag): the goal
// claims the province's state definition, names the tag and has the tag's holder as its secondary
// nation. They draw nothing.
#include "gamerules/diplomacy/requests.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/effects/targets.hpp"

namespace effect {

namespace {

struct goal {
	dcon::cb_type_id cb;
	dcon::state_definition_id state;
	dcon::national_identity_id tag;
	dcon::nation_id secondary;
};
// The goal in three payload words; its cb type is none for 0 or a word beyond the cb types.
goal goal_at(sys::state const& ws, uint16_t const* words) noexcept {
	goal g;
	g.cb = words[0] <= ws.container.cb_type_size() ? dcon::cb_type_id(words[0]) : dcon::cb_type_id{};
	auto const province = province_word(ws, words[1]);
	g.state = province ? ws.container.abstract_state_membership.state[province] : dcon::state_definition_id{};
	g.tag = identity_word(ws, words[2]);
	g.secondary = identity_holder(ws, g.tag);
	return g;
}

bool owns_land(sys::state const& ws, dcon::nation_id n) noexcept {
	return n && ws.container.nation.owned_province_count[n] != 0;
}
// A new war has a war row and the participations of its two leaders.
bool room_for_a_war(sys::state const& ws) noexcept {
	auto const& c = ws.container;
	return c.war.m_first_free.is_valid() && c.war_participant_size() + 2 <= decltype(c.war_participant)::capacity;
}

// Payload layouts of a declaration: the tag codes carry the target's tag before the defender's goal.
template<target_form form>
constexpr int32_t defender_goal_word = form == target_form::tag ? 2 : 1;
template<target_form form>
constexpr int32_t attacker_goal_word = defender_goal_word<form> + 3;

// A declares war on T: the attacker goal joins a war the two already fight against each other, or
// starts a new one after T has left every war in which it stands at A's side. The defender goal and
// the calls to arms follow in either case. Nothing happens without a free war row.
template<target_form form, bool call_attacker_allies>
uint32_t declare(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	auto const a = nation_slot(ws, p);
	auto const target = target_nation<form>(ws, node + 1, t, f);
	if(!owns_land(ws, a) || !owns_land(ws, target) || a == target)
		return 0;
	auto const attacker_goal = goal_at(ws, node + attacker_goal_word<form>);
	auto const defender_goal = goal_at(ws, node + defender_goal_word<form>);

	auto w = military::find_war_between(ws, a, target);
	if(w) {
		if(attacker_goal.cb)
			military::add_wargoal(ws, w, a, target, attacker_goal.cb, attacker_goal.state, attacker_goal.tag,
				attacker_goal.secondary);
	} else {
		if(!room_for_a_war(ws))
			return 0;
		military::remove_from_allied_wars(ws, a, target);
		w = military::create_war(ws, a, target, attacker_goal.cb, attacker_goal.state, attacker_goal.tag,
			attacker_goal.secondary);
		if(!w)
			return 0;
	}
	if(defender_goal.cb)
		military::add_wargoal(ws, w, target, a, defender_goal.cb, defender_goal.state, defender_goal.tag,
			defender_goal.secondary);
	military::call_defender_allies(ws, w);
	if constexpr(call_attacker_allies)
		military::call_attacker_allies(ws, w);
	return 0;
}
template<target_form form>
uint32_t declare_with_allies(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	return declare<form, true>(node, ws, p, t, f);
}
template<target_form form>
uint32_t declare_without_allies(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	return declare<form, false>(node, ws, p, t, f);
}

// A truce of the payload's months between T and the primary nation, both owning land; it only ever
// ends later than a truce the pair already has.
template<target_form form>
uint32_t truce(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	auto const a = nation_slot(ws, p);
	auto const target = target_nation<form>(ws, node + 1, t, f);
	if(!owns_land(ws, a) || !owns_land(ws, target) || a == target)
		return 0;
	uint16_t const months = node[form == target_form::tag ? 2 : 1];
	military::set_truce(ws, target, a, truce_days(months));
	return 0;
}

// The ally may be called into war w on one side: no truce with the opposing leader, sides that fit its
// other wars, and the war's attacker is neither its sphere leader nor its overlord.
bool may_call(sys::state const& ws, dcon::nation_id ally, dcon::war_id w, bool as_attacker) {
	auto const& c = ws.container;
	auto const attacker = c.war.primary_attacker[w];
	auto const opponent = as_attacker ? c.war.primary_defender[w] : attacker;
	return !military::has_truce_with(ws, ally, opponent) && military::war_sides_compatible(ws, ally, w, as_attacker) &&
		c.nation.in_sphere_of[ally] != attacker && c.overlord.ruler[ally] != attacker;
}
void post_call(sys::state& ws, dcon::nation_id leader, dcon::nation_id ally, dcon::war_id w) {
	diplomatic_message::message m;
	m.kind = diplomatic_message::call_ally_request;
	m.from = leader;
	m.to = ally;
	diplomatic_message::set_war(m, w);
	diplomatic_message::post(ws, m);
}

} // namespace

EFFECT_TARGET_FORMS(war, declare_with_allies)
EFFECT_TARGET_FORMS(war_no_ally, declare_without_allies)
EFFECT_TARGET_FORMS(war_truce, truce)

// The from nation adds a goal against the primary nation to the war the two fight against each other,
// with the primary nation as the goal's secondary nation; nothing when they fight no such war.
EFFECT_RUN(add_war_goal) {
	auto const target = nation_slot(ws, p);
	auto const adder = nation_slot(ws, f);
	auto const cb = node[1] <= ws.container.cb_type_size() ? dcon::cb_type_id(node[1]) : dcon::cb_type_id{};
	if(!target || !adder || target == adder || !cb)
		return 0;
	if(auto const w = military::find_war_between(ws, target, adder))
		military::add_wargoal(ws, w, adder, target, cb, dcon::state_definition_id{}, dcon::national_identity_id{},
			target);
	return 0;
}

// The primary nation asks each ally, in the order of its relations, to join each war it leads, in the
// order of its wars. An answer given at once may change the lists, so both are read afresh by position.
EFFECT_RUN(war_call_allies) {
	auto const a = nation_slot(ws, p);
	if(!a)
		return 0;
	auto const& c = ws.container;
	for(size_t i = 0; i < c.diplomatic_relation_of_related_nations(a).size(); ++i) {
		auto const rel = c.diplomatic_relation_of_related_nations(a)[i];
		if(!c.diplomatic_relation.are_allied.get(rel))
			continue;
		auto ally = c.diplomatic_relation_get_related_nations(rel, 0);
		if(ally == a)
			ally = c.diplomatic_relation_get_related_nations(rel, 1);
		if(!ally || ally == a)
			continue;
		for(size_t j = 0; j < c.war_participant_of_nation(a).size(); ++j) {
			auto const w = c.war_participant.war[c.war_participant_of_nation(a)[j]];
			if(!w)
				continue;
			if(c.war.primary_attacker[w] == a && may_call(ws, ally, w, true))
				post_call(ws, a, ally, w);
			if(c.war.primary_defender[w] == a && may_call(ws, ally, w, false))
				post_call(ws, a, ally, w);
		}
	}
	return 0;
}

EFFECT_RUN(great_wars_enabled_yes) {
	ws.military_definitions.great_wars_enabled = 1;
	return 0;
}
EFFECT_RUN(great_wars_enabled_no) {
	ws.military_definitions.great_wars_enabled = 0;
	return 0;
}
EFFECT_RUN(world_wars_enabled_yes) {
	ws.military_definitions.world_wars_enabled = 1;
	return 0;
}
EFFECT_RUN(world_wars_enabled_no) {
	ws.military_definitions.world_wars_enabled = 0;
	return 0;
}

EFFECT_INSTANTIATE(add_war_goal)
EFFECT_INSTANTIATE(war_call_allies)
EFFECT_INSTANTIATE(great_wars_enabled_yes)
EFFECT_INSTANTIATE(great_wars_enabled_no)
EFFECT_INSTANTIATE(world_wars_enabled_yes)
EFFECT_INSTANTIATE(world_wars_enabled_no)

} // namespace effect
