// Movement orders run as records through the dispatch: routes appended and replaced, leaving a
// battle once it is old enough, naval routes, embarking and the retreat orders.
#include <gtest/gtest.h>
#include <memory>

#include <algorithm>

#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/naval_battles.hpp"
#include "commands/movement.hpp"
#include "tests/commands/unit_orders_world.hpp"

namespace commands_movement_test {

namespace {

using namespace orders_test;
using command::command_type;
using movement_test::infantry;
using movement_test::path_of;
using movement_test::transport;

command::move_army_data order(dcon::army_id a, int32_t destination, bool reset) {
	return command::move_army_data{a, prov(destination), uint8_t(reset ? 1 : 0), 0};
}

TEST(move_army, a_leg_without_reset_follows_the_old_route_and_keeps_its_arrival_date) {
	auto ws = make_world();
	auto const a = add_army(*ws, nation(0), 0, {infantry});
	movement_test::send(*ws, a, {1, 2});
	auto const arrival = ws->container.army.arrival_time[a];

	run(*ws, command_type::move_army, 0, order(a, 3, false));

	EXPECT_EQ(path_of(*ws, a), (std::vector<int32_t>{1, 2, 3}));
	EXPECT_EQ(ws->container.army.arrival_time[a], arrival);
}

TEST(move_army, a_reset_replaces_the_route_and_dates_the_new_next_step) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const a = add_army(*ws, nation(0), 1, {infantry});
	movement_test::send(*ws, a, {0});
	c.army.dig_in[a] = 3;
	c.army.is_rebel_hunter.set(a, true);
	c.army.moving_to_merge.set(a, true);

	run(*ws, command_type::move_army, 0, order(a, 3, true));

	EXPECT_EQ(path_of(*ws, a), (std::vector<int32_t>{2, 3}));
	EXPECT_EQ(c.army.arrival_time[a], military::army_arrival_time(*ws, a, prov(2)));
	EXPECT_EQ(c.army.dig_in[a], 0);
	EXPECT_FALSE(c.army.is_rebel_hunter.get(a));
	EXPECT_FALSE(c.army.moving_to_merge.get(a));
}

// A record without a route is dropped whole; a direct call (as the computer players make) with reset
// stops the army, and destination 0 is a stop order.
TEST(move_army, an_unreachable_destination_stops_only_a_direct_reset_order) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const a = add_army(*ws, nation(0), 1, {infantry});
	movement_test::send(*ws, a, {2});
	auto const arrival = c.army.arrival_time[a];

	// Province 4 belongs to nation 1, which grants no access.
	EXPECT_TRUE(command::can_move_army(*ws, nation(0), a, prov(4)).empty());
	run(*ws, command_type::move_army, 0, order(a, 4, true));
	EXPECT_EQ(path_of(*ws, a), (std::vector<int32_t>{2}));
	EXPECT_EQ(c.army.arrival_time[a], arrival);

	command::execute_move_army(*ws, nation(0), { a, prov(4), false });
	EXPECT_EQ(path_of(*ws, a), (std::vector<int32_t>{2}));
	command::execute_move_army(*ws, nation(0), { a, prov(4), true });
	EXPECT_TRUE(path_of(*ws, a).empty());
	EXPECT_EQ(c.army.arrival_time[a], sys::date{});

	movement_test::send(*ws, a, {2});
	command::execute_move_army(*ws, nation(0), { a, dcon::province_id{}, false });
	EXPECT_TRUE(path_of(*ws, a).empty());
	EXPECT_EQ(c.army.arrival_time[a], sys::date{});
}

TEST(move_army, who_may_give_the_order) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const a = add_army(*ws, nation(0), 1, {infantry});
	// Another nation's order, the army's own location, and a retreating army get no route.
	EXPECT_TRUE(command::can_move_army(*ws, nation(1), a, prov(3)).empty());
	EXPECT_TRUE(command::can_move_army(*ws, nation(0), a, prov(1)).empty());
	c.army.is_retreating.set(a, true);
	EXPECT_TRUE(command::can_move_army(*ws, nation(0), a, prov(3)).empty());
	c.army.is_retreating.set(a, false);
	// A black-flagged army goes where it has no access.
	c.army.black_flag.set(a, true);
	EXPECT_EQ(command::can_move_army(*ws, nation(0), a, prov(5)),
		(provinces::path{prov(5), prov(4), prov(3), prov(2)}));
}

