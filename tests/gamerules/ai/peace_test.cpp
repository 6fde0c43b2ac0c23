// The computer players' peace: the acceptance rule on figures, the same rule on an offer in a war,
// surrender for lost cores, when a concession is allowed, and the monthly offers on a small world.
#include <gtest/gtest.h>

#include <algorithm>

#include "commands/ai_orders/orders.hpp"
#include "core/definitions/cb_flags.hpp"
#include "gamerules/ai/peace.hpp"
#include "gamerules/military/wars.hpp"
#include "commands/peace.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace ai_peace_test {

namespace {

using namespace war_test;
using military::war_role;
namespace cbf = military::cb_flag;

// ---- The rule on figures

// Nations 0 and 1 lead the war; 2 and 3 are other participants. The surrender define is 0 unless a
// row says otherwise, so "F" is no.
struct figures {
	char const* name;
	int32_t receiver;
	int32_t sender;
	float e;       // war score from the receiver's side
	float v;       // sender's directed war score
	bool conc;     // the offer is a concession
	int32_t cost;  // summed cost of the offer's goals
	int32_t gain;  // receiver's goals against the sender
	int32_t own;   // offer's goals against the receiver
	int32_t loss;  // war's goals against the receiver
	int32_t against_sender;
	int32_t side_cost;
	int32_t days;
	bool sq;
	bool accepts;
};

TEST(ai_peace, acceptance_rule_on_figures) {
	figures const rows[] = {
		// Any concession is welcome to a receiver losing by 50, whatever it costs.
		{"losing_receiver_takes_any_concession", 2, 3, -50.0f, 0.0f, true, 300, 0, 0, 0, 0, 0, 0, false, true},
		{"demand_above_100_is_refused", 2, 3, -100.0f, 100.0f, false, 101, 0, 0, 0, 0, 0, 999, false, false},
		// Both leaders.
		{"leaders_losing_accept_a_small_demand", 0, 1, -60.0f, 0.0f, false, 20, 0, 0, 0, 0, 0, 0, false, true},
		{"leaders_short_war_refuses", 0, 1, -30.0f, 0.0f, false, 20, 0, 0, 0, 0, 0, 364, false, false},
		{"leaders_concession_covering_side_goals", 0, 1, 0.0f, 0.0f, true, 30, 0, 0, 0, 0, 30, 0, false, true},
		{"leaders_concession_short_of_side_goals", 0, 1, 0.0f, 0.0f, true, 30, 0, 0, 0, 0, 31, 0, false, false},
		{"leaders_winning_refuse_a_demand", 0, 1, 10.0f, 0.0f, false, 5, 0, 0, 0, 0, 99, 365, false, false},
		// 2e - T - t: 20 - 25 - 0 < 0.
		{"leaders_winning_take_a_large_concession", 0, 1, 10.0f, 0.0f, true, 25, 0, 0, 0, 0, 99, 365, false, true},
		{"leaders_winning_want_more", 0, 1, 20.0f, 0.0f, true, 25, 0, 0, 0, 0, 99, 365, false, false},
		// A year later t = 25: 40 - 25 - 25 < 0.
		{"leaders_long_war_lowers_the_bar", 0, 1, 20.0f, 0.0f, true, 25, 0, 0, 0, 0, 99, 730, false, true},
		// e < 0, T = -10: -10 >= -30 and -15 + 10 < 0; at -20 the second test is 0, not below.
		{"leaders_losing_accept_a_modest_demand", 0, 1, -30.0f, 0.0f, false, 10, 0, 0, 0, 0, 0, 365, false, true},
		{"leaders_barely_losing_refuse", 0, 1, -20.0f, 0.0f, false, 10, 0, 0, 0, 0, 0, 365, false, false},
		// Receiver leads, sender does not, concession.
		{"leader_takes_concession_from_a_beaten_member", 0, 2, 0.0f, 51.0f, true, 0, 0, 0, 0, 99, 0, 0, false, true},
		{"leader_winning_concession_covers_goals_on_sender", 0, 2, 5.0f, 0.0f, true, 20, 0, 0, 0, 20, 0, 0, false,
			true},
		{"leader_winning_concession_short", 0, 2, 5.0f, 0.0f, true, 20, 0, 0, 0, 21, 0, 0, false, false},
		// G = 10 - 5; 5 + 10 >= 20 - 5.
		{"leader_losing_concession_enough", 0, 2, -5.0f, 5.0f, true, 10, 0, 10, 5, 20, 0, 0, false, true},
		{"leader_losing_concession_short", 0, 2, -5.0f, 4.0f, true, 10, 0, 10, 5, 20, 0, 0, false, false},
		// Everyone else.
		{"status_quo_is_refused", 2, 3, 0.0f, 100.0f, false, 0, 0, 0, 0, 0, 0, 0, true, false},
		{"beaten_member_accepts_a_light_demand", 2, 3, 0.0f, 60.0f, false, 20, 0, 0, 0, 0, 0, 0, false, true},
		{"beaten_member_refuses_a_heavy_demand", 2, 3, 0.0f, 60.0f, false, 30, 0, 0, 0, 0, 0, 0, false, false},
		// e < 0: G = 10 - 0 > 0 and 10 + 0 - 0 >= 10.
		{"losing_member_accepts_what_its_goals_outweigh", 2, 3, -10.0f, 0.0f, false, 10, 0, 10, 0, 0, 0, 0, false,
			true},
		{"losing_member_refuses_without_goals_in_it", 2, 3, -10.0f, 0.0f, false, 10, 0, 0, 0, 0, 0, 0, false, false},
		{"winning_member_accepts_when_its_gains_cover_it", 2, 3, 10.0f, 0.0f, true, 10, 10, 0, 0, 0, 0, 0, false,
			true},
		{"winning_member_wants_its_gains", 2, 3, 10.0f, 0.0f, true, 10, 9, 0, 0, 0, 0, 0, false, false},
	};
	world w;
	auto& s = w.state();
	s.defines.bramo_surrender_on_cores_lost = 0.0f;
	for(auto const& r : rows) {
		EXPECT_EQ(ai::will_accept_peace_offer_value(s, nation(r.receiver), nation(r.sender), nation(0), nation(1), r.e,
					  r.v, r.conc, r.cost, r.gain, r.own, r.loss, r.against_sender, r.side_cost, r.days, r.sq),
			r.accepts)
			<< r.name;
	}
}

TEST(ai_peace, a_nation_that_lost_its_cores_gives_in_where_the_rule_leaves_it_to_surrender) {
	// Nation 5 owns and controls nothing: it surrenders once the define is on, and a winning leader's
	// refusal of a demand turns into acceptance.
	world w;
	auto& s = w.state();
	s.defines.bramo_surrender_on_cores_lost = 0.0f;
	EXPECT_FALSE(ai::will_accept_peace_offer_value(s, nation(5), nation(1), nation(5), nation(1), 10.0f, 0.0f, false,
		5, 0, 0, 0, 0, 99, 365, false));
	s.defines.bramo_surrender_on_cores_lost = 1.0f;
	EXPECT_TRUE(ai::will_accept_peace_offer_value(s, nation(5), nation(1), nation(5), nation(1), 10.0f, 0.0f, false, 5,
		0, 0, 0, 0, 99, 365, false));
}

TEST(ai_peace, surrender_for_lost_cores) {
	// Nation 1 owns provinces 3, 4 and 5; its identity's cores are 4 and 5 here.
	struct row {
		char const* name;
		float define;
		int32_t controller_of_4;
		int32_t controller_of_5;
		int32_t owner_of_4_and_5;
		bool surrenders;
	};
	row const rows[] = {
		{"define_off", 0.0f, 0, 0, 1, false},
		{"holds_a_core", 1.0f, 0, 1, 1, false},
		{"owns_cores_but_holds_none", 1.0f, 0, 0, 1, true},
		{"owns_no_core_holds_other_land", 1.0f, 0, 0, 0, false},
	};
	for(auto const& r : rows) {
		world w;
		auto& s = w.state();
		auto& c = w.con();
		s.defines.bramo_surrender_on_cores_lost = r.define;
		auto const identity = dcon::national_identity_id::from_index(1);
		(void)c.create_core(prov(4), identity);
		(void)c.create_core(prov(5), identity);
		if(r.owner_of_4_and_5 != 1) {
			c.province_ownership_set_nation(prov(4), nation(r.owner_of_4_and_5));
			c.province_ownership_set_nation(prov(5), nation(r.owner_of_4_and_5));
		}
		c.province_control_set_nation(prov(4), nation(r.controller_of_4));
		c.province_control_set_nation(prov(5), nation(r.controller_of_5));
		EXPECT_EQ(ai::surrenders_for_lost_cores(s, nation(1)), r.surrenders) << r.name;
	}
	// Owning no core and controlling nothing at all: surrender.
	world w;
	w.state().defines.bramo_surrender_on_cores_lost = 1.0f;
	for(int32_t p = 3; p <= 5; ++p)
		w.con().province_control_set_nation(prov(p), nation(0));
	EXPECT_TRUE(ai::surrenders_for_lost_cores(w.state(), nation(1)));
}

// ---- A war between nations 0 (attacking) and 1, with goals of chosen costs

struct ai_war : world {
	dcon::war_id war;
	explicit ai_war(bool make_ai = true) {
		auto& s = state();
		auto& c = con();
		s.defines.peace_cost_gunboat = 10.0f;
		s.defines.max_warscore_from_battles = 100.0f;
		// No cb is usable without fabrication: the goals in the war are the ones a test adds.
		for(auto cb : c.cb_type_range())
			c.cb_type.type_bits[cb] &= ~cbf::always;
		// Made while players run every nation, so that no computer adds goals of its own.
		for(int32_t i = 0; i < nation_count; ++i)
			c.nation.is_player_controlled.set(nation(i), true);
		war = military::create_war(s, nation(0), nation(1), goal_cb(0), {}, {}, {});
		c.war.start_date[war] = s.current_date;
		if(make_ai)
			for(int32_t i = 0; i < nation_count; ++i)
				c.nation.is_player_controlled.set(nation(i), false);
	}
	// A gunboat cb whose goal costs exactly `cost`.
	dcon::cb_type_id goal_cb(int32_t cost) {
		auto const cb = add_cb(cbf::po_gunboat);
		con().cb_type.peace_cost_factor[cb] = float(cost) / 10.0f;
		return cb;
	}
	dcon::wargoal_id goal(size_t i) {
		return dcon::wargoal_id(con().wargoals_attached_of_war(war)[i].value);
	}
	dcon::wargoal_id add_goal(int32_t by, int32_t target, int32_t cost) {
		military::add_wargoal(state(), war, nation(by), nation(target), goal_cb(cost), {}, {}, {});
		auto const goals = con().wargoals_attached_of_war(war);
		return dcon::wargoal_id(goals[goals.size() - 1].value);
	}
	void set_score(float attacker_lead) {
		con().war.attacker_battle_score[war] = attacker_lead > 0.0f ? attacker_lead : 0.0f;
		con().war.defender_battle_score[war] = attacker_lead < 0.0f ? -attacker_lead : 0.0f;
	}
	dcon::peace_offer_id pending(int32_t n) {
		return dcon::peace_offer_id(con().pending_peace_offer_of_nation(nation(n)).value);
	}
	std::vector<dcon::wargoal_id> items(dcon::peace_offer_id o) {
		std::vector<dcon::wargoal_id> out;
		for(auto i : con().peace_offer_item_of_peace_offer(o))
			out.push_back(dcon::wargoal_id(i.value));
		return out;
	}
};

TEST(ai_peace, acceptance_from_the_war_counts_the_offer_and_the_war_goals) {
	// Attacker 0 holds a goal of 30 against defender 1, which holds one of 20 against 0. Nation 1,
	// losing by 30, is offered the 30-goal: T = -30 and e = -30, so the leaders' rule accepts only once
	// -15 + 30 - t < 0, that is when t > 15 (t = 15 after 584 days).
	ai_war w;
	auto& s = w.state();
	auto& c = w.con();
	auto const big = w.add_goal(0, 1, 30);
	(void)w.add_goal(1, 0, 20);
	w.set_score(30.0f);
	command::execute_start_peace_offer(s, nation(0), { nation(1), w.war, false });
	command::execute_add_to_peace_offer(s, nation(0), { big });
	auto const o = w.pending(0);
	s.current_date = c.war.start_date[w.war] + 584;
	EXPECT_FALSE(ai::will_accept_peace_offer(s, nation(1), nation(0), o));
	s.current_date = c.war.start_date[w.war] + 600;
	EXPECT_TRUE(ai::will_accept_peace_offer(s, nation(1), nation(0), o));
	// Without a war the offer is no peace offer this rule judges.
	c.peace_offer_set_war(o, dcon::war_id{});
	EXPECT_FALSE(ai::will_accept_peace_offer(s, nation(1), nation(0), o));
}

TEST(ai_peace, a_leader_weighs_a_members_concession_against_every_goal_on_that_member) {
	// Member 4 attacks; leader 1 holds goals of 20 and (maybe) 5 against it. Nation 1 leads by 10, so
	// a concession from 4 of the 20-goal is accepted exactly when the goals on 4 in the whole war
	// (not only the offer's) cost at most 20.
	for(bool second_goal : {false, true}) {
		ai_war w;
		auto& s = w.state();
		military::add_to_war(s, w.war, nation(4), true, false);
		auto const g20 = w.add_goal(1, 4, 20);
		if(second_goal)
			(void)w.add_goal(1, 4, 5);
		w.set_score(-10.0f);
		ASSERT_TRUE(command::can_start_peace_offer(s, nation(4), { nation(1), w.war }));
		command::execute_start_peace_offer(s, nation(4), { nation(1), w.war, true });
		ASSERT_TRUE(command::can_add_to_peace_offer(s, nation(4), { g20 }));
		command::execute_add_to_peace_offer(s, nation(4), { g20 });
		EXPECT_EQ(ai::will_accept_peace_offer(s, nation(1), nation(4), w.pending(4)), !second_goal) << second_goal;
	}
}

TEST(ai_peace, concession_allowed_unless_an_enemy_annexation_meets_a_held_capital) {
	ai_war w;
	auto& s = w.state();
	auto& c = w.con();
	EXPECT_TRUE(ai::concession_allowed(s, nation(1), w.war)); // no annexation goal
	military::add_wargoal(s, w.war, nation(0), nation(1), w.annex, {}, {}, {});
	EXPECT_FALSE(ai::concession_allowed(s, nation(1), w.war)); // capital 4 still its own
	c.province_control_set_nation(prov(4), nation(0));
	EXPECT_TRUE(ai::concession_allowed(s, nation(1), w.war));
	// An annexation goal of its own side does not count.
	EXPECT_TRUE(ai::concession_allowed(s, nation(0), w.war));
}

TEST(ai_peace, an_offer_takes_goals_in_list_order_within_the_value_and_never_above_100) {
	// After the war's own goal (cost 0), goals of 60, 50, 30, 11 and 10: with a value of 150 the cap
	// is 100, so 60 and 30 fit, 50 and 11 are skipped and 10 reaches exactly 100. The defender's goal
	// is never in a demand.
	ai_war w(false);
	auto& s = w.state();
	auto& c = w.con();
	auto const g60 = w.add_goal(0, 1, 60);
	(void)w.add_goal(0, 1, 50);
	auto const g30 = w.add_goal(0, 1, 30);
	(void)w.add_goal(0, 1, 11);
	auto const g10 = w.add_goal(0, 1, 10);
	(void)w.add_goal(1, 0, 5);
	c.nation.is_player_controlled.set(nation(0), false);
	ai::make_peace_offer(s, nation(0), nation(1), w.war, true, 150, false);
	auto const o = w.pending(0);
	ASSERT_TRUE(o);
	EXPECT_EQ(w.items(o), (std::vector<dcon::wargoal_id>{w.goal(0), g60, g30, g10}));
	// Sent to the player's nation 1: a request waits for it.
	bool asked = false;
	for(auto const& m : s.pending_diplomatic_messages)
		asked = asked || (m.kind == diplomatic_message::type::peace_offer && m.to == nation(1));
	EXPECT_TRUE(asked);
	// Every step was one the commands allow: each goal may join the offer, and the offer may be sent.
	for(auto g : w.items(o))
		EXPECT_TRUE(command::can_add_to_peace_offer(s, nation(0), { g }));
	EXPECT_TRUE(command::can_send_peace_offer(s, nation(0)));
}

} // namespace

