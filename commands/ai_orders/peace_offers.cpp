// The computer-run war leaders' monthly peace offers: who demands or concedes, and what the offer
// holds.
#include "commands/ai_orders/orders.hpp"
#include "gamerules/ai/peace.hpp"
#include "gamerules/ai/ai.hpp"

#include "core/definitions/cb_flags.hpp"
#include "gamerules/ai/war_goals.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "commands/peace.hpp"
#include "platform/assertion.hpp"
#include "gamerules/narrowing.hpp"

#include <algorithm>
#include <vector>

namespace ai {

namespace {

namespace cbf = military::cb_flag;

// The candidate list of the step, reused from call to call. Walked by index: adding a goal runs its
// cb's effect, which never reaches these steps again (asserted).
struct scratch {
	std::vector<wargoal_candidate> candidates;
	bool in_use = false;
};
thread_local scratch buffers;

bool player_controlled(sys::state const& ws, dcon::nation_id n) {
	return ws.container.nation.is_player_controlled.get(n);
}

// The side holds a status-quo goal.
bool side_holds_status_quo(sys::state const& ws, dcon::war_id w, bool attackers) {
	return attackers ? military::attacker_has_flagged_wargoals(ws, w) : military::defender_has_flagged_wargoals(ws, w);
}

// The side's summed goal cost, grown by what its leader could still claim unless it holds a status
// quo: what the leader would demand in full.
int32_t full_demand(sys::state const& ws, dcon::war_id w, bool attackers) {
	int32_t cost = attackers ? military::attacker_peace_cost(ws, w) : military::defender_peace_cost(ws, w);
	if(side_holds_status_quo(ws, w, attackers))
		return cost;
	auto const& con = ws.container;
	auto const leader = attackers ? con.war.primary_attacker[w] : con.war.primary_defender[w];
	scratch_use const hold(buffers.in_use, "the peace offer steps do not nest");
	buffers.candidates.clear();
	auto& list = buffers.candidates;
	wargoal_candidates_in_war(list, ws, leader, w);
	for(auto const& g : list) {
		if(!military::war_goal_is_redundant(ws, leader, w, g.target, g.cb_type, g.state_definition, g.national_identity,
			   g.secondary_nation))
			cost += military::peace_cost(ws, w, g.cb_type, leader, g.target, g.secondary_nation, g.state_definition,
				g.national_identity);
	}
	return cost;
}

// A demand first claims every goal `from` may still add to the war, pass after pass until one adds
// nothing. False when the war or the sender's part in it ended meanwhile.
bool claim_open_goals(sys::state& ws, dcon::nation_id from, dcon::war_id w) {
	auto& con = ws.container;
	scratch_use const hold(buffers.in_use, "the peace offer steps do not nest");
	buffers.candidates.clear();
	auto& list = buffers.candidates;
	bool added = true;
	while(added) {
		added = false;
		wargoal_candidates_in_war(list, ws, from, w);
		for(size_t i = 0; i < list.size(); ++i) {
			auto const g = list[i];
			if(military::war_goal_is_redundant(ws, from, w, g.target, g.cb_type, g.state_definition, g.national_identity,
				   g.secondary_nation))
				continue;
			// Only a goal that made a row counts: one whose state has no enemy owner left is not retried.
			if(!add_candidate_goal(ws, from, w, g))
				continue;
			added = true;
			if(!con.war_is_valid(w) || military::get_role(ws, w, from) == military::war_role::none)
				return false;
		}
	}
	return true;
}

void offers_in_war(sys::state& ws, dcon::war_id w) {
	auto const& con = ws.container;
	auto const a = con.war.primary_attacker[w];
	auto const d = con.war.primary_defender[w];
	if(!a || !d)
		return;
	bool const a_player = player_controlled(ws, a);
	bool const d_player = player_controlled(ws, d);
	if(a_player && d_player)
		return;
	if(con.nation.owned_province_count[a] == 0 || con.nation.owned_province_count[d] == 0)
		return;
	if(military::get_role(ws, w, a) != military::war_role::attacker ||
		military::get_role(ws, w, d) != military::war_role::defender)
		return;

	float const e = military::primary_warscore(ws, w);
	int32_t const days = ws.current_date - con.war.start_date[w];
	float const t = float(days - 365) * 25.0f / 365.0f;
	if(e >= 0.0f) {
		int32_t const l = full_demand(ws, w, true);
		bool const decisive = surrenders_for_lost_cores(ws, d) || e >= 100.0f || (e >= 50.0f && e >= 2.0f * float(l));
		if(a_player) {
			if(decisive && concession_allowed(ws, d, w))
				make_peace_offer(ws, d, a, w, false, narrowing::to_int32(e), true);
		} else if(decisive) {
			make_peace_offer(ws, a, d, w, true, narrowing::to_int32(e), false);
		} else if(!d_player && days >= 365) {
			float const lf = float(l);
			if(e > lf - t && lf - e / 2.0f - t < 0.0f)
				make_peace_offer(ws, a, d, w, true, l, false);
		}
	} else {
		int32_t const l = full_demand(ws, w, false);
		bool const decisive =
			surrenders_for_lost_cores(ws, a) || e <= -100.0f || (e <= -50.0f && e <= -2.0f * float(l));
		if(d_player) {
			if(decisive && concession_allowed(ws, a, w))
				make_peace_offer(ws, a, d, w, true, narrowing::to_int32(-e), true);
		} else if(decisive) {
			make_peace_offer(ws, d, a, w, false, narrowing::to_int32(-e), false);
		} else if(!a_player && days >= 365) {
			float const lf = float(l);
			if(-e > lf - t && e / 2.0f + lf - t < 0.0f)
				make_peace_offer(ws, d, a, w, false, l, false);
		}
	}
}

// A goal's adder stands on the given side of the war.
bool added_by_side(sys::state const& ws, dcon::war_id w, dcon::wargoal_id g, bool attackers) {
	auto const role = military::get_role(ws, w, ws.container.wargoal.added_by[g]);
	return role == (attackers ? military::war_role::attacker : military::war_role::defender);
}

} // namespace

void make_peace_offers(sys::state& ws) {
	auto const& con = ws.container;
	// By index: an accepted offer ends its war and frees its row.
	for(uint32_t i = 0; i < con.war_size(); ++i) {
		auto const w = dcon::war_id::from_index(int32_t(i));
		if(con.war_is_valid(w))
			offers_in_war(ws, w);
	}
}

void make_peace_offer(sys::state& ws, dcon::nation_id from, dcon::nation_id to, dcon::war_id w, bool from_is_attacker,
	int32_t value, bool is_concession) {
	auto& con = ws.container;
	if(auto const pending = dcon::peace_offer_id(con.pending_peace_offer_of_nation(from).value);
		pending && con.peace_offer_is_valid(pending)) {
		if(con.peace_offer.is_crisis_offer.get(pending) || con.peace_offer_get_war(pending))
			return;
		military::cleanup_peace_offer(ws, pending);
	}
	if(!command::can_start_peace_offer(ws, from, { to, w }))
		return;
	command::execute_start_peace_offer(ws, from, { to, w, is_concession });
	auto const offer = dcon::peace_offer_id(con.pending_peace_offer_of_nation(from).value);
	if(!offer || !con.peace_offer_is_valid(offer))
		return;

	if(!is_concession && !side_holds_status_quo(ws, w, from_is_attacker)) {
		if(!claim_open_goals(ws, from, w) || !con.peace_offer_is_valid(offer))
			return;
	}

	int32_t const cap = std::min(value, 100);
	int32_t sum = 0;
	bool const take_attackers = is_concession ? !from_is_attacker : from_is_attacker;
	for(auto attached : con.wargoals_attached_of_war(w)) {
		auto const g = dcon::wargoal_id(attached.value);
		if(!added_by_side(ws, w, g, take_attackers))
			continue;
		int32_t const cost = military::peace_cost(ws, w, con.wargoal.type[g], con.wargoal.added_by[g],
			con.wargoal.target_nation[g], con.wargoal.secondary_nation[g], con.wargoal.associated_state[g],
			con.wargoal.associated_tag[g]);
		if(sum + cost <= cap) {
			command::execute_add_to_peace_offer(ws, from, { g });
			sum += cost;
		}
	}
	command::execute_send_peace_offer(ws, from);
}

} // namespace ai
