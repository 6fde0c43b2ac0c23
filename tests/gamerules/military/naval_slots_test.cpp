// Naval battles: starting and joining on arrival, the slots ships take, their targets and movement
// through the states, the dice, and a full battle table.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/rng.hpp"
#include "tests/gamerules/military/naval_world.hpp"

namespace military_naval_slots_test {

namespace {

using namespace naval_test;
using military::ship_class;
using military::ship_state;
using military::war_role;

// The share of its speed a ship makes good on the day, from the draw of its id.
float share_of(sys::state const& s, uint16_t ship) {
	uint64_t const r = rng::draw64(s.game_seed, s.current_date.value, ship);
	return float(r & 0x7FFF) / 65535.0f + 0.5f;
}

void set_slot(military::ship_in_battle& slot, ship_state st, uint32_t distance, uint16_t target) {
	military::set_ship_state(slot, st);
	military::set_ship_distance(slot, distance);
	slot.target_slot = target;
}

TEST(naval_slots, flag_layout_of_joining_ships) {
	struct row {
		bool attacker;
		ship_class cls;
		uint16_t flags;
	};
	row const rows[] = {
		{true, ship_class::big, 0x67E8},
		{true, ship_class::transport, 0x27E8},
		{true, ship_class::light, 0xA7E8},
		{false, ship_class::big, 0x47E8},
		{false, ship_class::transport, 0x07E8},
		{false, ship_class::light, 0x87E8},
	};
	for(auto const& r : rows) {
		military::ship_in_battle s{7, 0, military::joining_ship_flags(r.attacker, r.cls)};
		EXPECT_EQ(s.flags, r.flags);
		EXPECT_EQ(military::ship_distance(s), 1000);
		EXPECT_EQ(military::get_ship_state(s), ship_state::seeking);
		EXPECT_EQ(military::ship_is_attacker(s), r.attacker);
		EXPECT_EQ(military::get_ship_class(s), r.cls);
		// Changing distance and state leaves the other fields alone.
		military::set_ship_distance(s, 1234);
		EXPECT_EQ(military::ship_distance(s), 1000);
		military::set_ship_distance(s, 3);
		military::set_ship_state(s, ship_state::retreated);
		EXPECT_EQ(military::ship_distance(s), 3);
		EXPECT_EQ(military::get_ship_state(s), ship_state::retreated);
		EXPECT_EQ(military::ship_is_attacker(s), r.attacker);
		EXPECT_EQ(military::get_ship_class(s), r.cls);
		EXPECT_FALSE(military::ship_is_active(s));
	}
}

TEST(naval_slots, an_arriving_navy_starts_a_battle_with_every_idle_participant_there) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const defender = w.add_navy(1, sea, {battleship, transport});
	auto const defending_admiral = w.add_admiral(1, bold, 0);
	c.navy_set_admiral(defender, defending_admiral);
	auto const carried = w.add_carried_army(1, defender, 1);
	c.army.arrival_time[carried] = sys::date(1005u);
	auto const ally = w.add_navy(4, sea, {cruiser});
	auto const neutral = w.add_navy(2, sea, {cruiser});
	auto const retreating = w.add_navy(1, sea, {cruiser});
	c.navy.is_retreating.set(retreating, true);

	auto const arriving = w.add_navy(0, other_sea, {cruiser, battleship});
	auto const attacking_admiral = w.add_admiral(0, 0, seasoned);
	c.navy_set_admiral(arriving, attacking_admiral);
	c.ship.strength[c.navy_membership_of_navy(arriving)[1]] = 0.0f; // a wreck takes no slot
	c.navy.arrival_time[arriving] = sys::date(1003u);

	military::navy_arrives_in_province(s, arriving, prov(sea), {});

	ASSERT_EQ(c.naval_battle_size(), 1u);
	auto const b = dcon::naval_battle_id::from_index(0);
	EXPECT_EQ(c.navy_get_location(arriving), prov(sea));
	EXPECT_EQ(c.naval_battle_get_location(b), prov(sea));
	EXPECT_EQ(c.naval_battle_get_war(b), w.war);
	EXPECT_EQ(c.naval_battle.start_date[b], s.current_date);
	EXPECT_TRUE(c.naval_battle.war_attacker_is_attacker.get(b)); // nation 0 attacks in the war
	// The dice of a new battle come from the draw of its id.
	auto const dice = rng::draw128(s.game_seed, s.current_date.value, 1);
	EXPECT_EQ(c.naval_battle.dice_rolls[b], uint8_t((dice.first % 10) | ((dice.second % 10) << 4)));

