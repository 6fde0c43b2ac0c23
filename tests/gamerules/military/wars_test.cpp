// Wars: the war and truce queries, declaring and joining, leaving and ending, and full tables.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "gamerules/military/wars.hpp"
#include "gamerules/military/wars_internal.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace military_wars_test {

namespace {

using namespace war_test;
using military::war_role;

TEST(war_queries, sides_roles_and_wars_between) {
	world w;
	auto& s = w.state();
	auto const war = military::create_war(s, nation(0), nation(1), dcon::cb_type_id{}, {}, {}, {});
	ASSERT_TRUE(war);
	military::add_to_war(s, war, nation(4), true, false);

	struct row {
		int32_t a, b;
		bool at_war, allied, same;
	};
	row const rows[] = {
		{0, 1, true, false, true},
		{1, 0, true, false, true},
		{0, 4, false, true, true},
		{0, 0, false, true, true},    // a nation at war is its own ally, never its own enemy
		{2, 2, false, false, false},  // a nation in no war
		{0, 2, false, false, false},
		{1, 4, true, false, true},
	};
	for(auto const& r : rows) {
		EXPECT_EQ(military::are_at_war(s, nation(r.a), nation(r.b)), r.at_war) << r.a << " " << r.b;
		EXPECT_EQ(military::are_allied_in_war(s, nation(r.a), nation(r.b)), r.allied) << r.a << " " << r.b;
		EXPECT_EQ(military::are_in_same_war(s, nation(r.a), nation(r.b)), r.same) << r.a << " " << r.b;
		EXPECT_EQ(military::find_war_between(s, nation(r.a), nation(r.b)), r.at_war ? war : dcon::war_id{});
	}
	EXPECT_EQ(military::get_role(s, war, nation(0)), war_role::attacker);
	EXPECT_EQ(military::get_role(s, war, nation(1)), war_role::defender);
	EXPECT_EQ(military::get_role(s, war, nation(2)), war_role::none);
	EXPECT_FALSE(military::is_attacker(s, war, nation(2)));
}

TEST(war_queries, sides_compatible_refuses_partners_and_enemies_of_other_wars) {
	world w;
	auto& s = w.state();
	auto const first = military::create_war(s, nation(0), nation(1), dcon::cb_type_id{}, {}, {}, {});
	auto const second = military::create_war(s, nation(4), nation(2), dcon::cb_type_id{}, {}, {}, {});
	ASSERT_TRUE(first && second);
	// Nation 0 takes part in the first war as attacker: it is its own partner there, and its enemy
	// takes part too, so it may join that war on no side.
	EXPECT_FALSE(military::war_sides_compatible(s, nation(0), first, false));
	EXPECT_FALSE(military::war_sides_compatible(s, nation(0), first, true));
	// Neither nation 0's partners nor its enemies fight in the second war.
	EXPECT_TRUE(military::war_sides_compatible(s, nation(0), second, true));
	EXPECT_TRUE(military::war_sides_compatible(s, nation(0), second, false));
	// Nation 4 (at war with 2) may not join a war nation 2 fights in, on either side.
	military::add_to_war(s, first, nation(2), true, false);
	EXPECT_FALSE(military::war_sides_compatible(s, nation(4), first, true));
	EXPECT_FALSE(military::war_sides_compatible(s, nation(4), first, false));
	// A nation in no war may join anything.
	EXPECT_TRUE(military::war_sides_compatible(s, nation(5), first, false));
}

TEST(war_queries, truce_runs_until_the_day_before_it_ends) {
	world w;
	auto& s = w.state();
	EXPECT_FALSE(military::has_truce_with(s, nation(0), nation(1))); // no relation row
	military::set_truce(s, nation(0), nation(1), 10);
	EXPECT_TRUE(military::has_truce_with(s, nation(1), nation(0)));
	s.current_date = s.current_date + 9;
	EXPECT_TRUE(military::has_truce_with(s, nation(0), nation(1)));
	s.current_date = s.current_date + 1;
	EXPECT_FALSE(military::has_truce_with(s, nation(0), nation(1)));
	// A shorter truce never shortens a longer one.
	s.current_date = sys::date(uint32_t(1000));
	military::set_truce(s, nation(0), nation(1), 3);
	EXPECT_EQ(w.con().diplomatic_relation.truce_until[w.con().find_diplomatic_relation(nation(0), nation(1))],
		sys::date(uint32_t(1010)));
}

TEST(military_access, given_and_removed_without_creating_rows) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	military::remove_military_access(s, nation(0), nation(1));
	EXPECT_EQ(c.unilateral_relationship_size(), 0u);
	military::give_military_access(s, nation(0), nation(1));
	auto const rel = c.find_unilateral_relationship(nation(1), nation(0));
	ASSERT_TRUE(rel);
	EXPECT_TRUE(c.unilateral_relationship.military_access.get(rel));
	EXPECT_FALSE(c.find_unilateral_relationship(nation(0), nation(1)));
	military::remove_military_access(s, nation(0), nation(1));
	EXPECT_FALSE(c.unilateral_relationship.military_access.get(rel));
}

