// The checks of the requests one nation sends another: shared by the commands that post them and
// by the request code that re-checks them when they are answered.
#include "gamerules/diplomacy/request_checks.hpp"

#include "core/definitions/cb_flags.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/military_queries.hpp"
#include "queries/nation_queries.hpp"

namespace command {

// Only tests the balance; no points are taken here. A player holding exactly the cost passes, so 2
// points cover a cost of 2.
bool can_pay_diplomatic_cost(sys::state const& s, dcon::nation_id sender, float cost) {
	auto const& con = s.container;
	return !con.nation.is_player_controlled.get(sender) || con.nation.diplomatic_points[sender] >= cost;
}

// The relationship row is directional and looked up with the host first: access granted the other
// way sits in another row and does not count. A missing row means no access.
bool has_military_access(sys::state const& s, dcon::nation_id source, dcon::nation_id through) {
	auto const row = s.container.find_unilateral_relationship(through, source);
	return row && s.container.unilateral_relationship.military_access.get(row);
}

bool has_overlord(sys::state const& s, dcon::nation_id n) {
	return bool(s.container.nation_get_ruler(n));
}

bool crisis_under_way(sys::state const& s) {
	return s.crisis_state.type != 0;
}

bool can_ask_for_military_access(sys::state const& s, dcon::nation_id sender, dcon::nation_id target, bool ignore_cost) {
	if(sender == target)
		return false;
	if(!ignore_cost && !can_pay_diplomatic_cost(s, sender, s.defines.askmilaccess_diplomatic_cost))
		return false;
	// Access the sender already holds makes the request pointless. Access the target holds through
	// the sender's land does not block it.
	if(has_military_access(s, sender, target))
		return false;
	return !military::are_at_war(s, sender, target);
}

bool can_ask_for_alliance(sys::state const& s, dcon::nation_id sender, dcon::nation_id target, bool ignore_cost) {
	auto const& con = s.container;
	if(sender == target)
		return false;
	if(!ignore_cost && !can_pay_diplomatic_cost(s, sender, s.defines.alliance_diplomatic_cost))
		return false;
	if(nations::are_allied(s, sender, target))
		return false;
	// A crisis forbids an alliance only when both sides are great powers; a great power and a
	// lesser nation may still ally while one runs.
	if(crisis_under_way(s) && con.nation.is_great_power.get(sender) && con.nation.is_great_power.get(target))
		return false;
	// A ruler over either nation is enough to refuse.
	if(has_overlord(s, sender) || has_overlord(s, target))
		return false;
	return !military::are_at_war(s, sender, target);
}

bool can_call_to_arms(sys::state const& s, dcon::nation_id sender, dcon::nation_id target, dcon::war_id war,
	bool ignore_cost) {
	auto const& con = s.container;
	// A window may still hold the id of a war that has ended since.
	if(sender == target || !war || !con.war_is_valid(war))
		return false;
	if(!ignore_cost && !can_pay_diplomatic_cost(s, sender, s.defines.callally_diplomatic_cost))
		return false;
	// The caller fights in the war: the ally joins on the caller's side, and a nation outside the war
	// has no side to call anyone to.
	auto const role = military::get_role(s, war, sender);
	if(role == military::war_role::none)
		return false;
	// Without an alliance, one call remains: the primary defender may call the nation whose sphere
	// it is in. A primary attacker, or a defender who merely joined, needs the alliance.
	if(!nations::are_allied(s, sender, target) &&
		!(con.war.primary_defender[war] == sender && con.nation.in_sphere_of[sender] == target))
		return false;
	// One civil-war goal closes the whole war to calls, whichever side added it.
	for(auto g : con.wargoals_attached_of_war(war)) {
		if((con.cb_type.type_bits[con.wargoal.type[g]] & military::cb_flag::is_civil_war) != 0)
			return false;
	}
	// The last argument is the side joined, taken from the caller's role: true for the attackers.
	if(!military::joining_war_is_possible(s, war, target, role == military::war_role::attacker))
		return false;
	// An ordinary war passes here; a crisis war takes called allies only once great wars are
	// enabled.
	return !con.war.is_crisis_war.get(war) || s.military_definitions.great_wars_enabled != 0;
}

bool can_state_transfer(sys::state const& s, dcon::nation_id sender, dcon::nation_id target,
	dcon::state_definition_id state) {
	auto const& con = s.container;
	if(sender == target || !sender || !target || !state || !con.state_definition_is_valid(state))
		return false;
	// Both ends must be players, so a computer-run nation neither gives nor receives a state this
	// way.
	if(!con.nation.is_player_controlled.get(sender) || !con.nation.is_player_controlled.get(target))
		return false;
	if(crisis_under_way(s) || has_overlord(s, sender) || has_overlord(s, target))
		return false;
	if(con.nation.is_at_war.get(sender) || con.nation.is_at_war.get(target))
		return false;
	// A province the sender owns but does not control, such as one under occupation, blocks the
	// transfer. Provinces of the state owned by other nations are ignored.
	for(auto p : con.abstract_state_membership_of_state(state)) {
		if(con.province_ownership.nation[p] == sender && con.province_control.nation[p] != sender)
			return false;
	}
	// A count of one refuses, which keeps a nation from giving away its only state; with two it
	// may give one.
	return con.nation.owned_state_count[sender] != 1;
}

} // namespace command