	auto const slots = w.slots(b);
	auto const ships_of = [&](dcon::navy_id v) { return c.navy_membership_of_navy(v); };
	// The arriving navy first, then its opponent, then the ally; the neutral and the retreating navy stay out.
	ASSERT_EQ(slots.size(), 4u);
	EXPECT_EQ(slots[0].ship, ships_of(arriving)[0].value);
	EXPECT_EQ(slots[0].flags, 0xA7E8);
	EXPECT_EQ(slots[1].ship, ships_of(defender)[0].value);
	EXPECT_EQ(slots[1].flags, 0x47E8);
	EXPECT_EQ(slots[2].ship, ships_of(defender)[1].value);
	EXPECT_EQ(slots[2].flags, 0x07E8);
	EXPECT_EQ(slots[3].ship, ships_of(ally)[0].value);
	EXPECT_EQ(slots[3].flags, 0xA7E8);
	for(auto const& slot : slots)
		EXPECT_EQ(slot.target_slot, 0);

	EXPECT_EQ(c.naval_battle.attacker_small_ships[b], 2);
	EXPECT_EQ(c.naval_battle.attacker_big_ships[b], 0);
	EXPECT_EQ(c.naval_battle.defender_big_ships[b], 1);
	EXPECT_EQ(c.naval_battle.defender_transport_ships[b], 1);
	EXPECT_EQ(c.attacking_admiral.admiral[b], attacking_admiral);
	EXPECT_EQ(c.defending_admiral.admiral[b], defending_admiral);
	for(auto v : {arriving, defender, ally})
		EXPECT_EQ(c.navy_get_battle(v), b);
	EXPECT_FALSE(c.navy_get_battle(neutral));
	EXPECT_FALSE(c.navy_get_battle(retreating));
	// Movement stops, for the navies and the armies they carry.
	EXPECT_FALSE(c.navy.arrival_time[arriving]);
	EXPECT_FALSE(c.army.arrival_time[carried]);

	EXPECT_EQ(military::get_naval_battle_lead_attacker(s, b), nation(0));
	EXPECT_EQ(military::get_naval_battle_lead_defender(s, b), nation(1));
}

TEST(naval_slots, arrivals_join_by_war_role_and_ignore_land_and_excluded_battles) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const defender = w.add_navy(1, sea, {cruiser});
	auto const attacker = w.add_navy(0, sea, {cruiser});
	military::navy_arrives_in_province(s, attacker, prov(sea), {});
	ASSERT_EQ(c.naval_battle_size(), 1u);
	auto const b = dcon::naval_battle_id::from_index(0);

	// A late defender joins on the defending side; the battle's attacker arrived as the war's attacker.
	auto const late = w.add_navy(1, other_sea, {battleship});
	military::navy_arrives_in_province(s, late, prov(sea), {});
	EXPECT_EQ(c.navy_get_battle(late), b);
	EXPECT_EQ(w.slots(b).back().flags, 0x47E8);

	// A navy of a nation outside the war, a navy that may not join the battle and a navy entering port
	// start nothing.
	auto const neutral = w.add_navy(2, other_sea, {cruiser});
	military::navy_arrives_in_province(s, neutral, prov(sea), {});
	auto const excluded = w.add_navy(4, other_sea, {cruiser});
	military::navy_arrives_in_province(s, excluded, prov(sea), b);
	auto const in_port = w.add_navy(0, other_sea, {cruiser});
	auto const enemy_in_port = w.add_navy(1, 0, {cruiser});
	military::navy_arrives_in_province(s, in_port, prov(0), {});
	EXPECT_FALSE(c.navy_get_battle(neutral));
	EXPECT_FALSE(c.navy_get_battle(excluded));
	EXPECT_FALSE(c.navy_get_battle(in_port));
	EXPECT_FALSE(c.navy_get_battle(enemy_in_port));
	EXPECT_EQ(c.navy_get_location(in_port), prov(0));
	EXPECT_EQ(c.naval_battle_size(), 1u);
	EXPECT_EQ(w.slots(b).size(), 3u);
	EXPECT_EQ(c.navy_get_battle(defender), b);

