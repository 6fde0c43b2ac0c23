// Battles started by the daily steps: what the army crossed decides the attacker's penalty, a battle
// stops the movement, and a retreat whose last step is refused ends where the army stands, which
// may start a battle there.
#include <gtest/gtest.h>

#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/movement.hpp"
#include "movement_world.hpp"

namespace military_arrivals_test {

using namespace movement_test;

TEST(arrivals, the_step_taken_sets_the_crossing_of_a_battle_started_on_arrival) {
	struct crossing_case {
		char const* name;
		uint8_t adjacency_type; // of 1-2
		bool by_sea;            // lands on 1 from a transport on sea 8
		uint8_t crossing_bits;  // of defender_bonus
	};
	crossing_case const cases[] = {
		{"plain step", 0, false, 0x00},
		{"river", 0x20, false, 0x40},
		{"strait", 0x10, false, 0x80},
		{"strait over a river", 0x30, false, 0x80},
		{"landing", 0, true, 0x80},
	};
	for(auto const& k : cases) {
		auto ws = make_world();
		auto& c = ws->container;
		make_war(*ws, 1, 0);
		int32_t const target = k.by_sea ? 1 : 2;
		auto const defender = add_army(*ws, nation(0), target, {infantry});
		c.province_adjacency.type[c.find_province_adjacency(prov(1), prov(2))] = k.adjacency_type;
		dcon::army_id attacker;
		if(k.by_sea) {
			auto const v = add_navy(*ws, nation(1), sea_a, {transport});
			attacker = add_army(*ws, nation(1), sea_a, {infantry});
			c.army_set_navy(attacker, v);
		} else {
			attacker = add_army(*ws, nation(1), 1, {infantry});
		}
		send(*ws, attacker, {target, 3});
		run_days(*ws, k.by_sea ? 13 : 25);
		auto const battle = c.army_battle_participation.battle[attacker];
		ASSERT_TRUE(battle) << k.name;
		EXPECT_EQ(c.army_battle_participation.battle[defender], battle) << k.name;
		EXPECT_EQ(c.land_battle.defender_bonus[battle] & 0xC0, k.crossing_bits) << k.name;
		EXPECT_EQ(c.army_location.location[attacker], prov(target)) << k.name;
		EXPECT_FALSE(c.army_transport.navy[attacker]) << k.name;
		// The battle stops the march; the rest of the path waits for its end.
		EXPECT_FALSE(c.army.arrival_time[attacker]) << k.name;
		EXPECT_EQ(path_of(*ws, attacker), std::vector<int32_t>{3}) << k.name;
	}
}

TEST(arrivals, a_retreat_refused_at_its_last_step_ends_in_a_battle_where_the_army_stands) {
	auto ws = make_world();
	auto& c = ws->container;
	make_war(*ws, 0, 2);
	// Nation 0's army retreats from its own province 3 into nation 1's province 4, where it has no
	// access; an enemy army that reached province 3 meanwhile found no one to fight.
	auto const retreating = add_army(*ws, nation(0), 3, {infantry});
	c.army.is_retreating.set(retreating, true);
	send(*ws, retreating, {4});
	auto const enemy = add_army(*ws, nation(2), 3, {infantry});
	military::army_arrives_in_province(*ws, enemy, prov(3), military::crossing_type::none);
	ASSERT_FALSE(c.army_battle_participation.battle[enemy]);

	run_days(*ws, 13);
	EXPECT_EQ(c.army_location.location[retreating], prov(3));
	EXPECT_FALSE(c.army.is_retreating.get(retreating));
	auto const battle = c.army_battle_participation.battle[retreating];
	ASSERT_TRUE(battle);
	EXPECT_EQ(c.land_battle_location.location[battle], prov(3));
	EXPECT_EQ(c.army_battle_participation.battle[enemy], battle);
	EXPECT_EQ(c.land_battle.defender_bonus[battle] & 0xC0, 0); // it crossed nothing
}

TEST(arrivals, a_fleet_sailing_into_an_enemy_fleet_starts_a_naval_battle_and_stops) {
	auto ws = make_world();
	auto& c = ws->container;
	make_war(*ws, 1, 0);
	auto const defender = add_navy(*ws, nation(0), sea_b, {frigate});
	auto const attacker = add_navy(*ws, nation(1), sea_a, {frigate, transport});
	auto const aboard = add_army(*ws, nation(1), sea_a, {infantry});
	c.army_set_navy(aboard, attacker);
	c.navy.path.assign(attacker, std::vector<dcon::province_id>{prov(5), prov(sea_b)});
	c.navy.arrival_time[attacker] = military::navy_arrival_time(*ws, attacker, prov(sea_b));
	run_days(*ws, 40); // ceil(200 / 5)
	auto const battle = c.navy_battle_participation.battle[attacker];
	ASSERT_TRUE(battle);
	EXPECT_EQ(c.navy_battle_participation.battle[defender], battle);
	EXPECT_EQ(c.navy_location.location[attacker], prov(sea_b));
	EXPECT_FALSE(c.navy.arrival_time[attacker]);
	EXPECT_EQ(c.navy.path.size(attacker), 1u);
	EXPECT_EQ(c.army_location.location[aboard], prov(sea_b));
	EXPECT_FALSE(c.army.arrival_time[aboard]);
}

} // namespace military_arrivals_test
