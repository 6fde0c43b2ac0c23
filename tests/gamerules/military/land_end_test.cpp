// The end of a land battle: retreat or removal of the losers, battle score, prestige of nations and
// generals, the report for the local player, survivors fighting again; army deletion and leader
// scores.
#include <gtest/gtest.h>

#include <vector>

#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/wars.hpp"
#include "tests/gamerules/military/land_world.hpp"

namespace military_land_end_test {

namespace {

using namespace land_test;
using military::battle_result;
using military::crossing_type;

// Nation 0's army arrives in province 3 against nation 1's army; the lines are placed and the loss
// columns set: attacker 0.25 + 0.15 + 0.1 = 0.5, defender 1 + 0.5 + 0.5 = 2.
struct fought_battle {
	// The ids below index this world's tables, so each fixture carries its own world and nothing
	// leaks from one test into the next.
	world w;
	dcon::army_id attacker;
	dcon::army_id defender;
	// Keeps its value once the battle has ended, so tests can ask the table whether this id is
	// still valid.
	dcon::land_battle_id b;

	// Builds the battle through the real calls and then overwrites what the end of a battle reads.
	// days_ago sets how long it has lasted: with 11 a beaten army is removed, with 12 or more it
	// retreats. The nations can be swapped so that the side attacking in the battle is the one
	// defending the war.
	explicit fought_battle(int32_t days_ago, int32_t attacker_nation = 0, int32_t defender_nation = 1) {
		auto& c = w.c;
		// A start well above 0 keeps the small changes visible in both directions: a score of 0.45
		// moves a nation by 0.009, to 10.009 or 9.991.
		for(int32_t n = 0; n < nation_count; ++n)
			c.nation.prestige[nation(n)] = 10.0f;
		// The defender has to stand in province 3 before the other army arrives, because the
		// arrival starts the battle and makes the arriving army its attacker.
		defender = w.army(defender_nation, 3, {infantry, artillery});
		attacker = w.army(attacker_nation, 2, {infantry, cavalry});
		military::army_arrives_in_province(w.ws, attacker, prov(3), crossing_type::none);
		b = c.army_get_battle(attacker);
		EXPECT_TRUE(b);
		(void)military::land_battle_daily_step(w.ws, b);
		auto& lb = c.land_battle;
		// Moves the start back instead of the current date forward, so the battle is old without
		// any further day of combat. This comes after the daily step, as do the loss columns, so
		// nothing the step does can alter the values set here.
		lb.start_date[b] = w.ws.current_date + (-days_ago);
		lb.attacker_infantry_lost[b] = 0.25f;
		lb.attacker_cav_lost[b] = 0.15f;
		lb.attacker_support_lost[b] = 0.1f;
		lb.defender_infantry_lost[b] = 1.0f;
		lb.defender_cav_lost[b] = 0.5f;
		lb.defender_support_lost[b] = 0.5f;
	}
};

// Battles in the table.
uint32_t battle_count(world const& w) {
	// Size counts slots, and a slot may hold a battle that has ended, so only the valid ones are
	// added up.
	uint32_t n = 0;
	for(uint32_t i = 0; i < w.c.land_battle_size(); ++i)
		n += w.c.land_battle_is_valid(dcon::land_battle_id::from_index(int32_t(i))) ? 1 : 0;
	return n;
}

// These repeat the fixture's columns, summed in the same order. They must change together with the
// constructor, since the expected scores are derived from them and one is compared exactly.
float const attacker_losses = 0.25f + 0.15f + 0.1f;
float const defender_losses = 1.0f + 0.5f + 0.5f;

TEST(land_battle_end, a_won_war_battle_scores_moves_prestige_reports_and_the_loser_retreats) {
	fought_battle f(12);
	auto& w = f.w;
	auto& c = w.c;
	// Both generals are created after the battle began, so they have to be attached to it by hand
	// in the two set_general calls; otherwise the battle would not name them when it ends.
	auto const attacking_general = w.general(0, f.attacker, bold, -1);
	auto const defending_general = w.general(1, f.defender, -1, veteran);
	c.attacking_general_set_general(f.b, attacking_general);
	c.defending_general_set_general(f.b, defending_general);
	c.leader.prestige[attacking_general] = 0.5f;
	// Less than the general is about to lose: 0.45 / 5000 = 0.00009 against 0.00005. The result
	// must stop at 0 instead of going negative, while the winning general rises from 0.5 to
	// 0.50009.
	c.leader.prestige[defending_general] = 0.00005f;
	dcon::province_id const onward[] = {prov(5), prov(4)};
	// Given only now, after the arrival, so that the winner has somewhere to go when the battle
	// ends and its path can be seen to survive.
	c.army.path.assign(f.attacker, onward);
	// The player leads the losing side here, which is why the report further down carries negative
	// numbers.
	w.ws.local_player_nation = nation(1);

	military::end_land_battle(w.ws, f.b, battle_result::attacker_won);

	// Three tenths of the losses' difference (2 - 0.5), taken as 1.5 x 3 / 10: 0.45f exactly.
	float const s = std::max(0.0f, (defender_losses - attacker_losses) * 3.0f / 10.0f);
	// The order of the operations matters for the exact comparison below: 1.5 x 3 = 4.5 is exact
	// and dividing by 10 rounds once, while 1.5f * 0.3f gives the next float above 0.45f.
	EXPECT_EQ(s, 0.45f);
	EXPECT_EQ(c.war.number_of_battles[w.war], 1);
	EXPECT_EQ(c.war.attacker_battle_score[w.war], s);
	EXPECT_FLOAT_EQ(c.war.defender_battle_score[w.war], 0.0f);
	EXPECT_FLOAT_EQ(c.nation.prestige[nation(0)], 10.0f + s / 50.0f);
	EXPECT_FLOAT_EQ(c.nation.prestige[nation(1)], 10.0f - s / 50.0f);
	EXPECT_FLOAT_EQ(c.leader.prestige[attacking_general], 0.5f + s / 5000.0f);
	EXPECT_FLOAT_EQ(c.leader.prestige[defending_general], 0.0f);

	// The id is checked before anything else about the armies because a retreat or a new arrival
	// only makes sense once the old battle is gone.
	EXPECT_FALSE(c.land_battle_is_valid(f.b));
	// The loser retreats to the nearest province nation 1 controls; it stays where it stood today.
	EXPECT_TRUE(c.army.is_retreating.get(f.defender));
	// Still having a controller is what tells a retreat from a removal; is_retreating alone does
	// not, as it is set in both cases.
	EXPECT_EQ(c.army_control.controller[f.defender], nation(1));
	ASSERT_EQ(c.army.path.size(f.defender), 1u);
	EXPECT_EQ(c.army.path.get(f.defender)[0], prov(4));
	EXPECT_EQ(c.army.dig_in[f.defender], 0);
	// The winner keeps its path; both stand in the province, out of any battle, and set off for their
	// next province (at speed 0 a step takes 50 days).
	EXPECT_EQ(c.army.path.size(f.attacker), 2u);
	EXPECT_EQ(c.army.arrival_time[f.attacker], w.ws.current_date + 50);
	EXPECT_EQ(c.army.arrival_time[f.defender], w.ws.current_date + 50);
	for(auto a : {f.attacker, f.defender}) {
		EXPECT_EQ(c.army_get_location(a), prov(3));
		EXPECT_FALSE(c.army_get_battle(a));
	}
	EXPECT_EQ(battle_count(w), 0u);

	military::land_battle_report report;
	ASSERT_TRUE(w.ws.land_battle_reports.pop(report));
	// Each pop takes an entry out, so this second one failing proves that exactly one report was
	// sent.
	EXPECT_FALSE(w.ws.land_battle_reports.pop(report));
	// War score and prestige are given from the local player's point of view: nation 1 lost, so a
	// score of 0.45 is reported as -0.45 and the prestige as -0.009.
	EXPECT_EQ(report.war_score, -s);
	EXPECT_FLOAT_EQ(report.prestige_change, -s / 50.0f);
	// The strengths follow what the armies are made of, with artillery counted as support, and the
	// losses come from the battle's columns. The two are independent, so the defender can show 0
	// cavalry and still 0.5 cavalry lost.
	EXPECT_FLOAT_EQ(report.attacker_infantry, 1.0f);
	EXPECT_FLOAT_EQ(report.attacker_cav, 1.0f);
	EXPECT_FLOAT_EQ(report.attacker_support, 0.0f);
	EXPECT_FLOAT_EQ(report.attacker_infantry_lost, 0.25f);
	EXPECT_FLOAT_EQ(report.attacker_cav_lost, 0.15f);
	EXPECT_FLOAT_EQ(report.attacker_support_lost, 0.1f);
	EXPECT_FLOAT_EQ(report.defender_infantry, 1.0f);
	EXPECT_FLOAT_EQ(report.defender_cav, 0.0f);
	EXPECT_FLOAT_EQ(report.defender_support, 1.0f);
	EXPECT_FLOAT_EQ(report.defender_infantry_lost, 1.0f);
	EXPECT_FLOAT_EQ(report.defender_cav_lost, 0.5f);
	EXPECT_FLOAT_EQ(report.defender_support_lost, 0.5f);
	EXPECT_EQ(report.attacking_general, attacking_general);
	EXPECT_EQ(report.defending_general, defending_general);
	EXPECT_EQ(report.lead_attacker, nation(0));
	EXPECT_EQ(report.lead_defender, nation(1));
	EXPECT_EQ(report.battle_location, prov(3));
	// This flag speaks of the battle's attacker and player_won of the player's side, so the two
	// differ whenever the player defends.
	EXPECT_EQ(report.attacker_won, 1);
	EXPECT_EQ(report.player_won, 0);
}

TEST(land_battle_end, a_loss_within_eleven_days_removes_the_losers_and_their_nation_still_loses_prestige) {
	fought_battle f(11);
	auto& c = f.w.c;
	// The fixture set the start 11 days back, the last length at which the losers are still
	// removed; the test above uses 12 and sees a retreat.
	military::end_land_battle(f.w.ws, f.b, battle_result::attacker_won);
	// Removal only takes the controller away at this point. The army itself still exists and can
	// be read below; the daily clean-up deletes such armies later.
	EXPECT_FALSE(c.army_control.controller[f.defender]);
	EXPECT_TRUE(c.army.is_retreating.get(f.defender));
	EXPECT_EQ(c.army.path.size(f.defender), 0u);
	EXPECT_EQ(c.army_control.controller[f.attacker], nation(0));
	// The lead nations are those that fought, whatever became of their armies.
	float const s = (defender_losses - attacker_losses) * 3.0f / 10.0f;
	EXPECT_FLOAT_EQ(c.nation.prestige[nation(1)], 10.0f - s / 50.0f);
	EXPECT_FLOAT_EQ(c.nation.prestige[nation(0)], 10.0f + s / 50.0f);
}

TEST(land_battle_end, a_defender_victory_with_more_own_losses_scores_nothing_for_the_war_defenders) {
	fought_battle f(20);
	auto& w = f.w;
	auto& c = w.c;
	w.ws.local_player_nation = nation(1);
	// The winner lost 2 and the loser 0.5, so the raw score would be 0.3 x (0.5 - 2) = -0.45. It
	// is held at 0: a costly victory must not hand points or prestige to the side that lost the
	// battle.
	military::end_land_battle(w.ws, f.b, battle_result::defender_won);
	// The battle is counted even though it scores nothing.
	EXPECT_EQ(c.war.number_of_battles[w.war], 1);
	EXPECT_FLOAT_EQ(c.war.defender_battle_score[w.war], 0.0f);
	EXPECT_FLOAT_EQ(c.war.attacker_battle_score[w.war], 0.0f);
	EXPECT_FLOAT_EQ(c.nation.prestige[nation(0)], 10.0f);
	// The attacker retreats towards its own provinces.
	ASSERT_EQ(c.army.path.size(f.attacker), 1u);
	EXPECT_EQ(c.army.path.get(f.attacker)[0], prov(2));
	military::land_battle_report report;
	ASSERT_TRUE(w.ws.land_battle_reports.pop(report));
	// A score of 0 does not suppress the report, and player_won follows the battle's result, not
	// the score.
	EXPECT_EQ(report.war_score, 0.0f);
	EXPECT_EQ(report.prestige_change, 0.0f);
	EXPECT_EQ(report.player_won, 1);
	EXPECT_EQ(report.attacker_won, 0);
}

TEST(land_battle_end, the_war_defenders_score_when_the_battle_attacker_defends_the_war) {
	// Nation 1 (a war defender) attacks nation 0 in province 3.
	fought_battle f(20, 1, 0);
	auto& c = f.w.c;
	// The precondition of this test: the battle's attacker and the war's attacker are different
	// sides. Without it the checks below could not tell a score credited by war side from one
	// credited by battle side.
	ASSERT_FALSE(c.land_battle.war_attacker_is_attacker.get(f.b));
	f.w.ws.local_player_nation = nation(0);
	military::end_land_battle(f.w.ws, f.b, battle_result::attacker_won);
	float const s = (defender_losses - attacker_losses) * 3.0f / 10.0f;
	// The battle's attacker won, but it belongs to the war's defenders, so the 0.45 goes into
	// their column and the other stays at 0.
	EXPECT_FLOAT_EQ(c.war.defender_battle_score[f.w.war], s);
	EXPECT_FLOAT_EQ(c.war.attacker_battle_score[f.w.war], 0.0f);
	military::land_battle_report report;
	ASSERT_TRUE(f.w.ws.land_battle_reports.pop(report));
	EXPECT_EQ(report.player_won, 0);
	EXPECT_EQ(report.lead_attacker, nation(1));
	EXPECT_FLOAT_EQ(report.war_score, -s);
}

TEST(land_battle_end, only_the_local_player_leading_a_side_gets_a_report_and_a_full_ring_drops_it) {
	{
		fought_battle f(20);
		// Nation 3 leads neither side of this battle, so no report may be queued.
		f.w.ws.local_player_nation = nation(3);
		military::end_land_battle(f.w.ws, f.b, battle_result::attacker_won);
		EXPECT_EQ(f.w.ws.land_battle_reports.read_available(), 0u);
	}
	{
		fought_battle f(20);
		f.w.ws.local_player_nation = nation(0);
		// Fills the ring to its 256 entries. Each waiting report carries its own index as war
		// score, so a lost, overwritten or reordered entry would show up when they are read back.
		for(int32_t i = 0; i < 256; ++i) {
			military::land_battle_report waiting;
			waiting.war_score = float(i);
			ASSERT_TRUE(f.w.ws.land_battle_reports.push(waiting));
		}
		military::end_land_battle(f.w.ws, f.b, battle_result::attacker_won);
		// Failing to queue the report must not keep the battle from ending.
		EXPECT_FALSE(f.w.c.land_battle_is_valid(f.b));
		EXPECT_EQ(f.w.ws.land_battle_reports.read_available(), 256u);
		// The old entries come back as 0 to 255 in order: the new report is the one dropped, not
		// the oldest waiting one.
		for(int32_t i = 0; i < 256; ++i) {
			military::land_battle_report report;
			ASSERT_TRUE(f.w.ws.land_battle_reports.pop(report));
			EXPECT_EQ(report.war_score, float(i));
		}
	}
}

// Rebels attack nation 1's army (led by a general) in province 4 and lose.
TEST(land_battle_end, a_rebel_battle_counts_for_no_war_and_gives_no_prestige) {
	// Run once with nation 1 as the player and once with no player at all; the outcome for the
	// armies and the war must be the same, and only the report differs.
	for(bool headless : {false, true}) {
		world w;
		auto& c = w.c;
		c.nation.prestige[nation(1)] = 10.0f;
		auto const defender = w.army(1, 4, {infantry});
		auto const general = w.general(1, defender, bold, -1);
		c.leader.prestige[general] = 0.5f;
		auto const rebels = w.army(-1, 5, {infantry});
		military::army_arrives_in_province(w.ws, rebels, prov(4), crossing_type::none);
		auto const b = c.army_get_battle(rebels);
		ASSERT_TRUE(b);
		c.defending_general_set_general(b, general);
		// Well past the eleven days, so the removal checked below can only come from the losers
		// being rebels.
		c.land_battle.start_date[b] = w.ws.current_date + (-30);
		c.land_battle.attacker_infantry_lost[b] = 2.0f;
		// An invalid player id equals the invalid lead nation of the rebel side, so a plain
		// comparison of the two would wrongly find the player leading a side.
		w.ws.local_player_nation = headless ? dcon::nation_id{} : nation(1);

		military::end_land_battle(w.ws, b, battle_result::defender_won);
		EXPECT_EQ(c.war.number_of_battles[w.war], 0);
		// A rebel battle has no war, and the invalid war id still indexes an element of the table.
		// These checks catch a count or score written there by mistake.
		EXPECT_EQ(c.war.number_of_battles[dcon::war_id{}], 0);
		EXPECT_FLOAT_EQ(c.war.attacker_battle_score[dcon::war_id{}], 0.0f);
		EXPECT_FLOAT_EQ(c.war.defender_battle_score[dcon::war_id{}], 0.0f);
		EXPECT_FLOAT_EQ(c.nation.prestige[nation(1)], 10.0f);
		// The score is 0.3 x (2 - 0) = 0.6, but the rebel side has no lead nation: the winning general
		// keeps 0.5 (not 0.5 + 0.6 / 5000).
		EXPECT_EQ(c.leader.prestige[general], 0.5f);
		// Rebels cannot retreat: they are removed even after the first eleven days.
		EXPECT_FALSE(c.army_rebel_control.controller[rebels]);
		EXPECT_TRUE(c.army.is_retreating.get(rebels));
		EXPECT_EQ(c.army_control.controller[defender], nation(1));
		EXPECT_FALSE(c.army.is_retreating.get(defender));

		military::land_battle_report report;
		if(headless) {
			// The rebel side has no lead nation, which no headless game may take for its player.
			EXPECT_FALSE(w.ws.land_battle_reports.pop(report));
			continue;
		}
		ASSERT_TRUE(w.ws.land_battle_reports.pop(report));
		// The report gives 0 and not the 0.6 computed from the losses, because without a war there
		// is no war score to gain.
		EXPECT_EQ(report.war_score, 0.0f);
		EXPECT_EQ(report.prestige_change, 0.0f);
		EXPECT_EQ(report.player_won, 1);
		EXPECT_EQ(report.attacker_won, 0);
		EXPECT_FALSE(report.lead_attacker);
		EXPECT_EQ(report.lead_defender, nation(1));
	}
}

TEST(land_battle_end, no_winner_detaches_the_armies_and_changes_nothing_else) {
	fought_battle f(20);
	auto& c = f.w.c;
	// The player leads the attacking side, so the empty ring checked at the end is due to the
	// missing winner and not to a player who stands outside the battle.
	f.w.ws.local_player_nation = nation(0);
	military::end_land_battle(f.w.ws, f.b, battle_result::indecisive);
	EXPECT_FALSE(c.land_battle_is_valid(f.b));
	// Nobody arrives again: the two enemies stand in the province without a new battle.
	EXPECT_EQ(battle_count(f.w), 0u);
	for(auto a : {f.attacker, f.defender}) {
		EXPECT_FALSE(c.army_get_battle(a));
		EXPECT_FALSE(c.army.is_retreating.get(a));
		EXPECT_TRUE(c.army_control.controller[a]);
	}
	EXPECT_EQ(c.war.number_of_battles[f.w.war], 0);
	EXPECT_FLOAT_EQ(c.nation.prestige[nation(0)], 10.0f);
	EXPECT_EQ(f.w.ws.land_battle_reports.read_available(), 0u);
}

TEST(land_battle_end, survivors_start_a_new_battle_with_enemies_standing_by) {
	fought_battle f(20);
	auto& c = f.w.c;
	// Another army of nation 1 came into the province without joining.
	auto const fresh = f.w.army(1, 3, {infantry});
	// The loser has to be out of the fight before the survivors arrive again. Otherwise the winner
	// would meet the same enemy in the province and the beaten army would be drawn into the new
	// battle.
	military::end_land_battle(f.w.ws, f.b, battle_result::attacker_won);
	auto const next = c.army_get_battle(f.attacker);
	ASSERT_TRUE(next);
	EXPECT_NE(next, f.b);
	EXPECT_EQ(c.army_get_battle(fresh), next);
	EXPECT_FALSE(c.army_get_battle(f.defender));
	EXPECT_TRUE(c.land_battle.war_attacker_is_attacker.get(next));
	// The new battle starts its own count of days, so the 20 days of the old one do not spare its
	// loser from removal.
	EXPECT_EQ(c.land_battle.start_date[next], f.w.ws.current_date);
}

TEST(land_battle_end, ending_a_war_ends_its_battles_without_a_winner) {
	fought_battle f(20);
	auto& c = f.w.c;
	// Ending the war has to end its battles as indecisive ones: the armies come free, but neither
	// side is made to retreat, although the battle is old enough for it.
	military::end_war(f.w.ws, f.w.war, military::war_result::none);
	EXPECT_FALSE(c.land_battle_is_valid(f.b));
	EXPECT_FALSE(c.army_get_battle(f.attacker));
	EXPECT_FALSE(c.army_get_battle(f.defender));
	EXPECT_FALSE(c.army.is_retreating.get(f.defender));
}

// ---- deleting armies ----

bool holds(world const& w, dcon::land_battle_id b, dcon::regiment_id r) {
	// Looks through the four lines and then the reserves, so false means that no part of the
	// battle refers to the regiment any more.
	auto const& lb = w.c.land_battle;
	for(auto const* l : {&lb.attacker_front_line[b], &lb.attacker_back_line[b], &lb.defender_front_line[b],
			&lb.defender_back_line[b]})
		for(auto slot : *l)
			if(slot == r)
				return true;
	// A reserve entry stores the regiment's raw number instead of an id, hence the comparison with
	// r.value.
	for(auto e : lb.reserves.get(b))
		if(e.regiment == r.value)
			return true;
	return false;
}

TEST(land_battle_armies, deleting_an_army_with_an_ally_in_the_battle_keeps_the_battle_and_clears_its_regiments) {
	world w;
	auto& c = w.c;
	auto const defender = w.army(1, 3, {infantry});
	auto const attacker = w.army(0, 2, {infantry, artillery, cavalry});
	auto const ally = w.army(2, 3, {infantry});
	military::army_arrives_in_province(w.ws, attacker, prov(3), crossing_type::none);
	auto const b = c.army_get_battle(attacker);
	ASSERT_TRUE(b);
	// The arrival also draws in the third army already standing in the province. It fights beside
	// the attacker, which is why that side is not empty after the deletion.
	ASSERT_EQ(c.army_get_battle(ally), b);
	(void)military::land_battle_daily_step(w.ws, b);
	// A copy, taken before the deletion: the membership range belongs to the army and cannot be
	// walked once the army is gone.
	std::vector<dcon::regiment_id> gone(c.army_membership_of_army(attacker).begin(), c.army_membership_of_army(attacker).end());
	// Makes sure that each regiment really is in a line or in the reserves first; otherwise
	// finding none of them later would prove nothing.
	for(auto r : gone)
		ASSERT_TRUE(holds(w, b, r));

	military::cleanup_army(w.ws, attacker);
	EXPECT_FALSE(c.army_is_valid(attacker));
	EXPECT_TRUE(c.land_battle_is_valid(b));
	for(auto r : gone) {
		EXPECT_FALSE(holds(w, b, r));
		EXPECT_FALSE(c.regiment_is_valid(r));
	}
	// The defender and the attacker's ally remain.
	EXPECT_EQ(c.army_battle_participation_of_battle(b).size(), 2u);
	EXPECT_EQ(c.army_get_battle(defender), b);
}

TEST(land_battle_armies, deleting_the_last_army_of_a_side_ends_the_battle) {
	world w;
	auto& c = w.c;
	auto const defender = w.army(1, 3, {infantry});
	auto const attacker = w.army(0, 2, {infantry});
	military::army_arrives_in_province(w.ws, attacker, prov(3), crossing_type::none);
	auto const b = c.army_get_battle(attacker);
	ASSERT_TRUE(b);
	c.land_battle.start_date[b] = w.ws.current_date + (-20);
	military::cleanup_army(w.ws, defender);
	EXPECT_FALSE(c.army_is_valid(defender));
	EXPECT_FALSE(c.land_battle_is_valid(b));
	// The side that lost its last army loses the battle: the attacker wins and does not retreat.
	EXPECT_FALSE(c.army.is_retreating.get(attacker));
	EXPECT_EQ(c.army_get_battle(attacker), dcon::land_battle_id{});
	// The deletion counts as a lost battle. An indecisive end would have left this at 0, as it
	// does when a battle ends without a winner.
	EXPECT_EQ(c.war.number_of_battles[w.war], 1);

	// A rebel army's deletion ends its battle only when it fought alone.
	world v;
	auto const hunted = v.army(1, 4, {infantry});
	auto const rebels = v.army(-1, 5, {infantry});
	auto const more_rebels = v.army(-1, 4, {infantry});
	military::army_arrives_in_province(v.ws, rebels, prov(4), crossing_type::none);
	auto const rb = v.c.army_get_battle(rebels);
	ASSERT_TRUE(rb);
	// The rebels already in the province joined the arriving ones, so deleting the arriving army
	// leaves their side with one army.
	ASSERT_EQ(v.c.army_get_battle(more_rebels), rb);
	military::cleanup_army(v.ws, rebels);
	EXPECT_TRUE(v.c.land_battle_is_valid(rb));
	EXPECT_EQ(v.c.army_get_battle(hunted), rb);
}

// Whichever side's last army is deleted, and whichever way the battle's sides face the war, that side
// loses. The deleted side lost 1 and the survivors 0, so the score is 0.3 x (1 - 0) = 0.3 and the
// survivors' nation gains 0.3 / 50 = 0.006 prestige; the other way round the score would be
// max(0, 0.3 x (0 - 1)) = 0 and the survivors would retreat.
TEST(land_battle_armies, the_side_whose_last_army_is_deleted_loses_the_battle) {
	struct row {
		int32_t arriving; // the nation whose army arrives and so attacks: 0 attacks the war, 1 defends it
		bool delete_attacker;
	};
	// All four combinations of who attacks and who is deleted, so a mix-up of battle sides with
	// war sides fails in at least one row.
	row const rows[] = {{0, false}, {0, true}, {1, false}, {1, true}};
	for(auto const& r : rows) {
		world w;
		auto& c = w.c;
		for(int32_t n = 0; n < nation_count; ++n)
			c.nation.prestige[nation(n)] = 10.0f;
		// Nations 0 and 1 are the two enemies, so the one that does not arrive is 1 minus the
		// other.
		int32_t const standing = 1 - r.arriving;
		auto const defender = w.army(standing, standing == 0 ? 2 : 3, {infantry});
		auto const attacker = w.army(r.arriving, r.arriving == 0 ? 1 : 4, {infantry});
		military::army_arrives_in_province(w.ws, attacker, c.army_get_location(defender), crossing_type::none);
		auto const b = c.army_get_battle(attacker);
		ASSERT_TRUE(b);
		ASSERT_EQ(c.land_battle.war_attacker_is_attacker.get(b), r.arriving == 0);
		// Old enough that a survivor wrongly treated as the loser would be sent into retreat,
		// which the check on is_retreating catches.
		c.land_battle.start_date[b] = w.ws.current_date + (-20);
		(r.delete_attacker ? c.land_battle.attacker_infantry_lost[b] : c.land_battle.defender_infantry_lost[b]) = 1.0f;
		auto const deleted = r.delete_attacker ? attacker : defender;
		auto const survivor = r.delete_attacker ? defender : attacker;
		int32_t const deleted_nation = r.delete_attacker ? r.arriving : standing;
		int32_t const surviving_nation = r.delete_attacker ? standing : r.arriving;

		military::cleanup_army(w.ws, deleted);
		// The message prints the arriving nation followed by the deletion flag: "01" is nation 0
		// arriving with the attacker deleted.
		EXPECT_FALSE(c.land_battle_is_valid(b)) << r.arriving << r.delete_attacker;
		EXPECT_FALSE(c.army.is_retreating.get(survivor)) << r.arriving << r.delete_attacker;
		EXPECT_EQ(c.army_control.controller[survivor], nation(surviving_nation)) << r.arriving << r.delete_attacker;
		EXPECT_FLOAT_EQ(c.nation.prestige[nation(surviving_nation)], 10.006f) << r.arriving << r.delete_attacker;
		EXPECT_FLOAT_EQ(c.nation.prestige[nation(deleted_nation)], 9.994f) << r.arriving << r.delete_attacker;
	}
}

TEST(land_battle_armies, leader_scores_weigh_traits_and_prestige) {
	world w;
	auto& c = w.c;
	auto& t = c.leader_trait;
	t.organisation[trait(bold)] = 1.0f;
	t.attack[trait(bold)] = 2.0f;
	t.defense[trait(veteran)] = 3.0f;
	t.morale[trait(veteran)] = 0.5f;
	t.speed[trait(bold)] = 0.25f;
	t.experience[trait(veteran)] = 2.0f;
	t.reconnaissance[trait(bold)] = 5.0f;
	t.reliability[trait(veteran)] = 10.0f;
	// The fallback traits count nothing here.
	t.attack[trait(no_background)] = 100.0f;
	// Set to 100 so that counting a fallback trait would be unmistakable. In the daily combat
	// roll, by contrast, no_personality does count.
	t.attack[trait(no_personality)] = 100.0f;
	auto const a = w.army(0, 0, {infantry});
	auto const both = w.general(0, a, bold, veteran);
	c.leader.prestige[both] = 0.5f;
	auto const only_personality = c.create_leader();
	c.leader.personality[only_personality] = trait(bold);

	// The sum is 5 + 2 + 3 + 0.5 + 0.25 + 3 + 1 + 2 = 16.75, and the prestige of 0.5 raises it by
	// half to 25.125. Each trait value belongs to just one of the two traits, so dropping either
	// trait changes the result.
	float const full = (5.0f * 1.0f + 2.0f + 3.0f + 0.5f + 0.25f + 1.5f * 2.0f + 5.0f / 5.0f + 10.0f / 5.0f) * (1.0f + 0.5f);
	EXPECT_FLOAT_EQ(military::leader_value_score(w.ws, both), full);
	// Without a background the score is 5 + 2 + 0.25 + 1 = 8.25: the missing trait adds 0, and no
	// prestige was set to scale it.
	EXPECT_FLOAT_EQ(military::leader_value_score(w.ws, only_personality), 5.0f + 2.0f + 0.25f + 5.0f / 5.0f);
	// No leader is valid input and scores 0.
	EXPECT_EQ(military::leader_value_score(w.ws, dcon::leader_id{}), 0.0f);
}

} // namespace

namespace {

// ---- the callers: a nation joining a war, the daily clean-up ----

TEST(land_battle_callers, a_nation_joining_a_war_fights_the_enemies_standing_with_its_armies) {
	world w;
	auto& c = w.c;
	c.nation.owned_province_count[nation(3)] = 1;
	auto const joining = w.army(3, 1, {infantry});
	// Both armies stand in province 1 while their nations are still at peace with each other, so
	// no battle exists until the next call puts them on opposite sides.
	auto const enemy = w.army(0, 1, {infantry});
	military::add_to_war(w.ws, w.war, nation(3), false, false);
	auto const b = c.army_get_battle(joining);
	ASSERT_TRUE(b);
	EXPECT_EQ(c.army_get_battle(enemy), b);
	EXPECT_EQ(c.land_battle_get_war(b), w.war);
	// The joining army arrived: it attacks, as a war defender.
	EXPECT_FALSE(c.land_battle.war_attacker_is_attacker.get(b));
	EXPECT_EQ(military::get_land_battle_lead_attacker(w.ws, b), nation(3));
}

TEST(land_battle_callers, the_daily_clean_up_deletes_empty_and_uncontrolled_armies_out_of_battle) {
	world w;
	auto& c = w.c;
	// A real war goal keeps the war going through the clean-up.
	auto const cb = c.create_cb_type();
	c.cb_type.type_bits[cb] = 1;
	auto const goal = c.create_wargoal();
	c.wargoal.type[goal] = cb;
	c.wargoal.added_by[goal] = nation(0);
	c.wargoal.target_nation[goal] = nation(1);
	c.wargoal_set_war(goal, w.war);

	auto const defender = w.army(1, 3, {infantry});
	auto const attacker = w.army(0, 2, {infantry});
	military::army_arrives_in_province(w.ws, attacker, prov(3), crossing_type::none);
	ASSERT_TRUE(c.army_get_battle(attacker));
	auto const empty = w.army(0, 0, {});
	auto const removed = w.army(1, 4, {infantry});
	military::mark_army_for_removal(w.ws, removed);
	// Read before the clean-up, because the army's list of regiments is gone afterwards. The
	// regiment has to be deleted along with its army.
	auto const regiment = w.regiment(removed, 0);
	// The control case: an army with a regiment and a controller, outside any battle, has to
	// survive.
	auto const kept = w.army(0, 1, {infantry});
	// An army in battle stays, even without a controller.
	c.army_control_set_controller(defender, dcon::nation_id{});

	military::update_war_cleanup(w.ws);
	EXPECT_TRUE(c.war_is_valid(w.war));
	EXPECT_FALSE(c.army_is_valid(empty));
	EXPECT_FALSE(c.army_is_valid(removed));
	EXPECT_FALSE(c.regiment_is_valid(regiment));
	EXPECT_TRUE(c.army_is_valid(kept));
	EXPECT_TRUE(c.army_is_valid(defender));
	EXPECT_TRUE(c.army_is_valid(attacker));
}

} // namespace

} // namespace military_land_end_test
