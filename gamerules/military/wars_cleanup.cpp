// The daily war housekeeping: stale peace offers and war goals, wars that lost a leader or their last
// real goal, and leaders for units that have none.
#include "core/definitions/cb_flags.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/naval_battles.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/military/wars_internal.hpp"

namespace military {

namespace {

// The participant of one side without an overlord and with the smallest rank value (rank 0, never
// ranked, first; the earliest in participant order on equal ranks); none when there is none.
dcon::nation_id best_leader(sys::state const& ws, dcon::war_id w, bool attackers) {
	auto const& con = ws.container;
	dcon::nation_id best;
	for(auto p : con.war_participant_of_war(w)) {
		auto const n = con.war_participant.nation[p];
		if(con.war_participant.is_attacker.get(p) != attackers || con.overlord.ruler[n])
			continue;
		if(!best || con.nation.rank[n] < con.nation.rank[best])
			best = n;
	}
	return best;
}

// The leader stands on its side and is no subject; otherwise the best candidate replaces it. False
// when no candidate exists.
bool keep_leader(sys::state& ws, dcon::war_id w, bool attackers) {
	auto& con = ws.container;
	auto& leader = attackers ? con.war.primary_attacker[w] : con.war.primary_defender[w];
	auto const role = get_role(ws, w, leader);
	if(role == (attackers ? war_role::attacker : war_role::defender) && !con.overlord.ruler[leader])
		return true;
	auto const replacement = best_leader(ws, w, attackers);
	if(!replacement)
		return false;
	leader = replacement;
	return true;
}

} // namespace

void update_war_cleanup(sys::state& ws) {
	auto& con = ws.container;
	bool const crisis = ws.crisis_state.type != 0;

	for(auto offer : con.peace_offer_range()) {
		bool const crisis_offer = con.peace_offer.is_crisis_offer.get(offer);
		bool const stale = !con.pending_peace_offer.nation[offer] ||
			(!con.war_settlement.war[offer] && !crisis_offer) || (crisis_offer && !crisis);
		if(!stale)
			continue;
		// Answers still pending for the offer would act on whatever offer later reuses its id.
		for(auto& m : ws.pending_diplomatic_messages) {
			auto const kind = m.kind;
			if((kind == diplomatic_message::type::peace_offer || kind == diplomatic_message::type::crisis_peace_offer) && m.payload[0] == offer.value)
				m = diplomatic_message::message{};
		}
		con.delete_peace_offer(offer);
	}

	// Goals whose adder or target left their war. Gathered first: deleting changes the lists walked.
	{
		std::array<dcon::wargoal_id, 1000> stale;
		uint32_t count = 0;
		for(auto w : con.war_range()) {
			for(auto g : con.wargoals_attached_of_war(w)) {
				if(get_role(ws, w, con.wargoal.added_by[g]) == war_role::none ||
					get_role(ws, w, con.wargoal.target_nation[g]) == war_role::none)
					stale[count++] = dcon::wargoal_id(g.value);
			}
		}
		for(uint32_t i = 0; i < count; ++i)
			con.delete_wargoal(stale[i]);
	}

	for(auto w : con.war_range()) {
		if(con.war_participant_of_war(w).empty() || !keep_leader(ws, w, true) || !keep_leader(ws, w, false)) {
			end_war(ws, w, war_result::none);
			continue;
		}
		bool real_goal = false;
		for(auto g : con.wargoals_attached_of_war(w))
			real_goal = real_goal || con.cb_type.type_bits[con.wargoal.type[g]] != cb_flag::po_status_quo;
		if(!real_goal)
			end_war(ws, w, war_result::none);
	}

	for(auto g : con.wargoal_range())
		if(!con.wargoal_get_war(g) && !con.wargoal_get_peace_offer(g))
			con.delete_wargoal(g);

	// Empty or uncontrolled navies that fight no battle are deleted, from the highest id down.
	for(uint32_t i = con.navy_size(); i-- > 0;) {
		auto const v = dcon::navy_id::from_index(int32_t(i));
		if(con.navy_is_valid(v) && !con.navy_battle_participation.battle[v] &&
			(con.navy_membership_of_navy(v).empty() || !con.navy_control.controller[v]))
			cleanup_navy(ws, v);
	}
	// Empty or uncontrolled armies that fight no battle, from the highest id down.
	for(uint32_t i = con.army_size(); i-- > 0;) {
		auto const a = dcon::army_id::from_index(int32_t(i));
		if(!con.army_is_valid(a) || con.army_get_battle(a))
			continue;
		if(con.army_membership_of_army(a).empty() ||
			(!con.army_control.controller[a] && !con.army_rebel_control.controller[a]))
			cleanup_army(ws, a);
	}
}

void give_leaders_to_units(sys::state& ws) {
	auto& con = ws.container;
	for(auto a : con.army_range()) {
		// A unit without a controlling nation, as a rebel army, takes no nation's leader.
		auto const owner = con.army_control.controller[a];
		if(con.army_leadership.general[a] || !owner)
			continue;
		for(auto l : con.leader_loyalty_of_nation(owner)) {
			if(!con.leader.is_admiral.get(l) && !con.army_leadership_of_general(l)) {
				con.army_leadership_set_general(a, l);
				break;
			}
		}
	}
	for(auto v : con.navy_range()) {
		auto const owner = con.navy_control.controller[v];
		if(con.navy_leadership.admiral[v] || !owner)
			continue;
		for(auto l : con.leader_loyalty_of_nation(owner)) {
			if(con.leader.is_admiral.get(l) && !con.navy_leadership_of_admiral(l)) {
				con.navy_leadership_set_admiral(v, l);
				break;
			}
		}
	}
}

} // namespace military