TEST(create_war, overlord_defends_and_subjects_join_with_their_overlord) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	// Nation 3 is nation 2's vassal: declaring on it brings in nation 2 as primary defender.
	auto const war = military::create_war(s, nation(0), nation(3), dcon::cb_type_id{}, {}, {}, {});
	ASSERT_TRUE(war);
	EXPECT_EQ(c.war.primary_attacker[war], nation(0));
	EXPECT_EQ(c.war.primary_defender[war], nation(2));
	EXPECT_EQ(c.war.original_target[war], nation(3));
	EXPECT_EQ(c.war.start_date[war], s.current_date);
	EXPECT_EQ(military::get_role(s, war, nation(2)), war_role::defender);
	EXPECT_EQ(military::get_role(s, war, nation(3)), war_role::defender);
	EXPECT_TRUE(c.nation.is_at_war.get(nation(3)));
	EXPECT_EQ(c.war_participant_of_war(war).size(), 3u);
}

TEST(add_to_war, joining_twice_or_without_provinces_changes_nothing) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const war = military::create_war(s, nation(0), nation(2), dcon::cb_type_id{}, {}, {}, {});
	ASSERT_TRUE(war);
	auto const rows = c.war_participant_size();
	// Nation 3 joined as nation 2's subject; joining again (on either side) adds nothing.
	military::add_to_war(s, war, nation(3), true, false);
	military::add_to_war(s, war, nation(2), false, false);
	EXPECT_EQ(c.war_participant_size(), rows);
	EXPECT_EQ(military::get_role(s, war, nation(3)), war_role::defender);
	// A nation that owns nothing is not added.
	military::add_to_war(s, war, nation(5), true, false);
	EXPECT_EQ(c.war_participant_size(), rows);
	EXPECT_FALSE(c.nation.is_at_war.get(nation(5)));
}

TEST(add_to_war, better_ranked_defender_leads_the_defence) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const war = military::create_war(s, nation(0), nation(4), dcon::cb_type_id{}, {}, {}, {});
	ASSERT_TRUE(war);
	c.nation.rank[nation(1)] = 9; // worse than nation 4's rank 5
	military::add_to_war(s, war, nation(1), false, false);
	EXPECT_EQ(c.war.primary_defender[war], nation(4));
	c.nation.rank[nation(2)] = 0; // never ranked: better than every ranked nation
	military::add_to_war(s, war, nation(2), false, false);
	EXPECT_EQ(c.war.primary_defender[war], nation(2));
}

TEST(add_to_war, great_war_needs_two_great_powers_on_each_side) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	s.military_definitions.great_wars_enabled = 1;
	for(int32_t n : {0, 1, 2, 4})
		c.nation.is_great_power.set(nation(n), true);
	auto const war = military::create_war(s, nation(0), nation(1), dcon::cb_type_id{}, {}, {}, {});
	ASSERT_TRUE(war);
	military::add_to_war(s, war, nation(4), true, false);
	EXPECT_FALSE(c.war.is_great.get(war)); // two attackers, one defender
	military::add_to_war(s, war, nation(2), false, false);
	EXPECT_TRUE(c.war.is_great.get(war));
}

TEST(remove_from_war, failed_goals_cost_militancy_and_the_loser_loses_loyalty) {
	world w;
	w.player_run({0, 1});
	auto& s = w.state();
	auto& c = w.con();
	s.defines.war_failed_goal_militancy = 3.0f;
	s.defines.party_loyalty_hit_on_war_loss = 0.5f;
	auto const war = military::create_war(s, nation(0), nation(1), w.plain, {}, {}, {});
	ASSERT_TRUE(war);
	military::add_wargoal(s, war, nation(0), nation(1), w.plain, {}, {}, {});
	ASSERT_EQ(c.wargoals_attached_of_war(war).size(), 2u);
	auto const pop_a = c.create_pop();
	auto const pop_b = c.create_pop();
	c.pop_set_province(pop_a, prov(0));
	c.pop_set_province(pop_b, prov(1));
	c.pop.militancy[pop_a] = 1.0f;
	c.pop.militancy[pop_b] = 7.5f;

	military::remove_from_war(s, war, nation(0), true);
	// Two goals of penalty factor 1: + 2 × 3, capped at 10.
	EXPECT_FLOAT_EQ(c.pop.militancy[pop_a], 7.0f);
	EXPECT_FLOAT_EQ(c.pop.militancy[pop_b], 10.0f);
	EXPECT_FLOAT_EQ(c.province.party_loyalty.get(prov(0), w.ideology), 0.25f);
	EXPECT_FLOAT_EQ(c.province.party_loyalty.get(prov(3), w.ideology), 0.5f);
	EXPECT_EQ(c.nation.last_war_loss[nation(0)], s.current_date);
	EXPECT_FALSE(c.nation.is_at_war.get(nation(0)));
	EXPECT_EQ(military::get_role(s, war, nation(0)), war_role::none);
	// The leaver's goals stay until the daily clean-up.
	EXPECT_EQ(c.wargoals_attached_of_war(war).size(), 2u);
}

