// Naval battles: the end of a battle (battle score, prestige, the report for the local player, the
// losers' retreat or removal, carried regiments beyond the transports), the deletion of navies, and
// the war services that end or start naval battles.
#include <gtest/gtest.h>

#include <vector>

#include "gamerules/military/movement.hpp"
#include "tests/gamerules/military/naval_world.hpp"

namespace military_naval_end_test {

namespace {

using namespace naval_test;
using military::battle_result;
using military::war_role;

// A battle 20 days old between a navy of nation 0 (the war's attacker) and one of nation 1, each
// with an admiral of prestige 0.5; the battle's attacking side is nation 0's when `flag` is set.
struct fought {
	world w;
	dcon::naval_battle_id b;
	dcon::navy_id attacker_navy; // nation 0
	dcon::navy_id defender_navy; // nation 1
	dcon::leader_id admiral0;
	dcon::leader_id admiral1;

	explicit fought(bool flag, int32_t age = 20) {
		auto& s = w.state();
		auto& c = w.con();
		b = w.make_battle(flag, 0x00, age);
		attacker_navy = w.add_navy(0, sea, {battleship, cruiser});
		defender_navy = w.add_navy(1, sea, {battleship, transport});
		admiral0 = w.add_admiral(0, 0, 1);
		admiral1 = w.add_admiral(1, 0, 1);
		c.leader.prestige[admiral0] = 0.5f;
		c.leader.prestige[admiral1] = 0.5f;
		c.navy_set_admiral(attacker_navy, admiral0);
		c.navy_set_admiral(defender_navy, admiral1);
		military::add_navy_to_battle(s, attacker_navy, b, war_role::attacker);
		military::add_navy_to_battle(s, defender_navy, b, war_role::defender);
		c.nation.prestige[nation(0)] = 10.0f;
		c.nation.prestige[nation(1)] = 10.0f;
	}
};

TEST(naval_end, score_prestige_and_report_by_side) {
	struct row {
		bool flag;
		battle_result result;
		float attacker_loss, defender_loss;
		// expected
		float attacker_score, defender_score; // the war's battle scores
		float prestige0, prestige1;
		float admiral0, admiral1;
		float report_score; // as seen by nation 1, the local player
		uint8_t player_won;
	};
	row const rows[] = {
		// Nation 0 attacks and wins: score (12 - 2) / 10 = 1 for the war's attackers.
		{true, battle_result::attacker_won, 2.0f, 12.0f, 1.0f, 0.0f, 10.02f, 9.98f, 0.5002f, 0.4998f, -1.0f, 0},
		// Nation 1 attacks (the war's defender) and wins: the score goes to the war's defenders.
		{false, battle_result::attacker_won, 2.0f, 12.0f, 0.0f, 1.0f, 9.98f, 10.02f, 0.4998f, 0.5002f, 1.0f, 1},
		// Nation 1 defends and wins though it lost more: the score is held at 0.
		{true, battle_result::defender_won, 2.0f, 12.0f, 0.0f, 0.0f, 10.0f, 10.0f, 0.5f, 0.5f, 0.0f, 1},
		// Nation 0 defends and wins: (5 - 0) / 10 for the war's attackers.
		{false, battle_result::defender_won, 5.0f, 0.0f, 0.5f, 0.0f, 10.01f, 9.99f, 0.5001f, 0.4999f, -0.5f, 0},
	};
	for(auto const& r : rows) {
		fought f(r.flag);
		auto& s = f.w.state();
		auto& c = f.w.con();
		s.local_player_nation = nation(1);
		c.naval_battle.attacker_loss_value[f.b] = r.attacker_loss;
		c.naval_battle.defender_loss_value[f.b] = r.defender_loss;
		c.naval_battle.defender_big_ships_lost[f.b] = 3;
		military::end_naval_battle(s, f.b, r.result);

		auto const w = f.w.war;
		EXPECT_EQ(c.war.number_of_battles[w], 1);
		EXPECT_FLOAT_EQ(c.war.attacker_battle_score[w], r.attacker_score);
		EXPECT_FLOAT_EQ(c.war.defender_battle_score[w], r.defender_score);
		EXPECT_FLOAT_EQ(c.nation.prestige[nation(0)], r.prestige0);
		EXPECT_FLOAT_EQ(c.nation.prestige[nation(1)], r.prestige1);
		EXPECT_FLOAT_EQ(c.leader.prestige[f.admiral0], r.admiral0);
		EXPECT_FLOAT_EQ(c.leader.prestige[f.admiral1], r.admiral1);

		military::naval_battle_report report;
		ASSERT_TRUE(s.naval_battle_reports.pop(report));
		EXPECT_FALSE(s.naval_battle_reports.pop(report));
		EXPECT_FLOAT_EQ(report.war_score, r.report_score);
		EXPECT_FLOAT_EQ(report.prestige_change, r.report_score / 50.0f);
		EXPECT_EQ(report.player_won, r.player_won);
		EXPECT_EQ(report.attacker_won, r.result == battle_result::attacker_won ? 1 : 0);
		// The battle's attacking side is nation 0's exactly when the flag is set.
		auto const lead_attacker = r.flag ? nation(0) : nation(1);
		auto const lead_defender = r.flag ? nation(1) : nation(0);
		EXPECT_EQ(report.lead_attacker, lead_attacker);
		EXPECT_EQ(report.lead_defender, lead_defender);
		EXPECT_EQ(report.attacking_admiral, r.flag ? f.admiral0 : f.admiral1);
		EXPECT_EQ(report.defending_admiral, r.flag ? f.admiral1 : f.admiral0);
		EXPECT_EQ(report.battle_location, prov(sea));
		EXPECT_EQ(report.attacker_big_ships, 1);
		EXPECT_EQ(report.attacker_small_ships, r.flag ? 1 : 0);
		EXPECT_EQ(report.attacker_transport_ships, r.flag ? 0 : 1);
		EXPECT_EQ(report.defender_big_ships, 1);
		EXPECT_EQ(report.defender_big_ships_lost, 3);

		EXPECT_FALSE(c.naval_battle_is_valid(f.b));
	}
}

TEST(naval_end, reports_only_for_a_local_player_leading_a_side_of_two) {
	struct row {
		char const* what;
		int32_t player; // -1: none (headless)
		bool leaderless_attackers;
		bool reported;
		bool prestige_moves;
	};
	row const rows[] = {
		{"player leads", 1, false, true, true},
		{"player outside the battle", 2, false, false, true},
		{"headless", -1, false, false, true},
		{"attacking side without a lead nation", 1, true, false, false},
	};
	for(auto const& r : rows) {
		fought f(true);
		auto& s = f.w.state();
		auto& c = f.w.con();
		s.local_player_nation = r.player >= 0 ? nation(r.player) : dcon::nation_id{};
		c.naval_battle.defender_loss_value[f.b] = 10.0f;
		if(r.leaderless_attackers) {
			c.attacking_admiral_set_admiral(f.b, {});
			c.navy_set_controller(f.attacker_navy, {});
		}
		military::end_naval_battle(s, f.b, battle_result::attacker_won);
		EXPECT_EQ(s.naval_battle_reports.read_available(), r.reported ? 1u : 0u) << r.what;
		EXPECT_EQ(c.nation.prestige[nation(1)] != 10.0f, r.prestige_moves) << r.what;
		// The war counts the battle and its score all the same.
		EXPECT_EQ(c.war.number_of_battles[f.w.war], 1) << r.what;
		EXPECT_FLOAT_EQ(c.war.attacker_battle_score[f.w.war], 1.0f) << r.what;
	}
}

TEST(naval_end, a_full_report_ring_drops_the_new_report) {
	fought f(true);
	auto& s = f.w.state();
	s.local_player_nation = nation(0);
	for(int32_t i = 0; i < 256; ++i) {
		military::naval_battle_report filler;
		filler.war_score = float(i);
		ASSERT_TRUE(s.naval_battle_reports.push(filler));
	}
	military::end_naval_battle(s, f.b, battle_result::attacker_won);
	EXPECT_FALSE(f.w.con().naval_battle_is_valid(f.b));
	ASSERT_EQ(s.naval_battle_reports.read_available(), 256u);
	for(int32_t i = 0; i < 256; ++i) {
		military::naval_battle_report report;
		ASSERT_TRUE(s.naval_battle_reports.pop(report));
		EXPECT_EQ(report.war_score, float(i));
	}
}

TEST(naval_end, losers_retreat_home_or_are_removed_and_winners_go_on) {
	// A battle at most 11 days old removes its losers.
	{
		fought f(true, 11);
		auto& s = f.w.state();
		auto& c = f.w.con();
		military::end_naval_battle(s, f.b, battle_result::attacker_won);
		EXPECT_FALSE(c.navy_get_controller(f.defender_navy));
		EXPECT_TRUE(c.navy.is_retreating.get(f.defender_navy));
		EXPECT_EQ(c.navy_get_controller(f.attacker_navy), nation(0));
		EXPECT_FALSE(c.navy.is_retreating.get(f.attacker_navy));
		EXPECT_FALSE(c.navy_get_battle(f.attacker_navy));
		EXPECT_FALSE(c.navy_get_battle(f.defender_navy));
	}
	// An older one sends them home: nation 1 by sea 13 to its port 3.
	{
		fought f(true, 12);
		auto& s = f.w.state();
		auto& c = f.w.con();
		military::end_naval_battle(s, f.b, battle_result::attacker_won);
		EXPECT_EQ(c.navy_get_controller(f.defender_navy), nation(1));
		EXPECT_TRUE(c.navy.is_retreating.get(f.defender_navy));
		auto const path = c.navy.path.get(f.defender_navy);
		ASSERT_EQ(path.size(), 2u);
		EXPECT_EQ(path[0], prov(3));
		EXPECT_EQ(path[1], prov(other_sea));
		EXPECT_EQ(c.navy.arrival_time[f.defender_navy], military::navy_arrival_time(s, f.defender_navy, prov(other_sea)));
	}
	// A loser with nowhere to go is removed: nation 1's port is closed, nation 0's is an enemy's.
	{
		fought f(true, 30);
		auto& s = f.w.state();
		auto& c = f.w.con();
		c.province.port_to[prov(3)] = dcon::province_id{};
		military::end_naval_battle(s, f.b, battle_result::attacker_won);
		EXPECT_FALSE(c.navy_get_controller(f.defender_navy));
		EXPECT_TRUE(c.navy.is_retreating.get(f.defender_navy));
		EXPECT_TRUE(c.navy.path.get(f.defender_navy).empty());
	}
	// The losers of the other side go home to nation 0's port.
	{
		fought f(false, 30);
		auto& s = f.w.state();
		auto& c = f.w.con();
		military::end_naval_battle(s, f.b, battle_result::attacker_won);
		EXPECT_EQ(c.navy_get_controller(f.attacker_navy), nation(0));
		EXPECT_TRUE(c.navy.is_retreating.get(f.attacker_navy));
		ASSERT_EQ(c.navy.path.get(f.attacker_navy).size(), 1u);
		EXPECT_EQ(c.navy.path.get(f.attacker_navy)[0], prov(0));
		EXPECT_FALSE(c.navy.is_retreating.get(f.defender_navy));
	}
	// With no winner nobody loses: the navies leave the battle and take up their paths again.
	{
		fought f(true, 1);
		auto& s = f.w.state();
		auto& c = f.w.con();
		s.local_player_nation = nation(0);
		dcon::province_id const next[] = {prov(other_sea)};
		c.navy.path.assign(f.attacker_navy, next);
		auto const carried = f.w.add_carried_army(0, f.attacker_navy, 0);
		c.army.path.assign(carried, next);
		military::end_naval_battle(s, f.b, battle_result::indecisive);
		EXPECT_FALSE(c.naval_battle_is_valid(f.b));
		EXPECT_FALSE(c.navy_get_battle(f.attacker_navy));
		EXPECT_FALSE(c.navy_get_battle(f.defender_navy));
		EXPECT_EQ(c.navy_get_controller(f.defender_navy), nation(1));
		EXPECT_FALSE(c.navy.is_retreating.get(f.defender_navy));
		EXPECT_EQ(c.navy.arrival_time[f.attacker_navy], military::navy_arrival_time(s, f.attacker_navy, prov(other_sea)));
		EXPECT_EQ(c.army.arrival_time[carried], military::army_arrival_time(s, carried, prov(other_sea)));
		EXPECT_EQ(c.war.number_of_battles[f.w.war], 0);
		EXPECT_EQ(c.nation.prestige[nation(0)], 10.0f);
		EXPECT_EQ(s.naval_battle_reports.read_available(), 0u);
	}
}

TEST(naval_end, survivors_meet_the_next_enemy_where_they_stand) {
	fought f(true);
	auto& s = f.w.state();
	auto& c = f.w.con();
	// An idle navy of nation 1 waits in the same sea; the winners fight it at once.
	auto const waiting = f.w.add_navy(1, sea, {cruiser});
	military::end_naval_battle(s, f.b, battle_result::attacker_won);
	auto const next = c.navy_get_battle(f.attacker_navy);
	ASSERT_TRUE(next);
	EXPECT_NE(next, f.b);
	EXPECT_EQ(c.navy_get_battle(waiting), next);
	EXPECT_FALSE(c.navy_get_battle(f.defender_navy)); // retreating
}

TEST(naval_end, carried_regiments_beyond_the_transports_are_lost) {
	fought f(true);
	auto& s = f.w.state();
	auto& c = f.w.con();
	auto const first = f.w.add_carried_army(1, f.defender_navy, 2);
	auto const second = f.w.add_carried_army(1, f.defender_navy, 2);
	auto const survivor = c.army_membership_of_army(second)[1];
	// One transport: three of the four regiments go, the first army's first.
	military::end_naval_battle(s, f.b, battle_result::attacker_won);
	EXPECT_TRUE(c.army_membership_of_army(first).empty());
	ASSERT_EQ(c.army_membership_of_army(second).size(), 1u);
	EXPECT_EQ(c.army_membership_of_army(second)[0], survivor);
	EXPECT_EQ(military::free_transport_capacity(s, f.defender_navy), 0);
}

TEST(naval_end, deleting_a_navy_loses_the_battle_for_its_side_unless_an_ally_fights_on) {
	// Nation 1's only navy is deleted: the battle's attackers (nation 0) win.
	{
		fought f(true);
		auto& s = f.w.state();
		auto& c = f.w.con();
		c.naval_battle.attacker_loss_value[f.b] = 0.0f;
		c.naval_battle.defender_loss_value[f.b] = 10.0f;
		auto const ships = std::vector<dcon::ship_id>(c.navy_membership_of_navy(f.defender_navy).begin(),
			c.navy_membership_of_navy(f.defender_navy).end());
		auto const carried = f.w.add_carried_army(1, f.defender_navy, 1);
		auto const regiment = c.army_membership_of_army(carried)[0];
		military::cleanup_navy(s, f.defender_navy);
		EXPECT_FALSE(c.navy_is_valid(f.defender_navy));
		EXPECT_FALSE(c.army_is_valid(carried));
		EXPECT_FALSE(c.regiment_is_valid(regiment));
		for(auto ship : ships)
			EXPECT_FALSE(c.ship_is_valid(ship));
		EXPECT_FALSE(c.naval_battle_is_valid(f.b));
		EXPECT_FLOAT_EQ(c.war.attacker_battle_score[f.w.war], 1.0f);
		EXPECT_FLOAT_EQ(c.nation.prestige[nation(0)], 10.02f);
		EXPECT_FALSE(c.navy_get_battle(f.attacker_navy));
	}
	// With an allied navy still in the battle it goes on; the deleted ships leave their slots.
	{
		fought f(true);
		auto& s = f.w.state();
		auto& c = f.w.con();
		auto const ally = f.w.add_navy(4, sea, {cruiser});
		military::add_navy_to_battle(s, ally, f.b, war_role::attacker);
		military::cleanup_navy(s, f.attacker_navy);
		ASSERT_TRUE(c.naval_battle_is_valid(f.b));
		auto const slots = f.w.slots(f.b);
		ASSERT_EQ(slots.size(), 5u);
		for(uint32_t i = 0; i < 2; ++i) {
			EXPECT_EQ(slots[i].ship, 0);
			EXPECT_EQ(military::get_ship_state(slots[i]), military::ship_state::retreated);
		}
		EXPECT_EQ(military::get_ship_state(slots[4]), military::ship_state::seeking);
		EXPECT_EQ(c.navy_get_battle(ally), f.b);
		EXPECT_FALSE(c.navy_is_valid(f.attacker_navy));
		// The battle fights on without reading the freed ships.
		military::update_naval_combat(s);
		EXPECT_TRUE(c.naval_battle_is_valid(f.b));
	}
}

// Whichever navy is deleted, and whichever way the battle's sides face the war, its side loses. The
// deleted side's loss value is 10 and the survivors' 0, so the score is (10 - 0) / 10 = 1 and the
// survivors' nation gains 1 / 50 = 0.02 prestige; the other way round the score would be
// max(0, (0 - 10) / 10) = 0 and the survivors would retreat.
TEST(naval_end, the_side_whose_last_navy_is_deleted_loses_the_battle) {
	for(bool flag : {true, false}) {
		for(int32_t deleted_nation : {0, 1}) {
			fought f(flag);
			auto& s = f.w.state();
			auto& c = f.w.con();
			bool const deleted_attacks = (deleted_nation == 0) == flag;
			(deleted_attacks ? c.naval_battle.attacker_loss_value[f.b] : c.naval_battle.defender_loss_value[f.b]) = 10.0f;
			auto const deleted = deleted_nation == 0 ? f.attacker_navy : f.defender_navy;
			auto const survivor = deleted_nation == 0 ? f.defender_navy : f.attacker_navy;
			military::cleanup_navy(s, deleted);
			EXPECT_FALSE(c.naval_battle_is_valid(f.b)) << flag << deleted_nation;
			EXPECT_FALSE(c.navy.is_retreating.get(survivor)) << flag << deleted_nation;
			EXPECT_EQ(c.navy_get_controller(survivor), nation(1 - deleted_nation)) << flag << deleted_nation;
			EXPECT_FLOAT_EQ(c.nation.prestige[nation(1 - deleted_nation)], 10.02f) << flag << deleted_nation;
			EXPECT_FLOAT_EQ(c.nation.prestige[nation(deleted_nation)], 9.98f) << flag << deleted_nation;
		}
	}
}

TEST(naval_end, the_war_services_end_and_start_naval_battles) {
	// Ending the war ends its battles with no winner.
	{
		fought f(true);
		auto& s = f.w.state();
		auto& c = f.w.con();
		s.local_player_nation = nation(0);
		military::end_war(s, f.w.war, military::war_result::none);
		EXPECT_FALSE(c.naval_battle_is_valid(f.b));
		EXPECT_FALSE(c.navy_get_battle(f.attacker_navy));
		EXPECT_EQ(c.navy_get_controller(f.defender_navy), nation(1));
		EXPECT_EQ(c.nation.prestige[nation(1)], 10.0f);
		EXPECT_EQ(s.naval_battle_reports.read_available(), 0u);
	}
	// A nation joining a war fights the enemy navies beside its idle navies at sea.
	{
		world w;
		auto& s = w.state();
		auto& c = w.con();
		auto const enemy = w.add_navy(1, other_sea, {cruiser});
		auto const joining = w.add_navy(2, other_sea, {cruiser});
		auto const in_port = w.add_navy(2, 0, {cruiser});
		military::add_to_war(s, w.war, nation(2), true, false);
		auto const b = c.navy_get_battle(joining);
		ASSERT_TRUE(b);
		EXPECT_EQ(c.navy_get_battle(enemy), b);
		EXPECT_FALSE(c.navy_get_battle(in_port));
	}
	// The daily clean-up deletes empty or uncontrolled navies that fight no battle.
	{
		fought f(true);
		auto& s = f.w.state();
		auto& c = f.w.con();
		military::add_wargoal(s, f.w.war, nation(0), nation(1), f.w.plain, {}, {}, {});
		auto const empty = f.w.add_navy(0, other_sea, {});
		auto const abandoned = f.w.add_navy(1, other_sea, {cruiser});
		c.navy_set_controller(abandoned, {});
		auto const kept = f.w.add_navy(1, other_sea, {cruiser});
		// A navy in a battle stays even when it has lost every ship.
		c.delete_ship(c.navy_membership_of_navy(f.attacker_navy)[1]);
		c.delete_ship(c.navy_membership_of_navy(f.attacker_navy)[0]);
		military::update_war_cleanup(s);
		ASSERT_TRUE(c.war_is_valid(f.w.war));
		EXPECT_FALSE(c.navy_is_valid(empty));
		EXPECT_FALSE(c.navy_is_valid(abandoned));
		EXPECT_TRUE(c.navy_is_valid(kept));
		EXPECT_TRUE(c.navy_is_valid(f.attacker_navy));
	}
}

} // namespace

} // namespace military_naval_end_test
