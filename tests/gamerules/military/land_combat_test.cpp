// The daily combat step of a land battle: dice, rolls, the damage of each attack computed by hand,
// targets within maneuver, removal from the lines, the fort factor and damage that is no number.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gamerules/military/land_battles.hpp"
#include "tests/gamerules/military/land_world.hpp"

namespace military_land_combat_test {

namespace {

using namespace land_test;
using military::battle_result;
using military::crossing_type;
using nmod = sys::national_mod_offsets;
using pmod = sys::provincial_mod_offsets;

// Nation 0's army arrives in province 3 against nation 1's army and the battle's first day places
// the lines; the date then moves to the next day. Returns the battle.
dcon::land_battle_id start_and_place(world& w, dcon::army_id attacker, dcon::army_id defender) {
	auto& c = w.c;
	military::army_arrives_in_province(w.ws, attacker, prov(3), crossing_type::none);
	auto const b = c.army_get_battle(attacker);
	EXPECT_TRUE(b);
	EXPECT_EQ(c.army_get_battle(defender), b);
	EXPECT_EQ(military::land_battle_daily_step(w.ws, b), battle_result::indecisive);
	w.ws.current_date += 1;
	return b;
}

TEST(land_battle_dice, golden_draws_at_creation_by_battle_id_and_every_fifth_day_by_index) {
	world w;
	auto& c = w.c;
	// Draws of seed 0x5eed: counter (2000, 1), (2000, 2), (2004, 0) and (2009, 0), worked out with an
	// independent implementation of the generator.
	EXPECT_EQ(military::make_dice_rolls(w.ws, 1), 0x13);
	EXPECT_EQ(military::make_dice_rolls(w.ws, 2), 0x58);

	auto const attacker = w.army(0, 2, {infantry});
	auto const defender = w.army(1, 3, {infantry});
	auto const b = start_and_place(w, attacker, defender);
	ASSERT_EQ(b.value, 1);
	EXPECT_EQ(c.land_battle.dice_rolls[b], 0x13);
	// Keep both sides standing for the days below.
	for(auto a : {attacker, defender})
		c.regiment.strength[w.regiment(a, 0)] = 1.0e6f;

	std::vector<uint8_t> seen;
	for(uint32_t day = 2001; day <= 2009; ++day) {
		w.ws.current_date = sys::date(day);
		(void)military::land_battle_daily_step(w.ws, b);
		seen.push_back(c.land_battle.dice_rolls[b]);
	}
	std::vector<uint8_t> const expected = {0x13, 0x13, 0x13, 0x39, 0x39, 0x39, 0x39, 0x39, 0x59};
	EXPECT_EQ(seen, expected);
}

// One day of combat in province 3 (fort level 2, provincial defence 1.5) between nation 0's
// infantry and artillery and nation 1's infantry, every number worked out from the rules.
TEST(land_battle_combat, a_day_of_combat_matches_the_damage_worked_out_by_hand) {
	world w;
	auto& c = w.c;
	c.leader_trait.defense[trait(no_personality)] = 1.0f;
	c.leader_trait.organisation[trait(no_personality)] = 0.5f;
	c.leader_trait.attack[trait(bold)] = 2.0f;
	c.leader_trait.experience[trait(bold)] = 0.5f;
	w.fort(3) = 2;
	w.provincial(3, pmod::defence) = 1.5f;
	w.stats(0, artillery).attack_or_gun_power = 4.0f;
	w.stats(0, artillery).support = 0.5f;
	w.national(0, nmod::military_tactics) = 0.5f;
	w.national(1, nmod::military_tactics) = 0.25f;
	w.national(1, nmod::land_organisation) = 0.2f;

	auto const attacker = w.army(0, 2, {infantry, artillery});
	(void)w.general(0, attacker, bold, -1);
	auto const defender = w.army(1, 3, {infantry});
	auto const inf1 = w.regiment(attacker, 0);
	auto const art1 = w.regiment(attacker, 1);
	auto const inf2 = w.regiment(defender, 0);
	c.regiment.experience[inf1] = 0.2f;

	auto const b = start_and_place(w, attacker, defender);
	auto& lb = c.land_battle;
	ASSERT_EQ(lb.attacker_front_line[b][0], inf1);
	ASSERT_EQ(lb.attacker_back_line[b][0], art1);
	ASSERT_EQ(lb.defender_front_line[b][0], inf2);
	lb.dice_rolls[b] = 0x25; // attacker 5, defender 2

	// Attacker's roll 5 + 3 + 2 (general's attack) = 10; defender's 2 + 3 + 1 (no_personality's
	// defence) + 0 (dig-in) + 1 (defence 1.5) = 7. Fort 1 + 0.1 x 2: nation 0 is at war with the
	// controller.
	float const fa = 0.30f;
	float const fd = 0.16f;
	float const fort = 1.0f + 0.1f * 2.0f;

	// 1. The artillery fires from the back line at the defender's infantry.
	float const base1 = (1.0f + 0.1f * 4.0f) * 1.0f * fa * 0.5f;
	float const strength_divisor = (0.25f + 0.5f) * fort;
	float const org_divisor = (1.0f + 0.5f) * 1.0f * (1.0f + 0.2f) * fort;
	float const d1 = base1 / strength_divisor * 1.0f;
	float const o1 = base1 / org_divisor * 1.0f;
	// 3. The attacker's infantry fires at the defender's infantry.
	float const x3 = 1.0f + 0.1f * 0.2f;
	float const base3 = (1.0f + 0.1f * 2.0f) * 1.0f * fa;
	float const d3 = base3 / strength_divisor * x3;
	float const o3 = base3 / org_divisor * x3;
	float const inf2_strength = (1.0f - d1) - d3;
	// 4. The defender's infantry, weakened, fires back (no fort factor, no general: organisation
	// trait 0 on the attacking side's general).
	float const base4 = (1.0f + 0.1f * 2.0f) * inf2_strength * fd;
	float const d4 = base4 / (0.5f + 0.5f) * 1.0f;
	float const o4 = base4 / ((1.0f + 0.0f) * 1.0f * (1.0f + 0.0f)) * 1.0f;

	EXPECT_EQ(military::land_battle_daily_step(w.ws, b), battle_result::indecisive);

	EXPECT_NEAR(d1, 0.2333f, 1e-4f);
	EXPECT_NEAR(d3, 0.4080f, 1e-4f);
	EXPECT_NEAR(d4, 0.0689f, 1e-4f);
	EXPECT_FLOAT_EQ(c.regiment.strength[inf2], inf2_strength);
	EXPECT_FLOAT_EQ(c.regiment.pending_damage[inf2], d1 + d3);
	EXPECT_FLOAT_EQ(c.regiment.org[inf2], (30.0f - o1) - o3);
	EXPECT_FLOAT_EQ(c.regiment.strength[inf1], 1.0f - d4);
	EXPECT_FLOAT_EQ(c.regiment.pending_damage[inf1], d4);
	EXPECT_FLOAT_EQ(c.regiment.org[inf1], 30.0f - o4);
	EXPECT_FLOAT_EQ(c.regiment.strength[art1], 1.0f);
	// Experience: (1 + the side general's experience trait) x strength damage x exp_gain_div.
	EXPECT_FLOAT_EQ(c.regiment.experience[art1], 0.0f + (1.0f + 0.5f) * d1 * 0.1f);
	EXPECT_FLOAT_EQ(c.regiment.experience[inf1], 0.2f + (1.0f + 0.5f) * d3 * 0.1f);
	EXPECT_FLOAT_EQ(c.regiment.experience[inf2], 0.0f + (1.0f + 0.0f) * d4 * 0.1f);

	EXPECT_FLOAT_EQ(lb.defender_casualties[b], d1 + d3);
	EXPECT_FLOAT_EQ(lb.attacker_casualties[b], d4);
	EXPECT_FLOAT_EQ(lb.defender_infantry_lost[b], d1 + d3);
	EXPECT_FLOAT_EQ(lb.attacker_infantry_lost[b], d4);
	EXPECT_FLOAT_EQ(lb.attacker_support_lost[b] + lb.attacker_cav_lost[b] + lb.defender_cav_lost[b], 0.0f);
	EXPECT_EQ(lb.defender_front_line[b][0], inf2);
	EXPECT_EQ(lb.attacker_front_line[b][0], inf1);

	// The casualties of a day start again from 0 on the next.
	(void)military::land_battle_daily_step(w.ws, b);
	EXPECT_LT(lb.defender_casualties[b], d1 + d3);
	EXPECT_GT(lb.defender_infantry_lost[b], d1 + d3);
}

// The roll of each side turns into its share of the damage through the factor table; read here from
// the damage one infantry deals to the other (attack -5, tactics 0.5, no fort: 0.5 x F / 0.5).
TEST(land_battle_combat, rolls_sum_dice_leaders_dig_in_defence_gas_and_crossing) {
	struct row {
		char const* name;
		uint8_t dice;
		float general_attack;  // trait of the attacking general's personality
		float general_defence; // trait of the defending general's background
		uint8_t bonus;         // dig-in bits and crossing bits
		float province_defence;
		bool gas_0, gas_defence_0, gas_1, gas_defence_1; // nation 0 attacks, nation 1 defends
		float fa, fd;
	};
	std::vector<row> const rows = {
		{"bare dice", 0x00, 0.0f, 0.0f, 0, 0.0f, false, false, false, false, 0.06f, 0.06f},
		{"clamped at 18", 0x99, 7.0f, 0.0f, 6, 0.0f, false, false, false, false, 0.90f, 0.90f},
		{"sea crossing below 0", 0x40, -2.0f, 0.0f, 0x80, 1.9f, false, false, false, false, 0.0f, 0.20f},
		{"river", 0x02, 0.0f, 2.5f, 0x40, 0.0f, false, false, false, false, 0.08f, 0.10f},
		{"both crossing bits", 0x05, 0.0f, 0.0f, 0xC0, 0.0f, false, false, false, false, 0.12f, 0.06f},
		{"attacker's gas", 0x01, 0.0f, 0.0f, 0, 0.0f, true, true, true, false, 0.16f, 0.06f},
		{"defender's gas", 0x01, 0.0f, 0.0f, 0, 0.0f, true, false, true, true, 0.08f, 0.12f},
	};
	for(auto const& r : rows) {
		world w;
		auto& c = w.c;
		c.leader_trait.attack[trait(bold)] = r.general_attack;
		c.leader_trait.defense[trait(veteran)] = r.general_defence;
		w.provincial(3, pmod::defence) = r.province_defence;
		c.nation.has_gas_attack.set(nation(0), r.gas_0);
		c.nation.has_gas_defense.set(nation(0), r.gas_defence_0);
		c.nation.has_gas_attack.set(nation(1), r.gas_1);
		c.nation.has_gas_defense.set(nation(1), r.gas_defence_1);
		w.stats(0, infantry).attack_or_gun_power = -5.0f;
		w.stats(1, infantry).attack_or_gun_power = -5.0f;
		auto const attacker = w.army(0, 2, {infantry});
		(void)w.general(0, attacker, bold, -1);
		auto const defender = w.army(1, 3, {infantry});
		(void)w.general(1, defender, -1, veteran);
		auto const b = start_and_place(w, attacker, defender);
		c.land_battle.dice_rolls[b] = r.dice;
		c.land_battle.defender_bonus[b] = r.bonus;

		(void)military::land_battle_daily_step(w.ws, b);
		float const dealt = (1.0f + 0.1f * -5.0f) * 1.0f * r.fa / 0.5f * 1.0f;
		float const left = 1.0f - dealt;
		float const taken = (1.0f + 0.1f * -5.0f) * left * r.fd / 0.5f * 1.0f;
		EXPECT_FLOAT_EQ(c.regiment.strength[w.regiment(defender, 0)], left) << r.name;
		EXPECT_FLOAT_EQ(c.regiment.strength[w.regiment(attacker, 0)], 1.0f - taken) << r.name;
	}
}

// Front-line regiments whose opposite slot is empty look 2, 4, ... slots towards the centre, as far
// as their maneuver lets them; back-line regiments never look elsewhere.
TEST(land_battle_combat, front_regiments_seek_targets_within_their_maneuver) {
	world w;
	auto& c = w.c;
	auto const attacker = w.army(0, 2, {infantry, cavalry, cavalry, infantry, artillery});
	auto const defender = w.army(1, 3, {infantry});
	auto const b = start_and_place(w, attacker, defender);
	auto& lb = c.land_battle;
	lb.combat_width[b] = 7;
	lb.dice_rolls[b] = 0x55;
	auto const inf_a = w.regiment(attacker, 0); // slot 2: one step to slot 0
	auto const cav_c = w.regiment(attacker, 1); // slot 4: two steps, maneuver 2
	auto const cav_d = w.regiment(attacker, 2); // slot 6: three steps, too far
	auto const inf_e = w.regiment(attacker, 3); // slot 1: nothing at odd slots below
	auto const art = w.regiment(attacker, 4);   // back slot 2: opposite slot empty
	auto const target = w.regiment(defender, 0);
	lb.attacker_front_line[b] = {};
	lb.attacker_back_line[b] = {};
	lb.defender_front_line[b] = {};
	lb.defender_back_line[b] = {};
	lb.attacker_front_line[b][2] = inf_a;
	lb.attacker_front_line[b][4] = cav_c;
	lb.attacker_front_line[b][6] = cav_d;
	lb.attacker_front_line[b][1] = inf_e;
	lb.attacker_back_line[b][2] = art;
	lb.defender_front_line[b][0] = target;
	lb.reserves.resize(b, 0);

	(void)military::land_battle_daily_step(w.ws, b);
	// Roll 5 + 3 = 8: factor 0.20; each hit 1.2 x 0.2 / 0.5.
	float const hit = 1.2f * 1.0f * 0.20f / 0.5f * 1.0f;
	EXPECT_FLOAT_EQ(c.regiment.strength[target], (1.0f - hit) - hit);
	EXPECT_GT(c.regiment.experience[inf_a], 0.0f);
	EXPECT_GT(c.regiment.experience[cav_c], 0.0f);
	EXPECT_EQ(c.regiment.experience[cav_d], 0.0f);
	EXPECT_EQ(c.regiment.experience[inf_e], 0.0f);
	EXPECT_EQ(c.regiment.experience[art], 0.0f);
	// The defender's regiment faces slot 0 of the attacker, which is empty: it does not attack.
	for(auto r : c.army_membership_of_army(attacker))
		EXPECT_EQ(c.regiment.strength[r], 1.0f);
}

TEST(land_battle_combat, beaten_regiments_leave_the_lines_and_reserves_take_their_place) {
	world w;
	auto& c = w.c;
	auto const attacker = w.army(0, 2, {infantry, infantry});
	auto const defender = w.army(1, 3, {infantry, infantry});
	auto const b = start_and_place(w, attacker, defender);
	auto& lb = c.land_battle;
	lb.dice_rolls[b] = 0x55;
	auto const disorganised = lb.defender_front_line[b][0];
	auto const weak = lb.defender_front_line[b][1];
	ASSERT_TRUE(disorganised && weak);
	c.regiment.org[disorganised] = 0.15f; // loses 0.24 organisation: below 0.1
	c.regiment.strength[weak] = 0.1f;     // loses all its strength
	auto const fresh = w.army(1, 3, {infantry});
	auto const reserve = w.regiment(fresh, 0);
	(void)lb.reserves.push_back(b, military::reserve_regiment{uint16_t(reserve.value), military::reserve_type::defender_infantry});

	EXPECT_EQ(military::land_battle_daily_step(w.ws, b), battle_result::indecisive);
	EXPECT_EQ(c.regiment.org[disorganised], 0.0f);
	EXPECT_EQ(c.regiment.strength[weak], 0.0f);
	EXPECT_EQ(lb.defender_front_line[b][0], reserve);
	EXPECT_FALSE(lb.defender_front_line[b][1]);
	EXPECT_TRUE(lb.reserves.get(b).empty());
	// They stay in their army.
	EXPECT_EQ(c.regiment_get_army(disorganised), defender);
	EXPECT_EQ(c.regiment_get_army(weak), defender);

	// With nothing left to refill its centre, the defender loses the next day.
	c.regiment.strength[reserve] = 0.01f;
	EXPECT_EQ(military::land_battle_daily_step(w.ws, b), battle_result::attacker_won);
}

// Damage that is not a number or below 0 counts as none; +inf still destroys; no factor, no attack.
TEST(land_battle_combat, damage_that_is_no_number_or_negative_does_nothing_and_infinite_damage_destroys) {
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct row {
		char const* name;
		float tactics_1;      // nation 1's military tactics (the strength divisor of hits on it)
		float organisation_1; // nation 1's land organisation modifier
		float discipline_1;
		float attack_trait;   // the attacking general's attack: -10 makes the roll negative
		float strength, org, lost; // the defender's infantry afterwards
		float experience;          // the attacker's infantry afterwards
	};
	float const hit = 1.2f * 1.0f * 0.20f / 0.5f;
	std::vector<row> const rows = {
		{"tactics not a number", nan, 0.0f, 1.0f, 0.0f, 1.0f, 30.0f - 1.2f * 0.20f, 0.0f, 0.0f},
		{"negative divisor", -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 30.0f - 1.2f * 0.20f, 0.0f, 0.0f},
		{"zero divisor", -0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 30.0f - 1.2f * 0.20f, 1.0f, 1.0f},
		{"organisation not a number", 0.0f, nan, 1.0f, 0.0f, 1.0f - hit, 30.0f, hit, hit * 0.1f},
		{"no discipline", 0.0f, 0.0f, 0.0f, 0.0f, 1.0f - hit, 0.0f, hit, hit * 0.1f},
		{"factor 0", 0.0f, 0.0f, 1.0f, -10.0f, 1.0f, 30.0f, 0.0f, 0.0f},
	};
	for(auto const& r : rows) {
		world w;
		auto& c = w.c;
		w.national(1, nmod::military_tactics) = r.tactics_1;
		w.national(1, nmod::land_organisation) = r.organisation_1;
		w.stats(1, infantry).discipline_or_evasion = r.discipline_1;
		c.leader_trait.attack[trait(bold)] = r.attack_trait;
		auto const attacker = w.army(0, 2, {infantry});
		(void)w.general(0, attacker, bold, -1);
		auto const defender = w.army(1, 3, {infantry});
		auto const b = start_and_place(w, attacker, defender);
		c.land_battle.dice_rolls[b] = 0x05; // attacker 5 + 3 = 8: factor 0.20
		(void)military::land_battle_daily_step(w.ws, b);
		auto const target = w.regiment(defender, 0);
		EXPECT_FLOAT_EQ(c.regiment.strength[target], r.strength) << r.name;
		EXPECT_FLOAT_EQ(c.regiment.org[target], r.org) << r.name;
		EXPECT_FLOAT_EQ(c.regiment.pending_damage[target], r.lost) << r.name;
		EXPECT_FLOAT_EQ(c.land_battle.defender_infantry_lost[b], r.lost) << r.name;
		EXPECT_FLOAT_EQ(c.land_battle.defender_casualties[b], r.lost) << r.name;
		EXPECT_FLOAT_EQ(c.regiment.experience[w.regiment(attacker, 0)], r.experience) << r.name;
	}
}

// The fort of the province divides the attacker's damage when the attacking side's lead nation is
// at war with the controller, when rebels attack a controlled province, or when a nation attacks in
// a province without controller.
TEST(land_battle_combat, the_fort_divides_the_attackers_damage_when_the_attacker_is_hostile_to_the_controller) {
	struct row {
		char const* name;
		int32_t attacker_nation; // -1: rebels
		int32_t defender_nation;
		int32_t controller;      // -1: none
		bool fortified;
	};
	std::vector<row> const rows = {
		{"at war with the controller", 0, 1, 1, true},
		{"rebels against a controlled province", -1, 1, 1, true},
		{"a nation where nobody controls", 1, -1, -1, true},
		{"a nation in its own province", 1, -1, 1, false},
	};
	for(auto const& r : rows) {
		world w;
		auto& c = w.c;
		w.fort(3) = 5;
		c.province_control_set_nation(prov(3), r.controller < 0 ? dcon::nation_id{} : nation(r.controller));
		auto const defender = w.army(r.defender_nation, 3, {infantry});
		auto const attacker = w.army(r.attacker_nation, 2, {infantry});
		auto const b = start_and_place(w, attacker, defender);
		ASSERT_TRUE(b) << r.name;
		ASSERT_EQ(c.land_battle_size(), 1u) << r.name;
		c.land_battle.dice_rolls[b] = 0x05;
		(void)military::land_battle_daily_step(w.ws, b);
		float const divisor = 0.5f * (r.fortified ? 1.0f + 0.1f * 5.0f : 1.0f);
		float const hit = 1.2f * 1.0f * 0.20f / divisor * 1.0f;
		EXPECT_FLOAT_EQ(c.regiment.strength[w.regiment(defender, 0)], 1.0f - hit) << r.name;
	}
}

} // namespace

} // namespace military_land_combat_test
