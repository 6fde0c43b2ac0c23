// War goals and the numbers that decide wars: goals per enemy owner, used-up fabricated cbs, full
// goal tables, province points, peace cost, prestige, infamy and war score, computed by hand.
#include <gtest/gtest.h>

#include "gamerules/military/wars.hpp"
#include "queries/demographics.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace military_war_goals_test {

namespace {

using namespace war_test;
namespace cbf = military::cb_flag;

dcon::war_id declare(world& w, int32_t a, int32_t t) {
	auto const war = military::create_war(w.state(), nation(a), nation(t), dcon::cb_type_id{}, {}, {}, {});
	EXPECT_TRUE(war);
	return war;
}

TEST(add_wargoal, one_goal_per_enemy_owner_of_the_state) {
	world w;
	w.player_run({0, 2, 3});
	auto& s = w.state();
	auto& c = w.con();
	auto const war = declare(w, 0, 2); // defenders 2 and its vassal 3
	// Definition D = {6, 7, 8}: provinces of 2 and 3.
	military::add_wargoal(s, war, nation(0), nation(2), w.conquest, definition(3), {}, {});
	// Definition B = {2, 3}: province 2 is the adder's own; 3 belongs to nation 1, outside the war.
	military::add_wargoal(s, war, nation(0), nation(2), w.conquest, definition(1), {}, {});
	auto const goals = c.wargoals_attached_of_war(war);
	ASSERT_EQ(goals.size(), 2u);
	EXPECT_EQ(c.wargoal.target_nation[dcon::wargoal_id(goals[0].value)], nation(2));
	EXPECT_EQ(c.wargoal.target_nation[dcon::wargoal_id(goals[1].value)], nation(3));
	for(auto g : goals) {
		EXPECT_EQ(c.wargoal.associated_state[dcon::wargoal_id(g.value)], definition(3));
		EXPECT_EQ(c.wargoal.added_by[dcon::wargoal_id(g.value)], nation(0));
	}
	// A colony goal on a state without enemy provinces still targets the given nation.
	military::add_wargoal(s, war, nation(0), nation(2), w.colony, definition(4), {}, {});
	EXPECT_EQ(c.wargoals_attached_of_war(war).size(), 3u);
}

TEST(add_wargoal, uses_up_the_last_matching_fabricated_cb) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const war = declare(w, 0, 1);
	auto const conquest = w.conquest.value;
	military::available_cb const held[] = {
		{sys::date(uint32_t(5)), 2, conquest}, {sys::date(uint32_t(6)), 2, conquest}, {sys::date(uint32_t(7)), 3, conquest}};
	c.nation.available_cbs.assign(nation(0), held);
	military::add_wargoal(s, war, nation(0), nation(1), w.conquest, definition(2), {}, {});
	auto const left = c.nation.available_cbs.get(nation(0));
	ASSERT_EQ(left.size(), 2u);
	EXPECT_EQ(left[0].expiration, sys::date(uint32_t(5)));
	EXPECT_EQ(left[1].expiration, sys::date(uint32_t(7))); // the last entry took the used one's place
	// A goal that creates nothing uses up nothing.
	military::add_wargoal(s, war, nation(0), nation(1), w.conquest, definition(0), {}, {});
	EXPECT_EQ(c.nation.available_cbs.get(nation(0)).size(), 2u);
}

TEST(add_wargoal, a_full_goal_table_adds_none_of_a_split_state) {
	world w;
	w.player_run({0, 2, 3});
	auto& s = w.state();
	auto& c = w.con();
	auto const war = declare(w, 0, 2);
	// One free row left: the state of two enemy owners needs two.
	while(c.wargoal_size() < 999)
		(void)c.create_wargoal();
	auto const cbs_before = c.nation.available_cbs.get(nation(0)).size();
	military::add_wargoal(s, war, nation(0), nation(2), w.conquest, definition(3), {}, {});
	EXPECT_TRUE(c.wargoals_attached_of_war(war).empty());
	EXPECT_EQ(c.nation.available_cbs.get(nation(0)).size(), cbs_before);
	EXPECT_FALSE(c.wargoal_is_valid(dcon::wargoal_id::from_index(999)));
}

// An effect that adds 1 infamy to its primary nation with the given chance in 100: whether it runs
// shows the first draw of the random values the effect was given.
dcon::effect_key chance_of_infamy(sys::state& s, uint16_t chance) {
	std::vector<uint16_t> const words{uint16_t(effect::scope_has_limit | effect::random_scope), 6, 0, chance,
		effect::badboy, 0x0000, 0x3F80};
	return sys::commit_effect_data(s, words);
}

