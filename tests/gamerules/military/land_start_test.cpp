// Starting and joining land battles on arrival, the line layout and the first day's placement.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "gamerules/military/land_battles.hpp"
#include "tests/gamerules/military/land_world.hpp"

namespace military_land_start_test {

namespace {

using namespace land_test;
using military::battle_result;
using military::crossing_type;
using military::war_role;
using nmod = sys::national_mod_offsets;
using pmod = sys::provincial_mod_offsets;
using line = std::array<dcon::regiment_id, 30>;

dcon::regiment_id rid(uint16_t v) {
	return dcon::regiment_id(v);
}

// Lines written as raw ids, 0 = empty.
line make_line(std::vector<uint16_t> const& ids) {
	line l{};
	size_t i = 0;
	for(auto v : ids)
		l[i++] = rid(v);
	return l;
}

TEST(land_battle_lines, compaction_moves_each_parity_to_the_centre_then_fills_the_centre_from_slot_one) {
	struct row {
		std::vector<uint16_t> before;
		uint32_t width;
		std::vector<uint16_t> after;
	};
	std::vector<row> const rows = {
		// even slots 0,2,4 hold 0,0,5: 5 moves to 0; odd slots keep 1 then 4.
		{{0, 1, 0, 4, 5, 0}, 6, {5, 1, 0, 4, 0, 0}},
		// only odd slots: compacted among themselves, then slot 1 moves to the empty centre.
		{{0, 0, 0, 2, 0, 3}, 6, {2, 0, 0, 3, 0, 0}},
		// order is kept within a parity.
		{{0, 0, 7, 0, 8, 0, 9}, 7, {7, 0, 8, 0, 9, 0, 0}},
		// slots at or beyond the width are left as they are.
		{{0, 0, 6, 0}, 2, {0, 0, 6, 0}},
		// a full line stays.
		{{1, 2, 3, 4}, 4, {1, 2, 3, 4}},
	};
	for(auto const& r : rows) {
		auto l = make_line(r.before);
		military::compact_battle_line(l, r.width);
		EXPECT_EQ(l, make_line(r.after)) << "width " << r.width;
	}
}

// A war battle in province 3: nation 1's army stands there dug in; nation 0's army arrives across a
// river, and nation 2's idle army in the province (an attacker of the war) joins.
TEST(land_battle_start, arrival_starts_a_war_battle_with_the_arriving_army_attacking) {
	world w;
	auto& c = w.c;
	w.national(0, nmod::combat_width) = 2.0f;
	w.national(1, nmod::combat_width) = 1.0f;
	w.provincial(3, pmod::combat_width) = 0.5f;

	auto const defender = w.army(1, 3, {infantry, infantry});
	c.army.dig_in[defender] = 5;
	auto const ally = w.army(2, 3, {cavalry});
	c.army.arrival_time[ally] = sys::date(uint32_t(2100));
	auto const bystander = w.army(3, 3, {infantry});
	auto const retreating = w.army(1, 3, {infantry});
	c.army.is_retreating.set(retreating, true);

	auto const arriving = w.army(0, 2, {infantry, cavalry, artillery, engineers});
	auto const leader = w.general(0, arriving, bold, -1);
	c.army.arrival_time[arriving] = sys::date(uint32_t(2000));
	military::army_arrives_in_province(w.ws, arriving, prov(3), crossing_type::river);

	ASSERT_EQ(c.land_battle_size(), 1u);
	auto const b = dcon::land_battle_id::from_index(0);
	auto& lb = c.land_battle;
	EXPECT_EQ(c.army_get_location(arriving), prov(3));
	EXPECT_EQ(c.land_battle_get_location(b), prov(3));
	EXPECT_EQ(c.land_battle_get_war(b), w.war);
	EXPECT_TRUE(lb.war_attacker_is_attacker.get(b));
	EXPECT_EQ(lb.start_date[b], w.ws.current_date);
	// Dig-in: 63 lowered to the defender's 5; a river crossing.
	EXPECT_EQ(lb.defender_bonus[b], uint8_t(0x40 | 5));
	// (1 + 0.5) x min(4 + 2, 4 + 1) = 7.5.
	EXPECT_EQ(lb.combat_width[b], 7);
	EXPECT_EQ(c.attacking_general.general[b], leader);
	EXPECT_FALSE(c.defending_general.general[b]);

	for(auto a : {arriving, defender, ally})
		EXPECT_EQ(c.army_get_battle(a), b);
	EXPECT_FALSE(c.army_get_battle(bystander));
	EXPECT_FALSE(c.army_get_battle(retreating));
	EXPECT_FALSE(c.army.arrival_time[arriving]);
	EXPECT_FALSE(c.army.arrival_time[ally]);

	EXPECT_FLOAT_EQ(lb.attacker_infantry[b], 1.0f);
	EXPECT_FLOAT_EQ(lb.attacker_cav[b], 2.0f);
	EXPECT_FLOAT_EQ(lb.attacker_support[b], 2.0f);
	EXPECT_FLOAT_EQ(lb.defender_infantry[b], 2.0f);
	EXPECT_FLOAT_EQ(lb.defender_cav[b] + lb.defender_support[b], 0.0f);

	// Reserves in joining order: the arriving army, the defender, then the ally.
	std::vector<std::pair<dcon::regiment_id, uint16_t>> expected = {
		{w.regiment(arriving, 0), military::reserve_type::attacker_infantry},
		{w.regiment(arriving, 1), military::reserve_type::attacker_cavalry},
		{w.regiment(arriving, 2), military::reserve_type::attacker_support},
		{w.regiment(arriving, 3), military::reserve_type::attacker_support},
		{w.regiment(defender, 0), military::reserve_type::defender_infantry},
		{w.regiment(defender, 1), military::reserve_type::defender_infantry},
		{w.regiment(ally, 0), military::reserve_type::attacker_cavalry},
	};
	auto const reserves = lb.reserves.get(b);
	ASSERT_EQ(reserves.size(), expected.size());
	for(size_t i = 0; i < expected.size(); ++i) {
		EXPECT_EQ(reserves[i].regiment, expected[i].first.value) << i;
		EXPECT_EQ(reserves[i].flags, expected[i].second) << i;
	}
}

TEST(land_battle_start, the_war_defender_arriving_attacks_the_battle_and_a_sea_crossing_costs_two) {
	world w;
	auto& c = w.c;
	auto const standing = w.army(0, 3, {infantry});
	auto const arriving = w.army(1, 4, {infantry});
	military::army_arrives_in_province(w.ws, arriving, prov(3), crossing_type::sea);
	auto const b = c.army_get_battle(arriving);
	ASSERT_TRUE(b);
	EXPECT_EQ(c.army_get_battle(standing), b);
	EXPECT_FALSE(c.land_battle.war_attacker_is_attacker.get(b));
	EXPECT_EQ(c.land_battle.defender_bonus[b], uint8_t(0x80 | 0));
	// The arriving army (a war defender) fights on the battle's attacking side.
	EXPECT_EQ(c.land_battle.reserves.get(b)[0].flags, military::reserve_type::attacker_infantry);
	EXPECT_EQ(c.land_battle.reserves.get(b)[1].flags, military::reserve_type::defender_infantry);
	EXPECT_EQ(military::get_land_battle_lead_attacker(w.ws, b), nation(1));
	EXPECT_EQ(military::get_land_battle_lead_defender(w.ws, b), nation(0));
}

TEST(land_battle_start, rebels_fight_every_nation_and_a_rebel_side_adds_no_width) {
	world w;
	auto& c = w.c;
	w.national(1, nmod::combat_width) = -1.0f;
	w.national(3, nmod::combat_width) = 5.0f;
	auto const bystander = w.army(3, 4, {infantry});  // no part in any war: still fights rebels
	auto const rebel = w.army(-1, 5, {infantry});
	military::army_arrives_in_province(w.ws, rebel, prov(4), crossing_type::none);
	auto const b = c.army_get_battle(rebel);
	ASSERT_TRUE(b);
	EXPECT_EQ(c.army_get_battle(bystander), b);
	EXPECT_FALSE(c.land_battle_get_war(b));
	EXPECT_TRUE(c.land_battle.war_attacker_is_attacker.get(b));
	// min(4 + 0 for rebels, 4 + 5) = 4.
	EXPECT_EQ(c.land_battle.combat_width[b], 4);
	EXPECT_FALSE(military::get_land_battle_lead_attacker(w.ws, b));
	EXPECT_EQ(military::get_land_battle_lead_defender(w.ws, b), nation(3));

	// A nation's army arriving where rebels stand attacks them.
	world v;
	auto const waiting = v.army(-1, 4, {infantry});
	auto const hunter = v.army(1, 3, {infantry});
	v.national(1, nmod::combat_width) = -1.0f;
	military::army_arrives_in_province(v.ws, hunter, prov(4), crossing_type::none);
	auto const b2 = v.c.army_get_battle(hunter);
	ASSERT_TRUE(b2);
	EXPECT_EQ(v.c.army_get_battle(waiting), b2);
	EXPECT_FALSE(v.c.land_battle.war_attacker_is_attacker.get(b2));
	EXPECT_EQ(v.c.land_battle.combat_width[b2], 3);
	EXPECT_EQ(military::get_land_battle_lead_attacker(v.ws, b2), nation(1));
	EXPECT_FALSE(military::get_land_battle_lead_defender(v.ws, b2));

	// Two rebel armies never fight each other.
	world u;
	auto const first = u.army(-1, 4, {infantry});
	auto const second = u.army(-1, 3, {infantry});
	military::army_arrives_in_province(u.ws, second, prov(4), crossing_type::none);
	EXPECT_EQ(u.c.land_battle_size(), 0u);
	EXPECT_FALSE(u.c.army_get_battle(first));
}

TEST(land_battle_start, arrivals_join_a_battle_by_their_war_role_and_skip_the_excluded_battle) {
	world w;
	auto& c = w.c;
	auto const defender = w.army(1, 3, {infantry});
	auto const attacker = w.army(0, 2, {infantry});
	military::army_arrives_in_province(w.ws, attacker, prov(3), crossing_type::none);
	auto const b = c.army_get_battle(attacker);
	ASSERT_TRUE(b);
	ASSERT_EQ(c.army_get_battle(defender), b);

	// Nation 2 attacks in the war: it joins on the attacking side.
	auto const ally = w.army(2, 4, {infantry});
	military::army_arrives_in_province(w.ws, ally, prov(3), crossing_type::none);
	EXPECT_EQ(c.army_get_battle(ally), b);
	EXPECT_EQ(c.land_battle.reserves.get(b).back().flags, military::reserve_type::attacker_infantry);

	// Nation 3 takes no part: it neither joins nor starts a battle (nobody there is free to fight).
	auto const neutral = w.army(3, 4, {infantry});
	military::army_arrives_in_province(w.ws, neutral, prov(3), crossing_type::none);
	EXPECT_FALSE(c.army_get_battle(neutral));
	EXPECT_EQ(c.army_get_location(neutral), prov(3));

	// The excluded battle is not joined.
	auto const late = w.army(1, 4, {infantry});
	military::army_arrives_in_province(w.ws, late, prov(3), crossing_type::none, b);
	EXPECT_FALSE(c.army_get_battle(late));
	EXPECT_EQ(c.land_battle_size(), 1u);
}

TEST(land_battle_start, retreating_black_flagged_and_empty_armies_only_move) {
	world w;
	auto& c = w.c;
	(void)w.army(1, 3, {infantry});
	auto const retreating = w.army(0, 2, {infantry});
	c.army.is_retreating.set(retreating, true);
	auto const flagged = w.army(0, 2, {infantry});
	c.army.black_flag.set(flagged, true);
	auto const empty = w.army(0, 2, {});
	for(auto a : {retreating, flagged, empty}) {
		military::army_arrives_in_province(w.ws, a, prov(3), crossing_type::none);
		EXPECT_EQ(c.army_get_location(a), prov(3));
		EXPECT_FALSE(c.army_get_battle(a));
	}
	EXPECT_EQ(c.land_battle_size(), 0u);
}

TEST(land_battle_start, a_full_battle_table_starts_nothing) {
	world w;
	auto& c = w.c;
	std::vector<dcon::land_battle_id> taken;
	while(auto const b = c.create_land_battle())
		taken.push_back(b);
	ASSERT_EQ(taken.size(), 1000u);
	auto const defender = w.army(1, 3, {infantry});
	auto const attacker = w.army(0, 2, {infantry});
	c.army.arrival_time[attacker] = sys::date(uint32_t(2000));
	military::army_arrives_in_province(w.ws, attacker, prov(3), crossing_type::none);
	EXPECT_EQ(c.army_get_location(attacker), prov(3));
	EXPECT_FALSE(c.army_get_battle(attacker));
	EXPECT_FALSE(c.army_get_battle(defender));
	EXPECT_EQ(c.army.arrival_time[attacker], sys::date(uint32_t(2000)));
	for(auto b : taken)
		EXPECT_TRUE(c.army_battle_participation_of_battle(b).empty());
}

TEST(land_battle_start, new_battle_deals_no_damage_on_its_first_day_and_fills_its_lines) {
	world w;
	auto& c = w.c;
	// The defender brings only support: its back line fills first, then its front takes the back
	// regiment of the same slot.
	auto const defender = w.army(1, 3, {artillery, engineers});
	auto const attacker = w.army(0, 2, {infantry, cavalry, artillery});
	military::army_arrives_in_province(w.ws, attacker, prov(3), crossing_type::none);
	auto const b = c.army_get_battle(attacker);
	ASSERT_TRUE(b);
	EXPECT_EQ(military::land_battle_daily_step(w.ws, b), battle_result::indecisive);

	auto const& lb = c.land_battle;
	// The last matching reserve entry is taken first.
	EXPECT_EQ(lb.attacker_back_line[b][0], w.regiment(attacker, 2));
	EXPECT_EQ(lb.attacker_front_line[b][0], w.regiment(attacker, 0));
	EXPECT_EQ(lb.attacker_front_line[b][1], w.regiment(attacker, 1));
	EXPECT_EQ(lb.defender_front_line[b][0], w.regiment(defender, 0));
	EXPECT_EQ(lb.defender_front_line[b][1], w.regiment(defender, 1));
	EXPECT_FALSE(lb.defender_back_line[b][0]);
	EXPECT_FALSE(lb.defender_back_line[b][1]);
	EXPECT_TRUE(lb.reserves.get(b).empty());
	for(auto a : {attacker, defender})
		for(auto r : c.army_membership_of_army(a))
			EXPECT_FLOAT_EQ(c.regiment.strength[r], 1.0f);
	EXPECT_FLOAT_EQ(lb.attacker_casualties[b] + lb.defender_casualties[b], 0.0f);
}

TEST(land_battle_start, a_defender_without_regiments_able_to_fight_loses_on_the_first_day) {
	world w;
	auto& c = w.c;
	auto const defender = w.army(1, 3, {infantry}, 0.0f); // no strength: enters no reserve
	auto const attacker = w.army(0, 2, {infantry});
	military::army_arrives_in_province(w.ws, attacker, prov(3), crossing_type::none);
	auto const b = c.army_get_battle(attacker);
	ASSERT_TRUE(b);
	EXPECT_EQ(c.army_get_battle(defender), b);
	EXPECT_EQ(military::land_battle_daily_step(w.ws, b), battle_result::attacker_won);
}

} // namespace

} // namespace military_land_start_test