namespace {

TEST(ai_peace, a_computer_war_won_outright_ends_in_peace) {
	// Both leaders are computer-run; the attacker leads by 100 with goals of 40 and 70: it demands
	// with value 100, which takes the 0-goal of the declaration and the 40 (70 would pass 100), and an
	// outright winner's demand is enforced at once.
	ai_war w;
	auto& s = w.state();
	auto& c = w.con();
	auto const g40 = w.add_goal(0, 1, 40);
	(void)w.add_goal(0, 1, 70);
	w.set_score(100.0f);
	ai::make_peace_offers(s);
	EXPECT_FALSE(c.war_is_valid(w.war));
	EXPECT_EQ(c.nation.last_war_loss[nation(1)], s.current_date);
	EXPECT_FALSE(c.wargoal_is_valid(g40)); // enforced with the offer
}

TEST(ai_peace, a_losing_computer_concedes_to_a_winning_player) {
	// Player 0 attacks and leads by 60 with goals costing 20 in all (60 >= 2 x 20): computer 1
	// concedes with value 60, offering the attackers' goals, and the player is asked.
	ai_war w;
	auto& s = w.state();
	auto& c = w.con();
	c.nation.is_player_controlled.set(nation(0), true);
	auto const g20 = w.add_goal(0, 1, 20);
	(void)w.add_goal(1, 0, 5);
	w.set_score(60.0f);
	ai::make_peace_offers(s);
	auto const o = w.pending(1);
	ASSERT_TRUE(o);
	EXPECT_TRUE(c.peace_offer.is_concession.get(o));
	EXPECT_EQ(c.peace_offer.target[o], nation(0));
	EXPECT_EQ(w.items(o), (std::vector<dcon::wargoal_id>{w.goal(0), g20}));
	// Not when the enemy's annexation goal still has the capital to take.
	ai_war v;
	v.con().nation.is_player_controlled.set(nation(0), true);
	(void)v.add_goal(0, 1, 20);
	military::add_wargoal(v.state(), v.war, nation(0), nation(1), v.annex, {}, {}, {});
	v.set_score(60.0f);
	v.state().defines.peace_cost_annex = 0.0f;
	ai::make_peace_offers(v.state());
	EXPECT_FALSE(v.pending(1));
}

TEST(ai_peace, a_long_war_makes_the_leader_settle_for_its_goals) {
	// Both computer-run; the attacker leads by 30 with goals costing 40 (not decisive). After a year
	// t = (days - 365) x 25 / 365; the demand needs 30 > 40 - t and 40 - 15 - t < 0, so t > 25:
	// nothing at 730 days (t = 25), a demand of value 40 at 731.
	ai_war w;
	auto& s = w.state();
	auto& c = w.con();
	auto const g40 = w.add_goal(0, 1, 40);
	w.set_score(30.0f);
	auto const start = c.war.start_date[w.war];
	s.current_date = start + 730;
	ai::make_peace_offers(s);
	EXPECT_FALSE(w.pending(0));
	EXPECT_TRUE(c.war_is_valid(w.war));

	s.current_date = start + 731;
	ai::make_peace_offers(s);
	// The receiver's rule accepts it (-40 >= -30 - t and -15 + 40 - t < 0). Where the computer's answer
	// is given at once the war is over; else the offer waits for it.
	if(c.war_is_valid(w.war)) {
		auto const o = w.pending(0);
		ASSERT_TRUE(o);
		EXPECT_FALSE(c.peace_offer.is_concession.get(o));
		EXPECT_EQ(w.items(o), (std::vector<dcon::wargoal_id>{w.goal(0), g40}));
		EXPECT_TRUE(ai::will_accept_peace_offer(s, nation(1), nation(0), o));
	} else {
		EXPECT_EQ(c.nation.last_war_loss[nation(1)], s.current_date);
	}
}

TEST(ai_peace, no_offer_while_one_is_pending_in_a_war_or_with_players_on_both_sides) {
	{
		ai_war w;
		auto& s = w.state();
		(void)w.add_goal(0, 1, 10);
		w.set_score(100.0f);
		command::execute_start_peace_offer(s, nation(0), { nation(1), w.war, false });
		auto const earlier = w.pending(0);
		ai::make_peace_offers(s);
		EXPECT_TRUE(w.con().war_is_valid(w.war));
		EXPECT_EQ(w.pending(0), earlier);
		EXPECT_TRUE(w.items(earlier).empty());
	}
	{
		ai_war w(false);
		(void)w.add_goal(0, 1, 10);
		w.set_score(100.0f);
		ai::make_peace_offers(w.state());
		EXPECT_TRUE(w.con().war_is_valid(w.war));
		EXPECT_FALSE(w.pending(0));
		EXPECT_FALSE(w.pending(1));
	}
}

} // namespace