TEST(add_wargoal, on_add_runs_with_the_adder_cb_and_target_words) {
	// Adder index 0, cb index 0, target index 1: first word 0 ^ 0 ^ 1 = 1, second the date (1000). With
	// seed 0x1234 the draw modulo 100 is 48.
	for(auto const& [chance, runs] : {std::pair{uint16_t(49), true}, std::pair{uint16_t(48), false}}) {
		world w;
		w.player_run({0, 1});
		auto& s = w.state();
		auto& c = w.con();
		c.cb_type.on_add[w.plain] = chance_of_infamy(s, chance);
		auto const war = declare(w, 0, 1);
		military::add_wargoal(s, war, nation(0), nation(1), w.plain, {}, {}, {});
		EXPECT_FLOAT_EQ(c.nation.infamy[nation(0)], runs ? 1.0f : 0.0f) << chance;
	}
}

TEST(add_wargoal, recounts_the_jingoism_support_of_the_adder) {
	world w;
	w.player_run({0, 1});
	auto& s = w.state();
	auto& c = w.con();
	auto const key = demographics::to_key(s, w.jingoism);
	auto const support = demographics::pop_key(s, w.jingoism);
	auto const big = c.create_pop();
	auto const small = c.create_pop();
	auto const foreign = c.create_pop();
	c.pop_set_province(big, prov(0));
	c.pop_set_province(small, prov(1));
	c.pop_set_province(foreign, prov(3));
	c.pop.size[big] = 100.0f;
	c.pop.size[small] = 10.0f;
	c.pop.size[foreign] = 1000.0f;
	c.pop.demographics.get(big, support) = 0.5f;
	c.pop.demographics.get(small, support) = 1.0f;
	c.pop.demographics.get(foreign, support) = 1.0f;
	c.province.demographics.get(prov(2), key) = 99.0f; // stale, recounted to 0
	c.cb_type.on_add[w.plain] = chance_of_infamy(s, 0);
	auto const war = declare(w, 0, 1);
	military::add_wargoal(s, war, nation(0), nation(1), w.plain, {}, {}, {});
	EXPECT_FLOAT_EQ(c.province.demographics.get(prov(0), key), 50.0f);
	EXPECT_FLOAT_EQ(c.province.demographics.get(prov(1), key), 10.0f);
	EXPECT_FLOAT_EQ(c.province.demographics.get(prov(2), key), 0.0f);
	EXPECT_FLOAT_EQ(c.state_instance.demographics.get(c.province.state_membership[prov(0)], key), 60.0f);
	EXPECT_FLOAT_EQ(c.nation.demographics.get(nation(0), key), 60.0f);
	EXPECT_FLOAT_EQ(c.nation.demographics.get(nation(1), key), 0.0f); // only the adder is recounted
}

TEST(province_point_cost, bases_forts_factories_cores_and_capital) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const fort = dcon::province_building_type_key::from_index(1);
	auto const naval = dcon::province_building_type_key::from_index(2);
	c.province.building_level.get(prov(0), naval) = 1;
	c.province.building_level.get(prov(0), fort) = 2;
	c.factory_set_province(c.create_factory(), prov(0));
	c.province.is_owner_core.set(prov(0), true);
	c.province.building_level.get(prov(1), fort) = 1;
	c.province.is_colonial.set(prov(2), true);
	c.province.building_level.get(prov(2), naval) = 3;
	c.province.is_owner_core.set(prov(1), true);
	c.province.continent[prov(1)] = dcon::modifier_id(uint16_t(7)); // another continent...
	c.province.connected_region_id[prov(1)] = 4;                     // ...and another region

	// Capital and core on its own continent: (naval 1 + 1 + fort 2 + 1 factory) × 2 × 3.
	EXPECT_EQ(military::province_point_cost(s, prov(0), nation(0)), 30);
	// A core away from the capital's continent and region is not doubled: 1 + fort 1.
	EXPECT_EQ(military::province_point_cost(s, prov(1), nation(0)), 2);
	// A colonial province counts base 1 whatever its naval base.
	EXPECT_EQ(military::province_point_cost(s, prov(2), nation(0)), 1);
}