	// An empty or retreating navy only moves.
	auto const empty = w.add_navy(0, sea, {});
	auto const enemy = w.add_navy(1, other_sea, {cruiser});
	military::navy_arrives_in_province(s, empty, prov(other_sea), {});
	auto const retreating = w.add_navy(0, sea, {cruiser});
	c.navy.is_retreating.set(retreating, true);
	military::navy_arrives_in_province(s, retreating, prov(other_sea), {});
	EXPECT_EQ(c.navy_get_location(retreating), prov(other_sea));
	EXPECT_FALSE(c.navy_get_battle(retreating));
	EXPECT_EQ(c.navy_get_location(empty), prov(other_sea));
	EXPECT_FALSE(c.navy_get_battle(enemy));
	EXPECT_EQ(c.naval_battle_size(), 1u);
}

TEST(naval_slots, seeking_ships_pick_a_drawn_enemy_counting_from_the_last_slot) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const b = w.make_battle(true, 0x00);
	military::add_navy_to_battle(s, w.add_navy(0, sea, {cruiser}), b, war_role::attacker);
	military::add_navy_to_battle(s, w.add_navy(1, sea, {battleship, cruiser, transport}), b, war_role::defender);
	auto const slots = w.slots(b);
	ASSERT_EQ(slots.size(), 4u);
	military::set_ship_distance(slots[2], 500); // close enough to stay near: 500 + 400

	military::update_naval_combat(s);

	// The attacker draws among the three active defenders, the first count starting at the last slot.
	uint64_t const r = rng::draw64(s.game_seed, s.current_date.value, slots[0].ship);
	EXPECT_EQ(slots[0].target_slot, 3 - int32_t(r % 3));
	for(uint32_t i = 1; i < 4; ++i)
		EXPECT_EQ(slots[i].target_slot, 0);
	for(auto const& slot : slots)
		EXPECT_EQ(military::get_ship_state(slot), ship_state::approaching);
	EXPECT_EQ(military::ship_distance(slots[0]), 1000);
	EXPECT_EQ(military::ship_distance(slots[1]), 1000);
	EXPECT_EQ(military::ship_distance(slots[2]), 900);
	EXPECT_EQ(c.naval_battle.dice_rolls[b], 0x00); // not a reroll day
}

TEST(naval_slots, golden_draws_of_targets_and_dice) {
	// Seed 0x1234, day 1000: the draws that roll the dice (the battle's id at creation, its index on
	// the fifth-day reroll) and pick targets (the ship's id) give these numbers on every build.
	world w;
	auto& s = w.state();
	auto& c = w.con();
	ASSERT_EQ(s.game_seed, 0x1234u);
	ASSERT_EQ(s.current_date, sys::date(1000u));
	// Guns silent, so that the battle lasts until the reroll.
	for(int32_t n : {0, 1})
		for(int32_t t : {battleship, cruiser, transport})
			w.set_stats(n, t, 1.0f, 10.0f, 0.0f, 0.0f, 0.5f);
	auto const attacker = w.add_navy(0, other_sea, {cruiser});
	(void)w.add_navy(1, sea, {battleship, cruiser, transport});
	military::navy_arrives_in_province(s, attacker, prov(sea), {});
	auto const b = c.navy_get_battle(attacker);
	ASSERT_EQ(b, dcon::naval_battle_id::from_index(0));
	EXPECT_EQ(c.naval_battle.dice_rolls[b], 0x18);

	military::update_naval_combat(s);
	auto const slots = w.slots(b);
	ASSERT_EQ(slots[0].ship, 1);
	EXPECT_EQ(slots[0].target_slot, 2);

	for(int32_t day = 0; day < 4; ++day) {
		s.current_date += 1;
		military::update_naval_combat(s);
	}
	ASSERT_TRUE(c.naval_battle_is_valid(b));
	EXPECT_EQ(s.current_date, sys::date(1004u));
	EXPECT_EQ(c.naval_battle.dice_rolls[b], 0x55);
}

TEST(naval_slots, dice_are_rolled_again_every_fifth_day_with_the_battle_index) {
	struct row {
		int32_t age;
		bool reroll;
	};
	row const rows[] = {{4, true}, {9, true}, {5, false}, {0, false}, {3, false}};
	for(auto const& r : rows) {
		world w;
		auto& s = w.state();
		auto const b = w.make_battle(true, 0xFF, r.age);
		military::add_navy_to_battle(s, w.add_navy(0, sea, {cruiser}), b, war_role::attacker);
		military::add_navy_to_battle(s, w.add_navy(1, sea, {cruiser}), b, war_role::defender);
		military::update_naval_combat(s);
		auto const d = rng::draw128(s.game_seed, s.current_date.value, uint32_t(b.index()));
		uint8_t const rolled = uint8_t((d.first % 10) | ((d.second % 10) << 4));
		EXPECT_EQ(w.con().naval_battle.dice_rolls[b], r.reroll ? rolled : 0xFF) << r.age;
	}
}