TEST(move_navy, a_navy_sails_only_to_sea_and_to_coasts_it_may_use) {
	auto ws = make_world();
	auto const v = add_navy(*ws, nation(0), movement_test::sea_a, {movement_test::frigate});

	EXPECT_TRUE(command::can_move_navy(*ws, nation(0), v, prov(2)).empty()); // inland
	EXPECT_TRUE(command::can_move_navy(*ws, nation(0), v, prov(5)).empty()); // nation 1's port, no access
	EXPECT_FALSE(command::can_move_navy(*ws, nation(0), v, prov(movement_test::sea_b)).empty());

	run(*ws, command_type::move_navy, 0, command::move_navy_data{v, prov(1), 1, 0});
	auto const path = ws->container.navy.path.get(v);
	ASSERT_EQ(path.size(), 1u);
	EXPECT_EQ(path[0], prov(1));
	EXPECT_EQ(ws->container.navy.arrival_time[v], military::navy_arrival_time(*ws, v, prov(1)));
}

TEST(move_navy, a_navy_leaves_a_naval_battle_after_eleven_days_and_its_slots_are_marked_retreated) {
	auto ws = make_world();
	auto& c = ws->container;
	int32_t const sea = movement_test::sea_a;
	auto const war = movement_test::make_war(*ws, 0, 1);
	c.war_participant.is_attacker.set(c.create_war_participant(war, nation(2)), true);
	c.nation.is_at_war.set(nation(2), true);
	auto const ally = add_navy(*ws, nation(2), sea, {movement_test::frigate});
	auto const enemy = add_navy(*ws, nation(1), sea, {movement_test::frigate});
	auto const stays = add_navy(*ws, nation(0), sea, {movement_test::frigate});
	auto const leaves = add_navy(*ws, nation(0), 0, {movement_test::frigate, movement_test::frigate});
	auto const a1 = add_leader(*ws, 0, 1.0f);
	auto const a2 = add_leader(*ws, 0, 0.0f);
	c.navy_set_admiral(leaves, a1);
	c.navy_set_admiral(stays, a2);
	auto const start = ws->current_date;
	military::navy_arrives_in_province(*ws, leaves, prov(sea), dcon::naval_battle_id{});
	auto const battle = c.navy_get_battle(leaves);
	ASSERT_TRUE(battle);
	ASSERT_EQ(c.navy_get_battle(stays), battle);
	ASSERT_EQ(c.navy_get_battle(enemy), battle);
	ASSERT_EQ(c.navy_get_battle(ally), battle);
	ASSERT_EQ(c.attacking_admiral.admiral[battle], a1);

	// Nation 2 fights beside nation 0 but leads neither side: it may not end the battle.
	ws->current_date = start + 12;
	EXPECT_FALSE(command::can_retreat_from_naval_battle(*ws, nation(2), { battle }));
	run(*ws, command_type::retreat_from_naval_battle, 2, command::naval_battle_data{battle});
	ASSERT_TRUE(c.naval_battle_is_valid(battle));
	EXPECT_TRUE(command::can_retreat_from_naval_battle(*ws, nation(1), { battle }));

	auto const order = command::move_navy_data{leaves, prov(movement_test::sea_b), 1, 0};
	ws->current_date = start + 11;
	run(*ws, command_type::move_navy, 0, order);
	EXPECT_EQ(c.navy_get_battle(leaves), battle);

	std::vector<military::ship_in_battle> const before(c.naval_battle.slots.get(battle).begin(),
		c.naval_battle.slots.get(battle).end());
	ws->current_date = start + 12;
	run(*ws, command_type::move_navy, 0, order);
	EXPECT_EQ(c.navy_get_battle(leaves), dcon::naval_battle_id{});
	EXPECT_TRUE(c.navy.is_retreating.get(leaves));
	auto const leaving = ships_of(*ws, leaves);
	auto const after = c.naval_battle.slots.get(battle);
	ASSERT_EQ(after.size(), before.size());
	int32_t emptied = 0;
	for(size_t i = 0; i < after.size(); ++i) {
		bool const was_leaving = std::find(leaving.begin(), leaving.end(), dcon::ship_id(before[i].ship)) != leaving.end();
		if(was_leaving) {
			++emptied;
			EXPECT_EQ(after[i].ship, 0);
			EXPECT_EQ(military::get_ship_state(after[i]), military::ship_state::retreated);
			// Only the state bits change: bit 11 cleared, bits 10 and 12 set.
			EXPECT_EQ(after[i].flags, uint16_t((before[i].flags & ~0x1C00) | 0x1400));
		} else {
			EXPECT_EQ(after[i].ship, before[i].ship);
			EXPECT_EQ(after[i].flags, before[i].flags);
		}
	}
	EXPECT_EQ(emptied, 2);
	EXPECT_EQ(c.attacking_admiral.admiral[battle], a2);
}

