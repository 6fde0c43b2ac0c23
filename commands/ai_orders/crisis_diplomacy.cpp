// The computer-run crisis leaders' monthly moves (crisis peace offers, goals offered to undecided
// great powers) and the great powers' choice of a war to step into.
#include "commands/ai_orders/orders.hpp"
#include "gamerules/ai/crisis.hpp"

#include "core/definitions/cb_flags.hpp"
#include "gamerules/ai/ai.hpp"
#include "gamerules/ai/war_goals.hpp"
#include "gamerules/diplomacy/requests.hpp"
#include "gamerules/military/wars.hpp"
#include "commands/peace.hpp"
#include "commands/war.hpp"

#include <vector>

namespace ai {

namespace {

namespace cbf = military::cb_flag;

// The ranked states of a recruiting offer's target, reused from offer to offer.
thread_local std::vector<dcon::state_instance_id> ranked_states;

bool runs_itself(sys::state const& ws, dcon::nation_id n) {
	return n && !ws.container.nation.is_player_controlled.get(n);
}

// The computer-run leader that acts for the crisis: the attacker's leader, else the defender's.
dcon::nation_id acting_leader(sys::state const& ws) {
	auto const& cr = ws.crisis_state;
	if(runs_itself(ws, cr.primary_attacker))
		return cr.primary_attacker;
	if(runs_itself(ws, cr.primary_defender))
		return cr.primary_defender;
	return {};
}

// The hot crisis: the leader concedes when its side is the weak one and demands otherwise, carrying
// the goals of the side that comes out ahead.
void make_crisis_peace_offer(sys::state& ws) {
	auto& con = ws.container;
	auto const strength = compare_crisis_strength(ws);
	bool const weak = 0.66f * strength.defender_side > strength.attacker_side;
	auto const maker = acting_leader(ws);
	if(!maker || !command::can_start_crisis_peace_offer(ws, maker))
		return;
	bool const attacker = maker == ws.crisis_state.primary_attacker;
	command::execute_start_crisis_peace_offer(ws, maker, { .is_concession = attacker ? weak : !weak });
	auto const offer = dcon::peace_offer_id(con.pending_peace_offer_of_nation(maker).value);
	if(!offer || !con.peace_offer_is_valid(offer))
		return;
	// Walked by index over copies: adding a goal never touches the participant list.
	auto const& list = ws.crisis_state.participants;
	for(size_t i = 0; i < list.size(); ++i) {
		auto const entry = list[i];
		if(!entry.id)
			break;
		auto const& goal = entry.joined_with_offer;
		if(entry.merely_interested || !goal.wargoal_type || (entry.supports_attacker != 0) == weak)
			continue;
		auto const before = con.peace_offer_item_of_peace_offer(offer).size();
		command::execute_add_to_crisis_peace_offer(ws, maker, { entry.id, goal.target, goal.wargoal_state,
			goal.wargoal_tag, goal.wargoal_secondary_nation, goal.wargoal_type });
		if(con.peace_offer_item_of_peace_offer(offer).size() == before) {
			// No goal row was free: the offer is dropped whole rather than sent without a side's goal.
			military::cleanup_peace_offer(ws, offer);
			return;
		}
	}
	command::execute_send_crisis_peace_offer(ws, maker);
}

// The crisis goal offered with a cb: none unless the cb takes something from a state, then the first
// state of the target, in the order of preference, for which the goal's conditions hold. False when
// the cb needs a state and none fits.
bool state_for_offer(sys::state const& ws, dcon::nation_id x, crisis_wargoal const& goal,
	dcon::state_definition_id& out) {
	uint32_t const bits = ws.container.cb_type.type_bits[goal.cb];
	out = dcon::state_definition_id{};
	uint32_t const state_taking = cbf::po_demand_state | cbf::po_transfer_provinces | cbf::po_destroy_forts |
		cbf::po_destroy_naval_bases;
	if((bits & state_taking) == 0 || (bits & cbf::all_allowed_states) != 0)
		return true;
	auto const& con = ws.container;
	rank_target_states(ranked_states, ws, x, goal.target);
	for(auto st : ranked_states) {
		auto const d = con.state_instance.definition[st];
		if(military::cb_instance_conditions_satisfied(ws, x, goal.target, goal.cb, d, dcon::national_identity_id{},
			   dcon::nation_id{})) {
			out = d;
			ranked_states.clear();
			return true;
		}
	}
	ranked_states.clear();
	return false;
}

// A leader whose side is outmatched offers each undecided participant a goal to win it over.
void recruit_undecided(sys::state& ws) {
	auto const strength = compare_crisis_strength(ws);
	if(!(strength.defender_side > strength.attacker_side))
		return;
	auto const leader = acting_leader(ws);
	if(!leader)
		return;
	bool const attacker = leader == ws.crisis_state.primary_attacker;
	// By index and by copy: a computer answers at once and its entry changes under the walk.
	for(size_t i = 0; i < ws.crisis_state.participants.size(); ++i) {
		auto const entry = ws.crisis_state.participants[i];
		if(!entry.id)
			break;
		if(!entry.merely_interested)
			continue;
		auto const x = entry.id;
		auto const goal = attacker ? pick_crisis_wargoal_for_attacker(ws, x) : pick_crisis_wargoal_for_defender(ws, x);
		if(!goal.cb)
			continue;
		dcon::state_definition_id state;
		if(!state_for_offer(ws, x, goal, state))
			continue;
		diplomatic_message::message m;
		m.kind = diplomatic_message::type::take_crisis_side_offer;
		m.from = leader;
		m.to = x;
		sys::crisis_join_offer offer;
		offer.target = goal.target;
		offer.wargoal_state = state;
		offer.wargoal_type = goal.cb;
		diplomatic_message::set_crisis_offer(m, offer);
		diplomatic_message::post(ws, m);
	}
}

bool same_culture_group(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) {
	auto const& con = ws.container;
	auto const ca = con.nation.primary_culture[a];
	auto const cb = con.nation.primary_culture[b];
	if(!ca || !cb)
		return false;
	auto const ga = con.culture_get_group(ca);
	return ga && ga == con.culture_get_group(cb);
}

// g holds a usable cb against some participant of the war on the given side.
bool has_cb_against_side(sys::state const& ws, dcon::nation_id g, dcon::war_id w, bool attackers) {
	auto const& con = ws.container;
	for(auto p : con.war_participant_of_war(w)) {
		if(con.war_participant.is_attacker.get(p) == attackers &&
			military::has_usable_cb_against(ws, g, con.war_participant.nation[p]))
			return true;
	}
	return false;
}

} // namespace

void update_crisis_diplomacy(sys::state& ws) {
	float const temperature = ws.crisis_state.temperature;
	if(temperature > 0.75f)
		make_crisis_peace_offer(ws);
	else if(temperature > 0.2f)
		recruit_undecided(ws);
}

intervention intervene_in_wars(sys::state& ws, dcon::nation_id g) {
	auto const& con = ws.container;
	if(!runs_itself(ws, g) || con.nation.is_at_war.get(g))
		return {};
	for(auto w : con.war_range()) {
		if(!con.war_is_valid(w))
			continue;
		auto const defender = con.war.primary_defender[w];
		bool const can_defend = command::can_intervene_in_war(ws, g, { w, false });
		if(can_defend && defender && !con.nation.is_great_power.get(defender) && same_culture_group(ws, defender, g))
			return {w, false};
		if(con.war.is_great.get(w)) {
			if(can_defend && has_cb_against_side(ws, g, w, true))
				return {w, false};
			if(command::can_intervene_in_war(ws, g, { w, true }) && has_cb_against_side(ws, g, w, false))
				return {w, true};
		} else {
			auto const rival = con.nation.ai_rival[g];
			if(rival && military::get_role(ws, w, rival) == military::war_role::attacker && can_defend)
				return {w, false};
		}
	}
	return {};
}

} // namespace ai