TEST(remove_from_war, occupations_between_former_enemies_end_with_their_sieges) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const war = military::create_war(s, nation(0), nation(1), dcon::cb_type_id{}, {}, {}, {});
	military::add_to_war(s, war, nation(4), true, false);
	c.province_control_set_nation(prov(3), nation(4)); // nation 4 occupies nation 1's province
	c.province_control_set_nation(prov(9), nation(1)); // and nation 1 occupies nation 4's
	c.province_control_set_nation(prov(4), nation(0)); // nation 0 stays at war with nation 1
	c.province.siege_progress[prov(3)] = 0.5f;
	c.province.siege_progress[prov(9)] = 0.25f;
	military::remove_from_war(s, war, nation(4), false);
	EXPECT_EQ(c.province_control.nation[prov(3)], nation(1));
	EXPECT_EQ(c.province_control.nation[prov(9)], nation(4));
	EXPECT_EQ(c.province_control.nation[prov(4)], nation(0));
	EXPECT_FLOAT_EQ(c.province.siege_progress[prov(3)], 0.0f);
	EXPECT_FLOAT_EQ(c.province.siege_progress[prov(9)], 0.0f);
}

TEST(end_war, leaves_no_participant_and_the_goals_go_with_the_cleanup) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const war = military::create_war(s, nation(0), nation(2), w.plain, {}, {}, {});
	ASSERT_TRUE(war);
	military::add_to_war(s, war, nation(4), true, false);
	military::end_war(s, war, military::war_result::attacker_won);
	EXPECT_FALSE(c.war_is_valid(war));
	EXPECT_EQ(c.war_participant_size(), 0u);
	for(int32_t n = 0; n < nation_count; ++n)
		EXPECT_FALSE(c.nation.is_at_war.get(nation(n))) << n;
	EXPECT_EQ(c.nation.last_war_loss[nation(2)], s.current_date);
	EXPECT_EQ(c.nation.last_war_loss[nation(3)], s.current_date); // the subject lost with its overlord
	EXPECT_FALSE(c.nation.last_war_loss[nation(0)]);
	// The goal outlives the war until the clean-up deletes it as an orphan.
	auto const goal = dcon::wargoal_id::from_index(0);
	EXPECT_TRUE(c.wargoal_is_valid(goal));
	military::update_war_cleanup(s);
	EXPECT_FALSE(c.wargoal_is_valid(goal));
}

TEST(capacity, a_full_war_table_declares_nothing) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	while(c.create_war()) {
	}
	c.nation_set_ruler(nation(1), nation(0)); // a vassal that a declaration would release
	auto const before = c.war_participant_size();
	EXPECT_FALSE(military::create_war(s, nation(1), nation(0), w.plain, {}, {}, {}));
	EXPECT_EQ(c.war_participant_size(), before);
	EXPECT_EQ(c.overlord.ruler[nation(1)], nation(0));
	EXPECT_FALSE(c.nation.is_at_war.get(nation(0)));
	EXPECT_FALSE(c.wargoal_is_valid(dcon::wargoal_id::from_index(0)));
}

TEST(capacity, a_full_participant_table_adds_no_one_in_part) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const war = military::create_war(s, nation(0), nation(1), dcon::cb_type_id{}, {}, {}, {});
	ASSERT_TRUE(war);
	// Fill the table but one row: nation 2 and its subject need two.
	ASSERT_TRUE(c.war_participant_resize(2999));
	military::add_to_war(s, war, nation(2), true, false);
	EXPECT_EQ(military::get_role(s, war, nation(2)), war_role::none);
	EXPECT_EQ(military::get_role(s, war, nation(3)), war_role::none);
	EXPECT_FALSE(c.nation.is_at_war.get(nation(2)));
	// A declaration needing two rows is refused whole.
	EXPECT_FALSE(military::create_war(s, nation(4), nation(1), dcon::cb_type_id{}, {}, {}, {}));
}