// Nation 0's armies a1 (general g1, score 0.5) and a2 (general g2, score 0.25) fight nation 1's
// army in province 4; a1 started the battle, so g1 leads the attackers.
struct battle_setup {
	std::unique_ptr<sys::state> ws = make_world();
	dcon::army_id a1, a2, defender;
	dcon::leader_id g1, g2;
	dcon::land_battle_id battle;
	sys::date start;

	battle_setup() {
		auto& c = ws->container;
		(void)movement_test::make_war(*ws, 0, 1);
		defender = add_army(*ws, nation(1), 4, {infantry});
		a2 = add_army(*ws, nation(0), 4, {infantry});
		a1 = add_army(*ws, nation(0), 3, {infantry, infantry});
		g1 = add_leader(*ws, 0, 1.0f);
		g2 = add_leader(*ws, 0, 0.0f);
		c.army_set_general(a1, g1);
		c.army_set_general(a2, g2);
		start = ws->current_date;
		military::army_arrives_in_province(*ws, a1, prov(4), military::crossing_type::none);
		battle = c.army_get_battle(a1);
	}
	bool in_reserves(dcon::regiment_id r) const {
		for(auto const& e : ws->container.land_battle.reserves.get(battle))
			if(e.regiment == r.value)
				return true;
		return false;
	}
};

TEST(move_army, an_army_leaves_a_land_battle_only_after_eleven_days_and_the_generals_are_chosen_again) {
	battle_setup b;
	auto& c = b.ws->container;
	ASSERT_TRUE(b.battle);
	ASSERT_EQ(c.attacking_general.general[b.battle], b.g1);
	ASSERT_EQ(c.army_get_battle(b.a2), b.battle);
	auto const first = regiments_of(*b.ws, b.a1)[0];
	auto const second = regiments_of(*b.ws, b.a1)[1];
	// One of a1's regiments stands in the front line, the other waits in the reserves.
	c.land_battle.attacker_front_line[b.battle][4] = first;
	ASSERT_TRUE(b.in_reserves(second));

	b.ws->current_date = b.start + 11;
	run(*b.ws, command_type::move_army, 0, order(b.a1, 3, true));
	EXPECT_EQ(c.army_get_battle(b.a1), b.battle);
	EXPECT_FALSE(c.army.is_retreating.get(b.a1));

	b.ws->current_date = b.start + 12;
	run(*b.ws, command_type::move_army, 0, order(b.a1, 3, true));
	EXPECT_EQ(c.army_get_battle(b.a1), dcon::land_battle_id{});
	EXPECT_TRUE(c.army.is_retreating.get(b.a1));
	EXPECT_EQ(path_of(*b.ws, b.a1), (std::vector<int32_t>{3}));
	EXPECT_EQ(c.land_battle.attacker_front_line[b.battle][4], dcon::regiment_id{});
	EXPECT_FALSE(b.in_reserves(first));
	EXPECT_FALSE(b.in_reserves(second));
	EXPECT_TRUE(b.in_reserves(regiments_of(*b.ws, b.a2)[0]));
	EXPECT_TRUE(b.in_reserves(regiments_of(*b.ws, b.defender)[0]));
	EXPECT_EQ(c.attacking_general.general[b.battle], b.g2);
	EXPECT_EQ(c.defending_general.general[b.battle], dcon::leader_id{});
}

// An army caught in a battle while passing through keeps the rest of its route but loses the date
// of its next step; an order that adds a leg behind that route dates the step again, or the
// retreating army would never move.
TEST(move_army, an_army_leaving_a_battle_along_its_old_route_gets_a_date_for_its_next_step) {
	battle_setup b;
	auto& c = b.ws->container;
	c.army.path.assign(b.a1, std::vector<dcon::province_id>{prov(3)});
	ASSERT_EQ(c.army.arrival_time[b.a1], sys::date{});
	b.ws->current_date = b.start + 12;
	// The step is dated at the army's marching speed, before it turns to retreat.
	auto const expected = military::army_arrival_time(*b.ws, b.a1, prov(3));
	ASSERT_NE(expected, sys::date{});
	run(*b.ws, command_type::move_army, 0, order(b.a1, 2, false));
	EXPECT_EQ(path_of(*b.ws, b.a1), (std::vector<int32_t>{3, 2}));
	EXPECT_TRUE(c.army.is_retreating.get(b.a1));
	EXPECT_EQ(c.army.arrival_time[b.a1], expected);
}