TEST(naval_slots, approaching_engaging_retreating_and_lost_targets) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	w.set_stats(0, cruiser, 0.1f, 10.0f, 5.0f, 4.0f, 0.5f);
	w.set_stats(1, battleship, 0.1f, 30.0f, 20.0f, 0.0f, 1.0f);
	auto const b = w.make_battle(true, 0x00);
	military::add_navy_to_battle(s, w.add_navy(0, sea, {cruiser, cruiser, cruiser, cruiser}), b, war_role::attacker);
	military::add_navy_to_battle(s, w.add_navy(1, sea, {battleship, cruiser, cruiser}), b, war_role::defender);
	auto const slots = w.slots(b);
	ASSERT_EQ(slots.size(), 7u);
	// 0: attacker closing on 4.          4: defender closing on 0, near.
	// 1: attacker engaged with 5.        5: defender retreating, almost away.
	// 2: attacker approaching 6.         6: defender retreated.
	// 3: attacker approaching, disorganised.
	set_slot(slots[0], ship_state::approaching, 600, 4);
	set_slot(slots[1], ship_state::engaged, 0, 6);
	set_slot(slots[2], ship_state::approaching, 800, 6);
	set_slot(slots[3], ship_state::approaching, 1000, 4);
	set_slot(slots[4], ship_state::approaching, 100, 0);
	set_slot(slots[5], ship_state::retreating, 990, 1);
	set_slot(slots[6], ship_state::retreated, 1000, 1);
	c.ship.org[ship_of(slots[3])] = 0.1f;

	military::update_naval_combat(s);

	auto const step = [&](uint32_t i, float speed) {
		return uint32_t(std::ceil(speed * 1000.0f * 0.5f * share_of(s, slots[i].ship)));
	};
	// The defender's ship (done first) gets within its range of 1000 of its target's 600.
	uint32_t const left4 = 100 - std::min(100u, step(4, 0.1f));
	EXPECT_EQ(military::ship_distance(slots[4]), left4);
	EXPECT_EQ(military::get_ship_state(slots[4]), ship_state::engaged);
	// The attacker's cruiser reaches only its own range of 500 with the target's new distance.
	uint32_t const left0 = 600 - step(0, 0.1f);
	EXPECT_EQ(military::ship_distance(slots[0]), left0);
	EXPECT_GE(left0 + left4, 500u);
	EXPECT_EQ(military::get_ship_state(slots[0]), ship_state::approaching);
	// Targets that left the battle send their hunters back to seeking.
	EXPECT_EQ(military::get_ship_state(slots[1]), ship_state::seeking);
	EXPECT_EQ(military::get_ship_state(slots[2]), ship_state::seeking);
	EXPECT_EQ(military::ship_distance(slots[2]), 800);
	// Organisation at the retreat level makes a ship retreat after it moved.
	EXPECT_EQ(military::get_ship_state(slots[3]), ship_state::retreating);
	EXPECT_EQ(military::ship_distance(slots[3]), 1000 - step(3, 0.1f));
	// A retreating ship at distance 1000 has left.
	EXPECT_EQ(military::ship_distance(slots[5]), 1000);
	EXPECT_EQ(military::get_ship_state(slots[5]), ship_state::retreated);
	EXPECT_EQ(military::get_ship_state(slots[6]), ship_state::retreated);
}

TEST(naval_slots, a_full_battle_table_starts_no_battle) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	while(c.create_naval_battle())
		;
	ASSERT_FALSE(c.create_naval_battle());
	auto const defender = w.add_navy(1, sea, {cruiser});
	auto const attacker = w.add_navy(0, other_sea, {cruiser});
	military::navy_arrives_in_province(s, attacker, prov(sea), {});
	EXPECT_EQ(c.navy_get_location(attacker), prov(sea));
	EXPECT_FALSE(c.navy_get_battle(attacker));
	EXPECT_FALSE(c.navy_get_battle(defender));
	for(uint32_t i = 0; i < 1000; ++i)
		EXPECT_TRUE(c.naval_battle.slots.get(dcon::naval_battle_id::from_index(int32_t(i))).empty());
	// Rows without ships have no active defender: the day ends each as won by its attacking side.
	military::update_naval_combat(s);
	EXPECT_EQ(c.naval_battle_size(), 0u);
	// With rows free again the navies meet.
	military::navy_arrives_in_province(s, attacker, prov(sea), {});
	EXPECT_TRUE(c.navy_get_battle(attacker));
}

} // namespace

} // namespace military_naval_slots_test