TEST(remove_from_allied_wars, takes_b_out_of_wars_on_a_side_only) {
	world w;
	auto& s = w.state();
	auto const first = military::create_war(s, nation(0), nation(1), dcon::cb_type_id{}, {}, {}, {});
	military::add_to_war(s, first, nation(4), true, false);
	military::remove_from_allied_wars(s, nation(0), nation(4));
	EXPECT_EQ(military::get_role(s, first, nation(4)), war_role::none);
	military::remove_from_allied_wars(s, nation(0), nation(1)); // an enemy, not an ally
	EXPECT_EQ(military::get_role(s, first, nation(1)), war_role::defender);
}

} // namespace

namespace {

TEST(give_leaders_to_units, each_unit_gets_the_first_free_leader_of_its_kind) {
	war_test::world w;
	auto& s = w.state();
	auto& c = w.con();
	auto leader = [&](bool admiral) {
		auto const l = c.create_leader();
		c.leader.is_admiral.set(l, admiral);
		c.leader_set_nation(l, war_test::nation(0));
		return l;
	};
	auto const admiral = leader(true);
	auto const busy = leader(false);
	auto const general = leader(false);
	auto const spare = leader(false);
	auto const led = c.create_army();
	c.army_control_set_controller(led, war_test::nation(0));
	c.army_set_general(led, busy);
	auto const army = c.create_army();
	c.army_control_set_controller(army, war_test::nation(0));
	auto const navy = c.create_navy();
	c.navy_set_controller(navy, war_test::nation(0));
	auto const foreign = c.create_army();
	c.army_control_set_controller(foreign, war_test::nation(1));
	// Units of rebels have no controlling nation, and a leader of no nation serves none of them.
	auto const stray = c.create_leader();
	auto const rebels = c.create_army();
	auto const rebel_navy = c.create_navy();
	c.leader.is_admiral.set(c.create_leader(), true);

	military::give_leaders_to_units(s);
	EXPECT_EQ(c.army_leadership.general[led], busy);
	EXPECT_EQ(c.army_leadership.general[army], general);
	EXPECT_EQ(c.navy_leadership.admiral[navy], admiral);
	EXPECT_FALSE(c.army_leadership.general[foreign]); // its nation has no leaders
	EXPECT_FALSE(c.army_leadership.general[rebels]);
	EXPECT_FALSE(c.navy_leadership.admiral[rebel_navy]);
	EXPECT_FALSE(c.army_leadership_of_general(stray));
	EXPECT_FALSE(c.army_leadership_of_general(spare));
}

} // namespace

namespace {

TEST(call_allies, allies_in_relation_order_then_the_sphere_leader_and_none_in_a_civil_war) {
	war_test::world w;
	auto& s = w.state();
	auto& c = w.con();
	using war_test::nation;
	auto ally = [&](int32_t a, int32_t b) {
		c.diplomatic_relation.are_allied.set(c.create_diplomatic_relation(nation(a), nation(b)), true);
	};
	ally(1, 4);
	ally(1, 2);
	ally(0, 2); // an ally of the attacker too, with a truce with the defender
	c.nation.in_sphere_of[nation(1)] = nation(5);
	auto const war = military::create_war(s, nation(0), nation(1), w.plain, {}, {}, {});
	military::set_truce(s, nation(2), nation(1), 100);
	std::vector<std::pair<int32_t, int32_t>> calls;
	auto record = [&](dcon::nation_id from, dcon::nation_id to) { calls.emplace_back(from.index(), to.index()); };

	military::detail::for_each_ally_to_call(s, war, false, record);
	EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int32_t>>{{1, 4}, {1, 2}, {1, 5}}));
	calls.clear();
	military::detail::for_each_ally_to_call(s, war, true, record);
	EXPECT_TRUE(calls.empty()); // nation 2 has a truce with the primary defender
	// An ally whose sphere leader is the primary attacker is not called.
	c.nation.in_sphere_of[nation(4)] = nation(0);
	military::detail::for_each_ally_to_call(s, war, false, record);
	EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {1, 5}}));
	calls.clear();
	// In a civil war nobody is called.
	c.cb_type.type_bits[w.plain] |= military::cb_flag::is_civil_war;
	military::detail::for_each_ally_to_call(s, war, false, record);
	EXPECT_TRUE(calls.empty());
}

} // namespace

} // namespace military_wars_test