TEST(peace_cost, options_territory_cap_and_great_wars) {
	world w;
	w.player_run({0, 1, 4});
	auto& s = w.state();
	auto& c = w.con();
	s.defines.peace_cost_gunboat = 5.0f;
	s.defines.peace_cost_annex = 85.0f;
	s.defines.gw_warscore_cost_mod = 2.0f;
	auto const war = declare(w, 0, 1);
	auto cost = [&](dcon::cb_type_id cb, dcon::state_definition_id d) {
		return military::peace_cost(s, war, cb, nation(0), nation(1), {}, d, {});
	};
	EXPECT_EQ(cost(w.plain, {}), 5);
	c.cb_type.peace_cost_factor[w.plain] = 1.5f;
	EXPECT_EQ(cost(w.plain, {}), 7); // 7.5 truncated
	// Nation 1 owns 3, 4 (its capital, × 3) and 5: 5 points. State B holds province 3: 1 × 280 / 5.
	EXPECT_EQ(cost(w.conquest, definition(1)), 56);
	// State C holds 4 and 5: (3 + 1) × 280 / 5 = 224, capped at 100.
	EXPECT_EQ(cost(w.conquest, definition(2)), 100);
	auto const obligatory = w.add_cb(cbf::great_war_obligatory | cbf::po_annex);
	EXPECT_EQ(cost(obligatory, {}), 0);
	c.war.is_great.set(war, true);
	EXPECT_EQ(cost(w.plain, {}), 15); // 5 × 2 × 1.5

	// Per side: the attacker's goal (created with the war) counts for the attackers; a defender's goal,
	// and a goal whose adder left, for the defenders.
	c.cb_type.peace_cost_factor[w.plain] = 1.0f;
	c.war.is_great.set(war, false);
	military::add_wargoal(s, war, nation(0), nation(1), w.plain, {}, {}, {});
	military::add_wargoal(s, war, nation(1), nation(0), w.annex, {}, {}, {});
	EXPECT_EQ(military::attacker_peace_cost(s, war), 5);
	EXPECT_EQ(military::defender_peace_cost(s, war), 85);
	military::add_to_war(s, war, nation(4), true, false);
	military::add_wargoal(s, war, nation(4), nation(1), w.plain, {}, {}, {});
	EXPECT_EQ(military::attacker_peace_cost(s, war), 10);
	military::remove_from_war(s, war, nation(4), false);
	EXPECT_EQ(military::attacker_peace_cost(s, war), 5);
	EXPECT_EQ(military::defender_peace_cost(s, war), 90);
}

TEST(successful_cb_prestige, best_of_base_and_share_per_option) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	s.defines.prestige_gunboat_base = 1.0f;
	s.defines.prestige_gunboat = 0.05f;
	s.defines.prestige_annex_base = 10.0f;
	s.defines.prestige_annex = 0.02f;
	c.nation.prestige[nation(0)] = 80.0f;
	c.nation.modifier_values.get(nation(0),
		dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::permanent_prestige))) = 20.0f;
	auto const cb = w.add_cb(cbf::po_gunboat | cbf::po_annex);
	c.cb_type.prestige_factor[cb] = 2.0f;
	// Score 100: max(1, 5) + max(10, 2) = 15, × 2.
	EXPECT_FLOAT_EQ(military::successful_cb_prestige(s, cb, nation(0)), 30.0f);
}

TEST(wargoal_infamy, unjustified_goals_cost_and_held_cbs_do_not) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	s.defines.infamy_demand_state = 5.0f;
	s.defines.gw_justify_cb_badboy_impact = 3.0f;
	auto const war = declare(w, 0, 1);
	c.cb_type.badboy_factor[w.conquest] = 2.0f;
	EXPECT_FLOAT_EQ(military::wargoal_infamy(s, war, w.conquest, nation(0), nation(1)), 10.0f);
	c.war.is_great.set(war, true);
	EXPECT_FLOAT_EQ(military::wargoal_infamy(s, war, w.conquest, nation(0), nation(1)), 30.0f);
	military::available_cb const held{sys::date{}, nation(1).value, w.conquest.value};
	c.nation.available_cbs.assign(nation(0), std::span<military::available_cb const>(&held, 1));
	EXPECT_FLOAT_EQ(military::wargoal_infamy(s, war, w.conquest, nation(0), nation(1)), 0.0f);
	EXPECT_FLOAT_EQ(military::wargoal_infamy(s, war, w.plain, nation(0), nation(2)), 0.0f); // always usable
}