namespace {

TEST(ai_peace, a_demand_first_claims_the_goals_still_open_unless_its_side_asks_for_the_status_quo) {
	// Nation 0 may use a gunboat cb (cost 10) against 1 without fabrication: its demand claims it
	// first (with the relation penalty), then carries it. A side holding a status quo claims nothing.
	for(bool status_quo : {false, true}) {
		ai_war w;
		auto& s = w.state();
		auto& c = w.con();
		s.defines.addwargoal_relation_on_accept = -7.0f;
		c.nation.is_player_controlled.set(nation(1), true); // the demand waits for the player's answer
		auto const open = w.goal_cb(10);
		c.cb_type.type_bits[open] |= cbf::always;
		if(status_quo) {
			auto const sq = w.add_cb(cbf::po_status_quo);
			c.cb_type.peace_cost_factor[sq] = 0.0f;
			military::add_wargoal(s, w.war, nation(0), nation(1), sq, {}, {}, {});
		}
		auto const goals_before = c.wargoals_attached_of_war(w.war).size();
		ai::make_peace_offer(s, nation(0), nation(1), w.war, true, 50, false);
		auto const goals = c.wargoals_attached_of_war(w.war);
		ASSERT_EQ(goals.size(), goals_before + (status_quo ? 0 : 1)) << status_quo;
		if(status_quo)
			continue;
		auto const claimed = dcon::wargoal_id(goals[goals.size() - 1].value);
		EXPECT_EQ(c.wargoal.type[claimed], open);
		EXPECT_EQ(c.wargoal.added_by[claimed], nation(0));
		EXPECT_EQ(c.diplomatic_relation.value[c.find_diplomatic_relation(nation(0), nation(1))], -7.0f);
		auto const items = w.items(w.pending(0));
		EXPECT_NE(std::find(items.begin(), items.end(), claimed), items.end());
	}
}

TEST(ai_peace, the_winners_full_demand_counts_the_goals_it_could_still_claim) {
	// Attackers lead by 50 with goals of 20; a still-open gunboat goal of 10 makes the full demand 30,
	// and 50 < 2 x 30 is no decisive lead: no offer in the first year. Without it 50 >= 2 x 20.
	for(bool open_goal : {true, false}) {
		ai_war w;
		auto& c = w.con();
		(void)w.add_goal(0, 1, 20);
		if(open_goal)
			c.cb_type.type_bits[w.goal_cb(10)] |= cbf::always;
		w.set_score(50.0f);
		c.nation.is_player_controlled.set(nation(1), true); // the demand waits for the player's answer
		ai::make_peace_offers(w.state());
		EXPECT_EQ(bool(w.pending(0)), !open_goal) << open_goal;
	}
}

} // namespace

} // namespace ai_peace_test
