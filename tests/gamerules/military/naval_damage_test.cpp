// Naval battles: a day of fire worked out by hand (organisation, hull with and without the crew,
// torpedoes, admirals, experience, retreat and sinking), damage that is not a number, and the order
// in which ships fire.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "parsing/definitions/modifier_keys.hpp"
#include "tests/gamerules/military/naval_world.hpp"

namespace military_naval_damage_test {

namespace {

using namespace naval_test;
using military::ship_state;
using military::war_role;

constexpr float nan_value = std::numeric_limits<float>::quiet_NaN();
constexpr float inf_value = std::numeric_limits<float>::infinity();

// One attacking cruiser of nation 0 engaged with one ship of nation 1 that cannot shoot back. Dice:
// attacker 5, defender 2; no admirals unless the case adds them.
struct duel {
	world w;
	dcon::naval_battle_id b;
	dcon::ship_id shooter;
	dcon::ship_id target;

	explicit duel(int32_t target_type) {
		auto& s = w.state();
		auto& c = w.con();
		w.set_stats(1, battleship, 10.0f, 30.0f, 0.0f, 0.0f, 1.0f);
		w.set_stats(1, cruiser, 20.0f, 10.0f, 0.0f, 4.0f, 0.5f);
		b = w.make_battle(true, 0x25);
		military::add_navy_to_battle(s, w.add_navy(0, sea, {cruiser}), b, war_role::attacker);
		military::add_navy_to_battle(s, w.add_navy(1, sea, {target_type}), b, war_role::defender);
		auto const slots = w.slots(b);
		for(uint16_t i = 0; i < 2; ++i) {
			military::set_ship_state(slots[i], ship_state::engaged);
			military::set_ship_distance(slots[i], 0);
			slots[i].target_slot = uint16_t(1 - i);
		}
		shooter = ship_of(slots[0]);
		target = ship_of(slots[1]);
		(void)c;
	}
};

TEST(naval_damage, one_shot_by_hand) {
	struct row {
		char const* what;
		int32_t target_type;
		float target_org;
		float target_strength;
		bool admirals;           // attacker: bold and seasoned; defender: bold only
		float naval_organisation; // the target nation's modifier value
		float attack_trait;       // of the bold personality
		// expected
		float org;
		float strength;
		float experience;
		ship_state state;
		uint16_t big_lost;
		float loss_value;
	};
	// Roll 5 + 3 = 8: factor 0.20; with the bold attacker 10: factor 0.30. Hull divisor of the targets
	// (experience 0.5): battleship 1 + 0.05 x 30 = 2.5, cruiser 1 + 0.05 x 10 = 1.5.
	row const rows[] = {
		// fire 5 + 4 torpedo = 9, base 1.8: organisation 1.8 / 2.5 = 0.72 leaves 0.28, so the hull takes 0.72.
		{"crew holds", battleship, 1.0f, 1.0f, false, 0.0f, 2.0f, 0.28f, 0.28f, 0.072f, ship_state::engaged, 0, 0.0f},
		// The crew breaks (0.5 - 0.72): the hull takes twice the blow, 1.44; without organisation it retreats.
		{"crew breaks", battleship, 0.5f, 2.0f, false, 0.0f, 2.0f, 0.0f, 0.56f, 0.144f, ship_state::retreating, 0, 0.0f},
		// The same blow on a full hull sinks the ship, which costs its side its supply score 5.
		{"crew breaks, ship sinks", battleship, 0.5f, 1.0f, false, 0.0f, 2.0f, 0.0f, 0.0f, 0.144f, ship_state::sunk, 1,
			5.0f},
		// Factor 0.30, base 2.7: organisation 2.7 / (1.5 x 2.5) = 0.72, hull 2.7 / 2.5 = 1.08 off 1.5;
		// experience (1 + 1) x 1.08 x 0.1.
		{"admirals", battleship, 1.0f, 1.5f, true, 0.0f, 2.0f, 0.28f, 0.42f, 0.216f, ship_state::engaged, 0, 0.0f},
		// No torpedo against a light ship: fire 5, base 1, organisation and hull 1 / 1.5.
		{"light target", cruiser, 1.0f, 1.0f, false, 0.0f, 2.0f, 1.0f / 3.0f, 1.0f / 3.0f, 0.2f / 3.0f,
			ship_state::engaged, 0, 0.0f},
		// The nation's naval organisation halves the organisation damage only.
		{"organisation modifier", battleship, 1.0f, 1.0f, false, 1.0f, 2.0f, 0.64f, 0.28f, 0.072f,
			ship_state::engaged, 0, 0.0f},
		// A hull left at 0.08 (not above the retreat level 0.1) makes the ship retreat.
		{"retreat", battleship, 1.0f, 0.8f, false, 0.0f, 2.0f, 0.28f, 0.08f, 0.072f, ship_state::retreating, 0, 0.0f},
		// An admiral's attack of -9 gives the roll -1: factor 0, no shot at all.
		{"roll below 0", battleship, 1.0f, 1.0f, true, 0.0f, -9.0f, 1.0f, 1.0f, 0.0f, ship_state::engaged, 0, 0.0f},
	};
	for(auto const& r : rows) {
		duel d(r.target_type);
		auto& s = d.w.state();
		auto& c = d.w.con();
		c.ship.experience[d.target] = 0.5f;
		c.ship.org[d.target] = r.target_org;
		c.ship.strength[d.target] = r.target_strength;
		c.nation.modifier_values.get(nation(1),
			dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::naval_organisation))) =
			r.naval_organisation;
		c.leader_trait.attack[trait(bold)] = r.attack_trait;
		if(r.admirals) {
			c.attacking_admiral_set_admiral(d.b, d.w.add_admiral(0, bold, seasoned));
			c.defending_admiral_set_admiral(d.b, d.w.add_admiral(1, bold, 0));
		}
		military::update_naval_combat(s);

