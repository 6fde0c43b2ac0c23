// The computer players in a crisis: answers to lead a side, the strength of the sides, answers to
// crisis peace offers, the monthly crisis step (offers and recruiting), and interventions in wars.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "commands/ai_orders/orders.hpp"
#include "core/definitions/cb_flags.hpp"
#include "gamerules/ai/crisis.hpp"
#include "gamerules/diplomacy/requests.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "commands/peace.hpp"
#include "commands/war.hpp"
#include "tests/gamerules/nations/crisis_world.hpp"

namespace ai_crisis_test {

namespace {

using namespace crisis_test;
namespace cbf = military::cb_flag;

struct entry {
	int32_t id;
	bool attacker;
	bool merely_interested = false;
	dcon::cb_type_id cb = {};
	int32_t target = -1;
};

// A liberation crisis over nation 1's state C for identity 5 (held by nation 5, which owns nothing),
// or a colonial one over definition E; nations run by the computer unless a test says otherwise.
struct ai_crisis : world {
	explicit ai_crisis(uint8_t type = 2) {
		auto& cr = crisis();
		cr.type = type;
		cr.phase = 3;
		if(type == 2) {
			cr.state = flashpoint;
			cr.liberation_tag = identity(5);
		} else {
			cr.colony = definition(4);
		}
	}
	void colonisers(std::initializer_list<int32_t> list) {
		for(auto n : list)
			(void)con().create_colonization(definition(4), nation(n));
	}
	void leaders(int32_t attacker, int32_t defender) {
		crisis().primary_attacker = attacker >= 0 ? nation(attacker) : dcon::nation_id{};
		crisis().primary_defender = defender >= 0 ? nation(defender) : dcon::nation_id{};
	}
	void participants(std::initializer_list<entry> list) {
		auto& parts = crisis().participants;
		for(auto& p : parts)
			p = sys::crisis_participant{};
		size_t i = 0;
		for(auto const& e : list) {
			auto& p = parts[i++];
			p.id = nation(e.id);
			p.supports_attacker = e.attacker ? 1 : 0;
			p.merely_interested = e.merely_interested ? 1 : 0;
			p.joined_with_offer.wargoal_type = e.cb;
			if(e.target >= 0)
				p.joined_with_offer.target = nation(e.target);
		}
	}
	void scores(std::initializer_list<uint16_t> list) {
		int32_t i = 0;
		for(auto v : list)
			con().nation.military_score[nation(i++)] = v;
	}
	// A crisis offer (no war) from `from` with goals added by the nations named.
	dcon::peace_offer_id offer(int32_t from, bool concession, std::initializer_list<int32_t> goals_by) {
		auto& c = con();
		auto const o = c.create_peace_offer();
		c.peace_offer_set_nation(o, nation(from));
		c.peace_offer.is_crisis_offer.set(o, true);
		c.peace_offer.is_concession.set(o, concession);
		for(auto by : goals_by) {
			auto const g = c.create_wargoal();
			c.wargoal.added_by[g] = nation(by);
			c.wargoal.type[g] = plain;
			c.wargoal_set_peace_offer(g, o);
		}
		return o;
	}
	dcon::peace_offer_id pending(int32_t n) {
		return dcon::peace_offer_id(con().pending_peace_offer_of_nation(nation(n)).value);
	}
};

using setup = std::function<void(ai_crisis&)>;

TEST(ai_crisis, answers_to_leading_a_side) {
	// Liberation: owner O = 1, claimant H = 5. Colonial: first coloniser 4, second 3.
	struct row {
		char const* name;
		uint8_t type;
		int32_t asked;
		setup prepare;
		bool attacks;
		bool defends;
	};
	auto rival = [](int32_t n, int32_t r) { return [=](ai_crisis& w) { w.con().nation.ai_rival[nation(n)] = nation(r); }; };
	auto none = [](ai_crisis&) {};
	row const rows[] = {
		{"the_owner_defends_itself", 2, 1, none, false, true},
		{"the_claimant_attacks", 2, 5, none, true, false},
		{"a_stranger_stays_out", 2, 0, none, false, false},
		{"rival_of_the_owner_attacks", 2, 0, rival(0, 1), true, false},
		{"rival_of_the_claimant_defends", 2, 0, rival(0, 5), false, true},
		{"an_ally_of_the_owner_never_attacks_its_rival", 2, 0,
			[](ai_crisis& w) {
				w.con().nation.ai_rival[nation(0)] = nation(1);
				nations::make_alliance(w.state(), nation(0), nation(1));
			},
			false, true},
		{"the_owners_sphere_leader_defends", 2, 0, [](ai_crisis& w) { w.con().nation.in_sphere_of[nation(1)] = nation(0); },
			false, true},
		{"the_claimants_sphere_leader_attacks", 2, 0,
			[](ai_crisis& w) { w.con().nation.in_sphere_of[nation(5)] = nation(0); }, true, false},
		{"rival_leads_the_owners_sphere", 2, 0,
			[](ai_crisis& w) {
				w.con().nation.ai_rival[nation(0)] = nation(2);
				w.con().nation.in_sphere_of[nation(1)] = nation(2);
			},
			true, false},
		{"rival_leads_the_other_side", 2, 0,
			[](ai_crisis& w) {
				w.con().nation.ai_rival[nation(0)] = nation(2);
				w.leaders(2, 2);
			},
			true, true},
		{"colonial_rival_of_the_second_coloniser_attacks", 3, 0, rival(0, 3), true, false},
		{"colonial_rival_of_the_first_coloniser_defends", 3, 0, rival(0, 4), false, true},
		{"colonial_sphere_leader_of_the_rival_refuses", 3, 0,
			[](ai_crisis& w) {
				w.con().nation.ai_rival[nation(0)] = nation(3);
				w.con().nation.in_sphere_of[nation(3)] = nation(0);
			},
			false, false},
		{"colonial_rival_leads_the_second_colonisers_sphere", 3, 0,
			[](ai_crisis& w) {
				w.con().nation.ai_rival[nation(0)] = nation(2);
				w.con().nation.in_sphere_of[nation(3)] = nation(2);
			},
			true, false},
		{"colonial_but_allied_with_that_coloniser", 3, 0,
			[](ai_crisis& w) {
				w.con().nation.ai_rival[nation(0)] = nation(2);
				w.con().nation.in_sphere_of[nation(3)] = nation(2);
				nations::make_alliance(w.state(), nation(0), nation(3));
			},
			false, false},
	};
	for(auto const& r : rows) {
		ai_crisis w(r.type);
		if(r.type == 3)
			w.colonisers({4, 3});
		r.prepare(w);
		EXPECT_EQ(ai::will_be_crisis_attacker(w.state(), nation(r.asked)), r.attacks) << r.name;
		EXPECT_EQ(ai::will_be_crisis_defender(w.state(), nation(r.asked)), r.defends) << r.name;
	}
	// One coloniser only, or no crisis kind with sides: every request is refused.
	for(uint8_t type : {uint8_t(3), uint8_t(0)}) {
		ai_crisis w(type);
		w.colonisers({4});
		w.con().nation.ai_rival[nation(0)] = nation(4);
		EXPECT_FALSE(ai::will_be_crisis_attacker(w.state(), nation(0)));
		EXPECT_FALSE(ai::will_be_crisis_defender(w.state(), nation(0)));
	}
}

TEST(ai_crisis, strength_of_the_sides) {
	// Scores: 0:10, 1:20, 2:7, 3:3 (a vassal of 2, so 2 counts 10), 4:5, 5:4.
	struct row {
		char const* name;
		uint8_t type;
		int32_t attacker_leader;
		int32_t defender_leader;
		float a;
		float b;
	};
	row const rows[] = {
		// Claimant 5 (4) + leaders 0 (10) and 2 (10) by the list, 4 (5) joined the attackers; the
		// owner 1 leads nothing here and counts 20; 3 only declared interest.
		{"liberation", 2, 0, 2, 4.0f + 10.0f + 5.0f, 20.0f + 10.0f},
		// The owner leading its own side counts once, through the list.
		{"owner_leads", 2, 0, 1, 4.0f + 10.0f + 5.0f, 20.0f},
		// Colonisers 4 and 3 both counted from the start; 4 counts again as a listed attacker.
		{"colonial", 3, 0, 2, 5.0f + 10.0f + 5.0f, 3.0f + 10.0f},
		// A colonial crisis with one coloniser starts both sides at 0.
		{"colonial_alone", 3, 0, 2, 10.0f + 5.0f, 10.0f},
	};
	for(auto const& r : rows) {
		ai_crisis w(r.type);
		w.scores({10, 20, 7, 3, 5, 4});
		if(r.type == 3)
			w.colonisers(std::string_view(r.name) == "colonial" ? std::initializer_list<int32_t>{4, 3}
																: std::initializer_list<int32_t>{4});
		w.leaders(r.attacker_leader, r.defender_leader);
		w.participants({{r.attacker_leader, true}, {r.defender_leader, false}, {4, true}, {3, false, true}});
		auto const s = ai::compare_crisis_strength(w.state());
		EXPECT_EQ(s.attacker_side, r.a) << r.name;
		EXPECT_EQ(s.defender_side, r.b) << r.name;
	}
}

TEST(ai_crisis, answers_to_crisis_peace_offers) {
	// Leaders 0 (attacking) and 2 (defending), owner 1 on neither list; claimant 5 scores 0. Nation 4
	// joined the attackers with a goal, nation 3 the defenders with one. The attacker side counts
	// 0 + 4, the defender side 1 + 2 (with its vassal 3) + 3 again.
	struct row {
		char const* name;
		float temperature;
		int32_t receiver;
		std::initializer_list<uint16_t> scores; // nations 0 to 4
		bool concession;
		std::initializer_list<int32_t> goals_by;
		bool accepts;
	};
	row const rows[] = {
		// A = 10, B = 20 + 10 + 3 = 33: A < 0.66 B, so anything goes once the crisis is hot enough.
		{"cold_crisis", 49.9f, 0, {10, 20, 7, 3, 0}, false, {}, false},
		{"weak_attacker_takes_anything", 50.0f, 0, {10, 20, 7, 3, 0}, false, {}, true},
		// A = 23, B = 33: between 0.66 B (21.78) and 0.75 B (24.75): concessions only.
		{"attacker_somewhat_weaker_takes_a_concession", 50.0f, 0, {23, 20, 7, 3, 0}, true, {}, true},
		{"attacker_somewhat_weaker_refuses_a_demand", 50.0f, 0, {23, 20, 7, 3, 0}, false, {}, false},
		// A = 30: a concession must carry its own goal and that of joined attacker 4.
		{"strong_attacker_wants_every_side_goal", 50.0f, 0, {26, 20, 7, 3, 4}, true, {0}, false},
		{"strong_attacker_gets_every_side_goal", 50.0f, 0, {26, 20, 7, 3, 4}, true, {0, 4}, true},
		{"strong_attacker_refuses_a_demand", 50.0f, 0, {26, 20, 7, 3, 4}, false, {0, 4}, false},
		// Defender: B = 33. A = 60: 0.66 A > B; A = 46: B < 0.75 A; A = 30: the side's goals (nation 3).
		{"weak_defender_takes_anything", 50.0f, 2, {56, 20, 7, 3, 4}, false, {}, true},
		{"defender_somewhat_weaker_takes_a_concession", 50.0f, 2, {42, 20, 7, 3, 4}, true, {}, true},
		{"defender_somewhat_weaker_refuses_a_demand", 50.0f, 2, {42, 20, 7, 3, 4}, false, {}, false},
		{"strong_defender_wants_its_sides_goal", 50.0f, 2, {26, 20, 7, 3, 4}, true, {4}, false},
		{"strong_defender_gets_its_sides_goal", 50.0f, 2, {26, 20, 7, 3, 4}, true, {3}, true},
		{"a_nation_leading_nothing_refuses", 50.0f, 1, {10, 20, 7, 3, 0}, true, {}, false},
	};
	for(auto const& r : rows) {
		ai_crisis w;
		w.crisis().temperature = r.temperature;
		w.scores(r.scores);
		w.leaders(0, 2);
		w.participants({{0, true}, {2, false}, {4, true, false, w.plain, 1}, {3, false, false, w.plain, 0}});
		auto const o = w.offer(r.receiver == 0 ? 2 : 0, r.concession, r.goals_by);
		EXPECT_EQ(ai::will_accept_crisis_peace_offer(w.state(), nation(r.receiver), o), r.accepts) << r.name;
	}
}

TEST(ai_crisis, colonial_leaders_need_their_colonisers_goal) {
	// Colonisers 4 (first) and 3 (second); leaders 0 and 2. Even sides (A = 4 + 30, B = 3 + 30) make
	// each leader insist on a concession with its coloniser's goal.
	for(bool with_goal : {false, true}) {
		ai_crisis w(3);
		w.colonisers({4, 3});
		w.crisis().temperature = 60.0f;
		w.scores({30, 0, 0, 3, 4});
		w.con().nation.military_score[nation(2)] = 30 - 3;
		w.leaders(0, 2);
		w.participants({{0, true}, {2, false}});
		auto const to_attacker = w.offer(2, true, with_goal ? std::initializer_list<int32_t>{4} : std::initializer_list<int32_t>{});
		EXPECT_EQ(ai::will_accept_crisis_peace_offer(w.state(), nation(0), to_attacker), with_goal);
		auto const to_defender = w.offer(0, true, with_goal ? std::initializer_list<int32_t>{3} : std::initializer_list<int32_t>{});
		EXPECT_EQ(ai::will_accept_crisis_peace_offer(w.state(), nation(2), to_defender), with_goal);
	}
}

TEST(ai_crisis, a_hot_crisis_brings_the_weak_leaders_concession_with_the_other_sides_goals) {
	// Leaders 0 (computer) and 1 (the owner, a player). A = 10 + 3 (joined 3), B = 20 + 5 (joined 4):
	// 0.66 x 25 > 13, so the attacker concedes, carrying the goal of defender-side nation 4 only.
	ai_crisis w;
	auto& s = w.state();
	auto& c = w.con();
	w.crisis().temperature = 1.0f;
	w.scores({10, 20, 0, 3, 5, 0});
	c.nation.military_score[nation(2)] = 0;
	c.nation.is_player_controlled.set(nation(1), true);
	w.leaders(0, 1);
	w.participants({{0, true}, {1, false}, {3, true, false, w.plain, 1}, {4, false, false, w.plain, 0}});
	ai::update_crisis_diplomacy(s);
	auto const o = w.pending(0);
	ASSERT_TRUE(o);
	EXPECT_TRUE(c.peace_offer.is_crisis_offer.get(o));
	EXPECT_TRUE(c.peace_offer.is_concession.get(o));
	std::vector<dcon::nation_id> adders;
	for(auto item : c.peace_offer_item_of_peace_offer(o)) {
		auto const g = dcon::wargoal_id(item.value);
		adders.push_back(c.wargoal.added_by[g]);
		EXPECT_EQ(c.wargoal.target_nation[g], nation(0));
		EXPECT_EQ(c.wargoal.type[g], w.plain);
	}
	EXPECT_EQ(adders, std::vector<dcon::nation_id>{nation(4)});
	// The player's nation is asked, with an offer it may accept.
	bool asked = false;
	for(auto const& m : s.pending_diplomatic_messages)
		asked = asked || (m.kind == diplomatic_message::type::crisis_peace_offer && m.to == nation(1) &&
							 diplomatic_message::peace_of(m) == o);
	EXPECT_TRUE(asked);
	EXPECT_TRUE(diplomatic_message::can_accept_crisis_peace_offer(s, nation(0), nation(1), o));

	// Below 0.75 degrees no offer is made (the thresholds are on the 0 to 100 scale).
	ai_crisis cool;
	cool.crisis().temperature = 0.75f;
	cool.scores({10, 20, 0, 3, 5, 0});
	cool.con().nation.is_player_controlled.set(nation(1), true);
	cool.leaders(0, 1);
	cool.participants({{0, true}, {1, false}});
	ai::update_crisis_diplomacy(cool.state());
	EXPECT_FALSE(cool.pending(0));
}

TEST(ai_crisis, the_goal_offered_to_an_undecided_nation) {
	// Nation 2 is undecided; the defender side is leader 1 and nation 4. Its own cbs come first in list
	// order (a state demand is never offered, a fabricated gunboat cb is), then the cbs usable without
	// fabrication in id order.
	ai_crisis w;
	auto& s = w.state();
	auto& c = w.con();
	w.leaders(0, 1);
	w.participants({{0, true}, {1, false}, {2, true, true}, {4, false}});
	auto const fabricated = w.add_cb(cbf::po_gunboat);
	auto hold = [&](dcon::cb_type_id cb, int32_t target) {
		(void)c.nation.available_cbs.push_back(nation(2), military::available_cb{sys::date{}, nation(target).value, cb.value});
	};
	hold(w.conquest, 1);
	hold(fabricated, 4);
	// Against 1 (first in the list) no own cb fits, so the first usable-without-fabrication type wins.
	auto const picked = ai::pick_crisis_wargoal_for_attacker(s, nation(2));
	EXPECT_EQ(picked.cb, w.plain);
	EXPECT_EQ(picked.target, nation(1));
	hold(fabricated, 1);
	auto const own = ai::pick_crisis_wargoal_for_attacker(s, nation(2));
	EXPECT_EQ(own.cb, fabricated);
	EXPECT_EQ(own.target, nation(1));
	// For the defender's leader, the target is on the attacker side (0).
	EXPECT_EQ(ai::pick_crisis_wargoal_for_defender(s, nation(2)).target, nation(0));
	// Without a fitting type, nothing.
	for(auto cb : c.cb_type_range())
		c.cb_type.type_bits[cb] &= ~cbf::always;
	c.nation.available_cbs.resize(nation(2), 0);
	EXPECT_FALSE(ai::pick_crisis_wargoal_for_attacker(s, nation(2)).cb);
}

TEST(ai_crisis, an_outmatched_leader_wins_over_an_undecided_power) {
	// At 0.5 degrees leader 0 (A = 10) faces 1 (B = 20) and offers undecided 2 a goal against 1; 2's
	// rival is 1, so it answers yes at once and joins the attackers with that goal.
	ai_crisis w;
	auto& s = w.state();
	auto& c = w.con();
	w.crisis().temperature = 0.5f;
	w.scores({10, 20, 7, 0, 0, 0});
	c.nation.ai_rival[nation(2)] = nation(1);
	w.leaders(0, 1);
	w.participants({{0, true}, {1, false}, {2, true, true}});
	auto const goal = ai::pick_crisis_wargoal_for_attacker(s, nation(2));
	ASSERT_TRUE(goal.cb);
	// The offer is one the crisis invitation allows (points aside).
	EXPECT_TRUE(command::can_invite_to_crisis(s, nation(0), { nation(2), goal.target, {}, {}, {}, goal.cb }));
	ai::update_crisis_diplomacy(s);
	auto const& joined = w.crisis().participants[2];
	EXPECT_EQ(joined.merely_interested, 0);
	EXPECT_EQ(joined.supports_attacker, 1);
	EXPECT_EQ(joined.joined_with_offer.wargoal_type, goal.cb);
	EXPECT_EQ(joined.joined_with_offer.target, nation(1));
	EXPECT_FALSE(w.pending(0)); // no peace offer below 0.75

	// A leader whose side is at least as strong recruits nobody.
	ai_crisis even;
	even.crisis().temperature = 0.5f;
	even.scores({20, 20, 7, 0, 0, 0});
	even.con().nation.ai_rival[nation(2)] = nation(1);
	even.leaders(0, 1);
	even.participants({{0, true}, {1, false}, {2, true, true}});
	ai::update_crisis_diplomacy(even.state());
	EXPECT_EQ(even.crisis().participants[2].merely_interested, 1);
}

// ---- Interventions: nation 1 (a great power) attacks nation 4; great power 0 looks on.

struct intervention_world : ai_crisis {
	dcon::war_id war;
	intervention_world() : ai_crisis(0) {
		auto& s = state();
		auto& c = con();
		s.defines.min_months_to_intervene = 0.0f;
		s.defines.min_warscore_to_intervene = 0.0f;
		for(int32_t i = 0; i < war_test::nation_count; ++i)
			c.nation.is_player_controlled.set(nation(i), true);
		war = military::create_war(s, nation(1), nation(4), plain, {}, {}, {});
		for(int32_t i = 0; i < war_test::nation_count; ++i)
			c.nation.is_player_controlled.set(nation(i), false);
		c.war.start_date[war] = s.current_date;
		auto const rel = c.create_gp_relationship(nation(4), nation(0));
		c.gp_relationship.status[rel] = nations::influence::level_friendly;
	}
	void other_culture_group_for_4() {
		auto& c = con();
		auto const group = c.create_culture_group();
		auto const culture = c.create_culture();
		c.culture_set_group(culture, group);
		c.nation.primary_culture[nation(4)] = culture;
	}
};

TEST(ai_crisis, intervention_choices) {
	struct row {
		char const* name;
		std::function<void(intervention_world&)> prepare;
		bool joins;
		bool join_attackers;
	};
	row const rows[] = {
		{"defends_a_small_nation_of_its_culture_group", [](intervention_world&) {}, true, false},
		{"not_a_player_nation", [](intervention_world& w) { w.con().nation.is_player_controlled.set(nation(0), true); },
			false, false},
		{"not_while_at_war",
			[](intervention_world& w) {
				w.con().nation.is_player_controlled.set(nation(2), true);
				(void)military::create_war(w.state(), nation(2), nation(0), w.plain, {}, {}, {});
			},
			false, false},
		{"other_culture_group_and_no_rival", [](intervention_world& w) { w.other_culture_group_for_4(); }, false, false},
		{"other_culture_group_but_its_rival_attacks",
			[](intervention_world& w) {
				w.other_culture_group_for_4();
				w.con().nation.ai_rival[nation(0)] = nation(1);
			},
			true, false},
		{"not_without_the_influence_the_command_asks",
			[](intervention_world& w) {
				w.con().nation.ai_rival[nation(0)] = nation(1);
				w.con().gp_relationship.status[dcon::gp_relationship_id::from_index(0)] = 0;
			},
			false, false},
		{"great_war_against_the_side_it_holds_a_cb_on",
			[](intervention_world& w) {
				w.other_culture_group_for_4();
				w.con().war.is_great.set(w.war, true);
			},
			true, false},
		{"great_war_with_a_cb_on_the_defenders_only",
			[](intervention_world& w) {
				auto& c = w.con();
				w.other_culture_group_for_4();
				c.war.is_great.set(w.war, true);
				for(auto cb : c.cb_type_range())
					c.cb_type.type_bits[cb] &= ~cbf::always;
				(void)c.nation.available_cbs.push_back(nation(0),
					military::available_cb{sys::date{}, nation(4).value, w.conquest.value});
			},
			true, true},
	};
	for(auto const& r : rows) {
		intervention_world w;
		r.prepare(w);
		auto const choice = ai::intervene_in_wars(w.state(), nation(0));
		EXPECT_EQ(bool(choice.war), r.joins) << r.name;
		if(r.joins) {
			EXPECT_EQ(choice.war, w.war) << r.name;
			EXPECT_EQ(choice.join_attackers, r.join_attackers) << r.name;
			EXPECT_TRUE(command::can_intervene_in_war(w.state(), nation(0), { choice.war,
				choice.join_attackers })) << r.name;
		}
	}
}

} // namespace

namespace {

TEST(ai_crisis, a_goal_on_a_state_names_the_targets_first_ranked_state) {
	// Undecided 2 may only destroy forts (a cb that takes from a state) against leader 1. Nation 1's
	// states rank equally near (no map positions), so the lower state id, its state over B, comes
	// first; its conditions hold, and 2 (whose rival is 1) joins with that state in its goal.
	ai_crisis w;
	auto& s = w.state();
	auto& c = w.con();
	w.crisis().temperature = 0.5f;
	w.scores({10, 20, 7, 0, 0, 0});
	for(auto cb : c.cb_type_range())
		c.cb_type.type_bits[cb] &= ~cbf::always;
	auto const forts = w.add_cb(cbf::po_destroy_forts);
	(void)c.nation.available_cbs.push_back(nation(2), military::available_cb{sys::date{}, nation(1).value, forts.value});
	c.nation.ai_rival[nation(2)] = nation(1);
	w.leaders(0, 1);
	w.participants({{0, true}, {1, false}, {2, true, true}});
	ai::update_crisis_diplomacy(s);
	auto const& joined = w.crisis().participants[2];
	EXPECT_EQ(joined.merely_interested, 0);
	EXPECT_EQ(joined.joined_with_offer.wargoal_type, forts);
	EXPECT_EQ(joined.joined_with_offer.wargoal_state, definition(1));
}

} // namespace

namespace {

TEST(ai_crisis, a_crisis_offer_without_room_for_its_goals_is_not_made) {
	// As in the hot crisis above, but the goal table is full: the concession would lack nation 4's
	// goal, so none is made and nobody is asked.
	ai_crisis w;
	auto& s = w.state();
	auto& c = w.con();
	w.crisis().temperature = 1.0f;
	w.scores({10, 20, 0, 3, 5, 0});
	c.nation.military_score[nation(2)] = 0;
	c.nation.is_player_controlled.set(nation(1), true);
	w.leaders(0, 1);
	w.participants({{0, true}, {1, false}, {3, true, false, w.plain, 1}, {4, false, false, w.plain, 0}});
	while(c.create_wargoal()) {
	}
	ai::update_crisis_diplomacy(s);
	EXPECT_FALSE(w.pending(0));
	uint32_t offers = 0;
	for(auto o : c.peace_offer_range())
		offers += c.peace_offer_is_valid(o) ? 1 : 0;
	EXPECT_EQ(offers, 0u);
	for(auto const& m : s.pending_diplomatic_messages)
		EXPECT_NE(m.kind, diplomatic_message::type::crisis_peace_offer);
}

} // namespace

namespace {

TEST(ai_crisis, the_first_war_chosen_in_id_order_is_joined) {
	// A second war: great power 2 attacks nation 5 (given province 11), with 0 friendly to 5 as well.
	// Both wars qualify and the older one is taken; once the first no longer qualifies, the second.
	for(bool first_qualifies : {true, false}) {
		intervention_world w;
		auto& s = w.state();
		auto& c = w.con();
		c.province_ownership_set_nation(prov(11), nation(5));
		c.province_control_set_nation(prov(11), nation(5));
		c.nation.owned_province_count[nation(5)] = 1;
		// Made while players run both sides, so that no computer adds goals of its own.
		c.nation.is_player_controlled.set(nation(2), true);
		c.nation.is_player_controlled.set(nation(5), true);
		auto const second = military::create_war(s, nation(2), nation(5), w.plain, {}, {}, {});
		ASSERT_TRUE(second);
		c.nation.is_player_controlled.set(nation(2), false);
		c.nation.is_player_controlled.set(nation(5), false);
		c.war.start_date[second] = s.current_date;
		c.gp_relationship.status[c.create_gp_relationship(nation(5), nation(0))] = nations::influence::level_friendly;
		if(!first_qualifies)
			c.gp_relationship.status[dcon::gp_relationship_id::from_index(0)] = 0;
		auto const choice = ai::intervene_in_wars(s, nation(0));
		EXPECT_EQ(choice.war, first_qualifies ? w.war : second) << first_qualifies;
		EXPECT_FALSE(choice.join_attackers);
	}
}

} // namespace

} // namespace ai_crisis_test