TEST(war_score, primary_and_directed_from_battles_occupation_and_goals) {
	world w;
	w.player_run({0, 1, 4});
	auto& s = w.state();
	auto& c = w.con();
	s.defines.max_warscore_from_battles = 10.0f;
	auto const war = declare(w, 0, 1);
	military::add_to_war(s, war, nation(4), true, false);
	// Nation 1's points: 3 → 1, 4 (capital) → 3, 5 → 1. Nation 0's: 0 (capital) → 3, 1 → 1, 2 → 1.
	c.province_control_set_nation(prov(4), nation(0));
	c.province_control_set_nation(prov(1), nation(1));
	EXPECT_FLOAT_EQ(military::primary_warscore_from_occupation(s, war), 60.0f - 20.0f);
	c.war.attacker_battle_score[war] = 30.0f;
	c.war.defender_battle_score[war] = 5.0f;
	military::add_wargoal(s, war, nation(0), nation(1), w.plain, {}, {}, {});
	military::add_wargoal(s, war, nation(1), nation(0), w.plain, {}, {}, {});
	auto const goals = c.wargoals_attached_of_war(war);
	c.wargoal.ticking_war_score[dcon::wargoal_id(goals[0].value)] = 7.0f;
	c.wargoal.ticking_war_score[dcon::wargoal_id(goals[1].value)] = 2.0f;
	EXPECT_FLOAT_EQ(military::primary_warscore_from_war_goals(s, war), 5.0f);
	EXPECT_FLOAT_EQ(military::primary_warscore(s, war), 10.0f + 40.0f + 5.0f);
	EXPECT_FLOAT_EQ(military::directed_warscore(s, war, nation(0), nation(1)), 55.0f);
	EXPECT_FLOAT_EQ(military::directed_warscore(s, war, nation(1), nation(0)), -55.0f);
	// Nation 4 (9 capital → 3, 10 → 1) has its capital occupied by the defenders: 75 against it, and a
	// directed score never goes below 0.
	c.province_control_set_nation(prov(9), nation(1));
	EXPECT_FLOAT_EQ(military::directed_warscore(s, war, nation(4), nation(1)), 0.0f);
	EXPECT_FLOAT_EQ(military::directed_warscore(s, war, nation(1), nation(4)), 75.0f);
	c.war.attacker_battle_score[war] = 0.0f;
	c.province_control_set_nation(prov(3), nation(0));
	c.province_control_set_nation(prov(5), nation(0));
	c.province_control_set_nation(prov(1), nation(0));
	c.wargoal.ticking_war_score[dcon::wargoal_id(goals[0].value)] = 95.0f;
	EXPECT_FLOAT_EQ(military::primary_warscore(s, war), 100.0f);
}

TEST(war_score, ticking_goal_waits_out_the_grace_period_then_falls_and_rises) {
	world w;
	w.player_run({0, 1});
	auto& s = w.state();
	auto& c = w.con();
	s.defines.tws_grace_period_days = 10.0f;
	s.defines.tws_not_fulfilled_speed = 1.0f;
	s.defines.tws_fulfilled_speed = 2.0f;
	s.defines.tws_fulfilled_idle_space = 0.9f;
	s.defines.tws_battle_min_count = 3.0f;
	s.defines.tws_battle_max_aspect = 20.0f;
	s.defines.peace_cost_demand_state = 0.0f;
	auto const war = declare(w, 0, 1);
	// State C = {4, 5} of nation 1: peace cost (3 + 1) × 280 / 5, capped at 100.
	military::add_wargoal(s, war, nation(0), nation(1), w.conquest, definition(2), {}, {});
	auto const goal = dcon::wargoal_id(c.wargoals_attached_of_war(war)[0].value);
	float const& score = c.wargoal.ticking_war_score[goal];

	military::update_ticking_war_score(s);
	EXPECT_FLOAT_EQ(score, 0.0f); // nothing occupied, still in the grace period
	s.current_date = s.current_date + 10;
	military::update_ticking_war_score(s);
	EXPECT_FLOAT_EQ(score, -1.0f);
	// Half the state occupied: below the idle space, but a negative score rises by r × speed.
	c.province_control_set_nation(prov(4), nation(0));
	military::update_ticking_war_score(s);
	EXPECT_FLOAT_EQ(score, 0.0f);
	military::update_ticking_war_score(s);
	EXPECT_FLOAT_EQ(score, 0.0f); // not negative, below the idle space: unchanged
	// Battles: the enemy won nothing, so w = 10 and the goal gains min(1, 10 / 20) × 2.
	c.cb_type.tws_battle_factor[w.conquest] = 2.0f;
	c.war.number_of_battles[war] = 3;
	c.war.attacker_battle_score[war] = 4.0f;
	military::update_ticking_war_score(s);
	EXPECT_FLOAT_EQ(score, 1.0f);
	// A goal whose target owns nothing of its state does not tick from occupation.
	c.cb_type.tws_battle_factor[w.conquest] = 0.0f;
	c.wargoal.associated_state[goal] = definition(0);
	military::update_ticking_war_score(s);
	EXPECT_FLOAT_EQ(score, 0.0f); // and its cost is now 0: clamped
}

} // namespace

} // namespace military_war_goals_test