		if(r.state != ship_state::sunk) {
			EXPECT_NEAR(c.ship.org[d.target], r.org, 1e-6f) << r.what;
			EXPECT_NEAR(c.ship.strength[d.target], r.strength, 1e-6f) << r.what;
		}
		EXPECT_NEAR(c.ship.experience[d.shooter], r.experience, 1e-6f) << r.what;
		EXPECT_EQ(military::get_ship_state(d.w.slots(d.b)[1]), r.state) << r.what;
		EXPECT_EQ(c.naval_battle.defender_big_ships_lost[d.b], r.big_lost) << r.what;
		EXPECT_FLOAT_EQ(c.naval_battle.defender_loss_value[d.b], r.loss_value) << r.what;
		// A sunk ship is deleted at the end of the day; its slot stays.
		EXPECT_EQ(c.ship_is_valid(d.target), r.state != ship_state::sunk) << r.what;
		EXPECT_TRUE(c.naval_battle_is_valid(d.b)) << r.what;
	}
}

TEST(naval_damage, damage_that_is_not_a_positive_number_counts_as_none) {
	struct row {
		char const* what;
		float gun;
		float target_hull;
		// expected
		float org;
		float strength;
		float experience;
	};
	row const rows[] = {
		{"not a number", nan_value, 30.0f, 1.0f, 1.0f, 0.0f},
		{"negative", -5.0f, 30.0f, 1.0f, 1.0f, 0.0f},
		// Infinite force breaks the crew and the hull; experience stops at 1.
		{"infinite", inf_value, 30.0f, 0.0f, 0.0f, 1.0f},
		// A hull divisor of 0 (experience 1, hull -10) with some force: an infinite blow.
		{"zero divisor", 5.0f, -10.0f, 0.0f, 0.0f, 1.0f},
		// No force at all is no attack, even against a zero divisor: nothing becomes not-a-number.
		{"no force", 0.0f, -10.0f, 1.0f, 1.0f, 0.0f},
	};
	for(auto const& r : rows) {
		duel d(battleship);
		auto& s = d.w.state();
		auto& c = d.w.con();
		d.w.set_stats(0, cruiser, 20.0f, 10.0f, r.gun, 0.0f, 0.5f);
		d.w.set_stats(1, battleship, 10.0f, r.target_hull, 0.0f, 0.0f, 1.0f);
		c.ship.experience[d.target] = 1.0f;
		military::update_naval_combat(s);
		if(c.ship_is_valid(d.target)) {
			EXPECT_EQ(c.ship.org[d.target], r.org) << r.what;
			EXPECT_EQ(c.ship.strength[d.target], r.strength) << r.what;
		} else {
			EXPECT_EQ(r.strength, 0.0f) << r.what;
			EXPECT_EQ(military::get_ship_state(d.w.slots(d.b)[1]), ship_state::sunk) << r.what;
		}
		EXPECT_EQ(c.ship.experience[d.shooter], r.experience) << r.what;
	}
}