// A direct order (as the computer players give) that finds no way out, here before day twelve,
// leaves the army fighting instead of retreating with nowhere to go.
TEST(move_army, a_direct_order_without_a_route_keeps_the_army_in_its_battle) {
	battle_setup b;
	auto& c = b.ws->container;
	b.ws->current_date = b.start + 5;
	command::execute_move_army(*b.ws, nation(0), { b.a1, prov(3), true });
	EXPECT_EQ(c.army_get_battle(b.a1), b.battle);
	EXPECT_FALSE(c.army.is_retreating.get(b.a1));
	EXPECT_TRUE(b.in_reserves(regiments_of(*b.ws, b.a1)[0]));
	EXPECT_EQ(c.attacking_general.general[b.battle], b.g1);
}

TEST(retreat_from_land_battle, only_a_side_leader_may_end_the_battle_and_not_before_day_twelve) {
	battle_setup b;
	auto& c = b.ws->container;
	b.ws->current_date = b.start + 12;
	EXPECT_FALSE(command::can_retreat_from_land_battle(*b.ws, nation(2), { b.battle }));
	run(*b.ws, command_type::retreat_from_land_battle, 2, command::land_battle_data{b.battle});
	EXPECT_TRUE(c.land_battle_is_valid(b.battle));

	b.ws->current_date = b.start + 11;
	run(*b.ws, command_type::retreat_from_land_battle, 0, command::land_battle_data{b.battle});
	EXPECT_TRUE(c.land_battle_is_valid(b.battle));

	b.ws->current_date = b.start + 12;
	EXPECT_TRUE(command::can_retreat_from_land_battle(*b.ws, nation(1), { b.battle }));
	run(*b.ws, command_type::retreat_from_land_battle, 0, command::land_battle_data{b.battle});
	EXPECT_FALSE(c.land_battle_is_valid(b.battle));
	EXPECT_EQ(c.army_get_battle(b.a1), dcon::land_battle_id{});
	EXPECT_EQ(c.army_get_battle(b.defender), dcon::land_battle_id{});
}

TEST(embark_army, boards_a_fleet_in_port_then_lands_again) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const fleet = add_navy(*ws, nation(0), 0, {transport, transport});
	auto const a = add_army(*ws, nation(0), 0, {infantry, infantry});
	c.army.black_flag.set(a, true);
	c.army.dig_in[a] = 2;
	c.army.is_rebel_hunter.set(a, true);

	run(*ws, command_type::embark_army, 0, command::embark_army_data{a, {}});
	EXPECT_EQ(c.army_get_navy(a), fleet);
	EXPECT_FALSE(c.army.black_flag.get(a));
	EXPECT_EQ(c.army.dig_in[a], 0);
	EXPECT_FALSE(c.army.is_rebel_hunter.get(a));

	run(*ws, command_type::embark_army, 0, command::embark_army_data{a, {}});
	EXPECT_EQ(c.army_get_navy(a), dcon::navy_id{});
	EXPECT_EQ(c.army_get_location(a), prov(0));

	// Too little room: three regiments, two transports.
	auto const big = add_army(*ws, nation(0), 0, {infantry, infantry, infantry});
	EXPECT_FALSE(command::can_embark_army(*ws, nation(0), { big }));
	// At sea, or in someone else's hands, nothing is done.
	auto const at_sea = add_army(*ws, nation(0), movement_test::sea_a, {infantry});
	EXPECT_FALSE(command::can_embark_army(*ws, nation(0), { at_sea }));
	EXPECT_FALSE(command::can_embark_army(*ws, nation(1), { a }));
}

TEST(embark_army, an_army_in_battle_stays_put) {
	battle_setup b;
	auto& c = b.ws->container;
	(void)add_navy(*b.ws, nation(0), 4, {transport, transport});
	run(*b.ws, command_type::embark_army, 0, command::embark_army_data{b.a1, {}});
	EXPECT_EQ(c.army_get_navy(b.a1), dcon::navy_id{});
	EXPECT_EQ(c.army_get_battle(b.a1), b.battle);
}

} // namespace

} // namespace commands_movement_test