TEST(naval_damage, the_last_slot_fires_first_and_a_sunk_shooter_fires_no_more) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const b = w.make_battle(true, 0x25);
	military::add_navy_to_battle(s, w.add_navy(0, sea, {cruiser}), b, war_role::attacker);
	military::add_navy_to_battle(s, w.add_navy(1, sea, {battleship}), b, war_role::defender);
	auto const slots = w.slots(b);
	for(uint16_t i = 0; i < 2; ++i) {
		military::set_ship_state(slots[i], ship_state::engaged);
		military::set_ship_distance(slots[i], 0);
		slots[i].target_slot = uint16_t(1 - i);
	}
	auto const cruiser_ship = ship_of(slots[0]);
	auto const battleship_ship = ship_of(slots[1]);

	// Defender roll 2 + 3: factor 0.10. The battleship's gun 20 gives base 2 against a hull divisor
	// of 1: the crew breaks (organisation 1 - 2) and the hull takes 4. The cruiser, with no
	// strength left, deals nothing.
	military::update_naval_combat(s);
	EXPECT_FALSE(c.ship_is_valid(cruiser_ship));
	EXPECT_EQ(military::get_ship_state(slots[0]), ship_state::sunk);
	EXPECT_EQ(c.naval_battle.attacker_small_ships_lost[b], 1);
	EXPECT_FLOAT_EQ(c.naval_battle.attacker_loss_value[b], 2.0f);
	EXPECT_EQ(c.ship.strength[battleship_ship], 1.0f);
	EXPECT_EQ(c.ship.org[battleship_ship], 1.0f);
	EXPECT_FLOAT_EQ(c.ship.experience[battleship_ship], 0.4f);

	// The next day finds no active attacker: the defenders won and the battle is gone.
	military::update_naval_combat(s);
	EXPECT_FALSE(c.naval_battle_is_valid(b));
	EXPECT_EQ(c.war.number_of_battles[w.war], 1);
}

TEST(naval_damage, a_ship_sunk_while_retreating_adds_no_loss_value) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const b = w.make_battle(true, 0x00);
	military::add_navy_to_battle(s, w.add_navy(0, sea, {cruiser}), b, war_role::attacker);
	military::add_navy_to_battle(s, w.add_navy(1, sea, {battleship, battleship}), b, war_role::defender);
	auto const slots = w.slots(b);
	military::set_ship_state(slots[1], ship_state::retreating);
	military::set_ship_distance(slots[1], 10);
	c.ship.strength[ship_of(slots[1])] = 0.0f;
	military::set_ship_state(slots[2], ship_state::approaching);
	slots[2].target_slot = 0;
	c.ship.strength[ship_of(slots[2])] = 0.0f;

	military::update_naval_combat(s);
	EXPECT_EQ(military::get_ship_state(slots[1]), ship_state::sunk);
	EXPECT_EQ(military::get_ship_state(slots[2]), ship_state::sunk);
	EXPECT_EQ(c.naval_battle.defender_big_ships_lost[b], 2);
	// Only the ship sunk in the fight counts its supply score.
	EXPECT_FLOAT_EQ(c.naval_battle.defender_loss_value[b], 5.0f);

	// With no active defender left, the next day's step ends the battle as won by the attackers:
	// battle score (5 - 0) / 10 for the war's attackers.
	s.current_date += 1;
	military::update_naval_combat(s);
	EXPECT_FALSE(c.naval_battle_is_valid(b));
	EXPECT_EQ(c.war.number_of_battles[w.war], 1);
	EXPECT_FLOAT_EQ(c.war.attacker_battle_score[w.war], 0.5f);
}

} // namespace

} // namespace military_naval_damage_test
