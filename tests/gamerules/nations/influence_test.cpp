// Influence levels, the daily gain of the great powers and the adjustment by effects.
#include <gtest/gtest.h>

#include "gamerules/nations/nations.hpp"
#include "tests/gamerules/nations/nations_fixture.hpp"

namespace nations_influence_test {

namespace {

using namespace nations_test;
namespace inf = nations::influence;

// Hostile does not go lower and the sphere does not go higher. The values 6 and 7 fit in the level
// bits but are no levels, and both steps leave them as they are.
TEST(InfluenceLevels, StepsFollowTheOrderAndKeepTheOtherBits) {
	struct {
		uint8_t level, up, down;
	} const cases[] = {
		{inf::level_hostile, inf::level_opposed, inf::level_hostile},
		{inf::level_opposed, inf::level_neutral, inf::level_hostile},
		{inf::level_neutral, inf::level_cordial, inf::level_opposed},
		{inf::level_cordial, inf::level_friendly, inf::level_neutral},
		{inf::level_friendly, inf::level_in_sphere, inf::level_cordial},
		{inf::level_in_sphere, inf::level_in_sphere, inf::level_friendly},
		{6, 6, 6},
		{7, 7, 7},
	};
	// Sets the two flags and a priority next to the level. A step that drops them, or carries from
	// the level into them, fails the comparison of the whole byte.
	uint8_t const other_bits = inf::is_banned | inf::is_discredited | (2 << inf::priority_shift);
	for(auto const& k : cases) {
		EXPECT_EQ(inf::increase_level(uint8_t(other_bits | k.level)), uint8_t(other_bits | k.up)) << int(k.level);
		EXPECT_EQ(inf::decrease_level(uint8_t(other_bits | k.level)), uint8_t(other_bits | k.down)) << int(k.level);
	}
	EXPECT_EQ(inf::get_priority(other_bits), 2);

	// The order is strict, so equal levels are not greater than each other, and 7, which is no
	// level, is not greater than neutral.
	struct {
		uint8_t a, b;
		bool greater;
	} const order[] = {
		{inf::level_in_sphere, inf::level_friendly, true},
		{inf::level_friendly, inf::level_in_sphere, false},
		{inf::level_neutral, inf::level_opposed, true},
		{inf::level_opposed, inf::level_neutral, false},
		{inf::level_cordial, inf::level_hostile, true},
		{inf::level_cordial, inf::level_cordial, false},
		{inf::level_hostile, inf::level_hostile, false},
		{inf::level_hostile, inf::level_opposed, false},
		{7, inf::level_neutral, false},
	};
	for(auto const& k : order)
		EXPECT_EQ(inf::is_greater_level(k.a, k.b), k.greater) << int(k.a) << " over " << int(k.b);
}

// Great powers 0 and 2, targets 1 and 3, each owning one province.
void prepare(world& w) {
	// Provinces 0, 3, 6 and 9 go to nations 0 to 3. Nation 4 owns nothing, which a later test uses
	// for a target without provinces.
	for(int32_t n = 0; n < 4; ++n)
		w.give(n * 3, n);
	for(int32_t g : {0, 2}) {
		// A great power is recorded in two places, the bit on the nation and the entry in
		// great_powers, and both are filled so that they agree.
		w.c.nation.is_great_power.set(nation(g), true);
		sys::great_nation entry;
		entry.nation = nation(g);
		w.s.great_powers.push_back(entry);
	}
	auto& d = w.s.defines;
	d.max_influence = 100.0f;
	d.increaseopinion_influence_cost = 50.0f;
	d.addtosphere_influence_cost = 100.0f;
	d.removefromsphere_influence_cost = 50.0f;
	d.base_greatpower_daily_influence = 0.25f;
	d.relation_influence_modifier = 100.0f;
	d.discredit_influence_gain_factor = -0.75f;
	d.neighbour_bonus_influence_percent = 0.5f;
	d.sphere_neighbour_bonus_influence_percent = 0.2f;
	d.other_continent_bonus_influence_percent = 0.5f;
	d.puppet_bonus_influence_percent = 1.0f;
	d.investment_influence_defense = 0.5f;
	// Far above any population used here, so the penalty for large targets stays off until a test
	// lowers the limit.
	d.large_population_limit = 1.0e9f;
}
// Takes the great power first, while the underlying call takes the target first. The status byte
// is written whole with nothing but the priority, so a test that needs a level or a flag sets it
// afterwards.
dcon::gp_relationship_id make_relation(world& w, int32_t g, int32_t t, uint8_t priority, float influence) {
	auto const r = w.c.create_gp_relationship(nation(t), nation(g));
	w.c.gp_relationship.status[r] = uint8_t(priority << inf::priority_shift);
	w.c.gp_relationship.influence[r] = influence;
	return r;
}

struct influence_world : ::testing::Test {
	world w;
	void SetUp() override {
		prepare(w);
	}
	dcon::gp_relationship_id relation(int32_t g, int32_t t, uint8_t priority, float influence) {
		return make_relation(w, g, t, priority, influence);
	}
	float influence(dcon::gp_relationship_id r) {
		return w.c.gp_relationship.influence[r];
	}
};

TEST_F(influence_world, DailyGainByHand) {
	// D = 0.25 x 1.2 = 0.3; priorities 2 and 1, so the first target's share is 0.2. Multiplier
	// 1 + (relation 30 / 100 + (1 - prestige 50 / prestige 100)) = 1.8: gain 0.36.
	w.modifier(0, sys::national_mod_offsets::influence_modifier) = 0.2f;
	w.c.nation.prestige[nation(0)] = 100.0f;
	w.c.nation.prestige[nation(1)] = 50.0f;
	w.c.nation.prestige[nation(3)] = 200.0f; // stronger than the power: that term adds 0
	// Sets up the relation of 30 that gives the 0.3 in the multiplier.
	nations::adjust_relationship(w.s, nation(0), nation(1), 30.0f);
	auto const r1 = relation(0, 1, 2, 10.0f);
	// The other third of the 0.3 goes here. With no relation and a stronger target the multiplier
	// is 1, so the gain is 0.1.
	auto const r3 = relation(0, 3, 1, 0.0f);
	nations::update_influence(w.s);
	EXPECT_NEAR(influence(r1), 10.36f, 1e-5f);
	EXPECT_NEAR(influence(r3), 0.1f, 1e-6f);

	// The power being the target's overlord adds the puppet bonus: 0.1 x 2 = 0.2.
	w.c.nation_set_ruler(nation(3), nation(0));
	nations::update_influence(w.s);
	// The 0.1 of the first day plus the 0.2 of the second.
	EXPECT_NEAR(influence(r3), 0.3f, 1e-6f);
}

TEST_F(influence_world, EachTermOfTheDailyGainByHandAndTheDayAddsTheGain) {
	// Great power 0 gives target 1 priority 2 and target 3 priority 1. Every bonus applies:
	auto& d = w.s.defines;
	// Brings the limit below the 2000 people given to target 1, so that the population penalty
	// applies.
	d.large_population_limit = 1000.0f;
	d.large_population_influence_penalty = -0.1f;
	d.large_population_influence_penalty_chunk = 1000.0f;
	w.modifier(0, sys::national_mod_offsets::influence_modifier) = 0.2f;
	// This modifier is a second factor on the base, next to the 1.2: 0.25 x 1.2 x 1.5 = 0.45.
	w.modifier(0, sys::national_mod_offsets::influence) = 0.5f;
	auto const r1 = relation(0, 1, 2, 10.0f);
	(void)relation(0, 3, 1, 0.0f);
	w.c.gp_relationship.status[r1] |= inf::is_discredited;                  // d1 -0.75
	(void)w.c.create_nation_adjacency(nation(0), nation(1));               // d2 0.5
	// Nation 4 gets a province and becomes the neighbour of the target that lies in the sphere of
	// power 0.
	w.give(1, 4);
	(void)w.c.create_nation_adjacency(nation(4), nation(1));
	w.c.nation.in_sphere_of[nation(4)] = nation(0);                        // d3 0.2
	// Two different modifiers serve as continents, one for each capital, so the two nations count
	// as being on different continents.
	auto const a = w.c.create_modifier();
	auto const b = w.c.create_modifier();
	w.c.province.continent[w.c.nation.capital[nation(0)]] = a;
	w.c.province.continent[w.c.nation.capital[nation(1)]] = b;             // d4 0.5
	w.c.nation_set_ruler(nation(1), nation(0));                           // d5 1
	nations::adjust_relationship(w.s, nation(0), nation(1), 30.0f);        // d6 0.3
	// The target comes first and the investor second. Power 0 holds 20 of the 80 invested in
	// nation 1, a quarter, which the define then halves.
	w.c.unilateral_relationship.foreign_investment[w.c.create_unilateral_relationship(nation(1), nation(0))] = 20.0f;
	w.c.unilateral_relationship.foreign_investment[w.c.create_unilateral_relationship(nation(1), nation(2))] = 60.0f;
	// d7 20 x 0.5 / 80 = 0.125
	w.set_population(1, 2000.0f);                                          // d8 2000 x -0.1 / 1000 = -0.2
	w.c.nation.prestige[nation(0)] = 100.0f;
	w.c.nation.prestige[nation(1)] = 50.0f;                                // d9 1 - 50 / 100 = 0.5
	w.c.nation.prestige[nation(3)] = 200.0f;

	// The sum of the priorities power 0 has given out, 2 + 1, which divides the base into shares.
	int32_t const weight = nations::influence_total_weight(w.s, nation(0));
	EXPECT_EQ(weight, 3);
	auto const terms = nations::influence_gain_terms(w.s, nation(0), nation(1), r1, weight);
	// The nine terms add up to 2.175. Together with the 1 they are added to, this is the 3.175 in
	// the gain checked below: 0.3 x 3.175 = 0.9525.
	float const by_hand[9] = {-0.75f, 0.5f, 0.2f, 0.5f, 1.0f, 0.3f, 0.125f, -0.2f, 0.5f};
	for(int i = 0; i < 9; ++i)
		EXPECT_NEAR(terms.bonus[i], by_hand[i], 1e-6f) << "term " << i + 1;
	EXPECT_NEAR(terms.base, 0.25f * 1.2f * 1.5f, 1e-6f);
	EXPECT_NEAR(terms.share, 0.45f * 2.0f / 3.0f, 1e-6f);
	EXPECT_NEAR(terms.gain, 0.3f * 3.175f, 1e-5f);

	// The day adds exactly that gain.
	nations::update_influence(w.s);
	// Compared exactly and not within a tolerance, so the daily pass has to use the same
	// calculation as influence_gain_terms.
	EXPECT_EQ(influence(r1), 10.0f + terms.gain);

	// A divisor define of 0 gives its term 0; no priority gives no share.
	d.relation_influence_modifier = 0.0f;
	d.large_population_influence_penalty_chunk = 0.0f;
	auto const guarded = nations::influence_gain_terms(w.s, nation(0), nation(1), r1, weight);
	// The array counts from 0, so index 5 is the relation term d6 and index 7 the population term
	// d8.
	EXPECT_EQ(guarded.bonus[5], 0.0f);
	EXPECT_EQ(guarded.bonus[7], 0.0f);
	// Clears the priority and keeps the other bits. The weight passed in is still 3, so the 0
	// comes from this relation's own priority.
	w.c.gp_relationship.status[r1] &= uint8_t(~inf::priority_mask);
	EXPECT_EQ(nations::influence_gain_terms(w.s, nation(0), nation(1), r1, weight).gain, 0.0f);
}

TEST_F(influence_world, NoPriorityNoGain) {
	// Neither relation has a priority, so the total weight is 0 and no share may be formed by
	// dividing by it.
	auto const r1 = relation(0, 1, 0, 10.0f);
	auto const r3 = relation(0, 3, 0, 0.0f);
	nations::update_influence(w.s);
	EXPECT_EQ(influence(r1), 10.0f);
	EXPECT_EQ(influence(r3), 0.0f);
}

TEST_F(influence_world, AtTheMaximumTheGainIsTakenFromTheStrongestRival) {
	w.c.nation.prestige[nation(0)] = 100.0f;
	w.c.nation.prestige[nation(1)] = 100.0f; // the strength term adds 0: gain = 0.25
	auto const mine = relation(0, 1, 1, 100.0f);
	// The rival has no priority and gains nothing itself, so its change is exactly what was taken
	// from it: 5 - 0.25 = 4.75.
	auto const rival = relation(2, 1, 0, 5.0f);
	nations::update_influence(w.s);
	EXPECT_EQ(influence(mine), 100.0f);
	EXPECT_NEAR(influence(rival), 4.75f, 1e-6f);

	// Without a rival holding influence, the maximum stops the gain.
	w.c.gp_relationship.influence[rival] = 0.0f;
	nations::update_influence(w.s);
	EXPECT_EQ(influence(mine), 100.0f);
	EXPECT_EQ(influence(rival), 0.0f);

	// Crossing the maximum: the excess 0.15 comes off the rival.
	w.c.gp_relationship.influence[mine] = 99.9f;
	w.c.gp_relationship.influence[rival] = 5.0f;
	nations::update_influence(w.s);
	EXPECT_EQ(influence(mine), 100.0f);
	EXPECT_NEAR(influence(rival), 4.85f, 1e-4f);
}

TEST_F(influence_world, ABanStopsTheGainUntilItsDay) {
	w.c.nation.prestige[nation(0)] = 100.0f;
	w.c.nation.prestige[nation(1)] = 100.0f;
	auto const r = relation(0, 1, 1, 10.0f);
	w.c.gp_relationship.status[r] |= inf::is_banned | inf::is_discredited;
	// The penalty ends tomorrow, so today's update still gives nothing.
	w.c.gp_relationship.penalty_expires_date[r] = w.s.current_date + 1;
	nations::update_influence(w.s);
	EXPECT_EQ(influence(r), 10.0f);
	// Now the date equals the expiry date. Both flags have to be cleared before that day's gain is
	// worked out: a discredit still in force would add 0.0625 and not 0.25.
	w.s.current_date += 1;
	nations::update_influence(w.s);
	EXPECT_EQ(w.c.gp_relationship.status[r] & (inf::is_banned | inf::is_discredited), 0);
	EXPECT_NEAR(influence(r), 10.25f, 1e-6f);
}

// A level step is taken while the influence lies outside 0 to 100, and it moves the influence back
// towards that range. Raising the opinion costs 50 and joining the sphere 100. On the way down,
// leaving my own sphere gives back 100, as in -50 + 100 = 50, and a lower level gives back 50.
TEST(Influence, AdjustingMovesLevelsAndSpheres) {
	struct {
		char const* name;
		uint8_t level;
		float start, delta;
		bool in_my_sphere, in_rival_sphere;
		uint8_t expected_level;
		float expected;
		bool expected_in_my_sphere;
	} const cases[] = {
		// 260: cordial (210), friendly (160), then joins the sphere (60).
		{"up into the sphere", inf::level_neutral, 0.0f, 260.0f, false, false, inf::level_in_sphere, 60.0f, true},
		// 120 while in the rival's sphere: the rival loses it (70); my level stays.
		{"out of a rival's sphere", inf::level_neutral, 0.0f, 120.0f, false, true, inf::level_neutral, 70.0f, false},
		// -50 while in my sphere: it leaves (50) and the level falls to friendly.
		{"down out of the sphere", inf::level_in_sphere, 10.0f, -60.0f, true, false, inf::level_friendly, 50.0f, false},
		// -70: opposed (-20), hostile (30).
		{"down to hostile", inf::level_neutral, 0.0f, -70.0f, false, false, inf::level_hostile, 30.0f, false},
		{"within the range", inf::level_cordial, 10.0f, 5.0f, false, false, inf::level_cordial, 15.0f, false},
	};
	for(auto const& k : cases) {
		world v;
		prepare(v);
		auto const mine = make_relation(v, 0, 1, 0, k.start);
		auto const theirs = make_relation(v, 2, 1, 0, 0.0f);
		// Replaces the status written by make_relation, so the relation starts at the level of the
		// row with no priority or flags.
		v.c.gp_relationship.status[mine] = k.level;
		v.c.gp_relationship.status[theirs] = k.in_rival_sphere ? inf::level_in_sphere : inf::level_neutral;
		// in_sphere_of has to match the level set on the two relations, because the sphere is
		// recorded in both places.
		v.c.nation.in_sphere_of[nation(1)] =
			k.in_my_sphere ? nation(0) : (k.in_rival_sphere ? nation(2) : dcon::nation_id{});

		nations::adjust_influence(v.s, nation(0), nation(1), k.delta);
		EXPECT_EQ(v.c.gp_relationship.status[mine] & inf::level_mask, k.expected_level) << k.name;
		EXPECT_FLOAT_EQ(v.c.gp_relationship.influence[mine], k.expected) << k.name;
		EXPECT_EQ(v.c.nation.in_sphere_of[nation(1)] == nation(0), k.expected_in_my_sphere) << k.name;
		if(k.in_rival_sphere) {
			// The target must have left the rival's sphere on the nation as well, and the rival's
			// level falls one step to friendly.
			EXPECT_NE(v.c.nation.in_sphere_of[nation(1)], nation(2)) << k.name;
			EXPECT_EQ(v.c.gp_relationship.status[theirs] & inf::level_mask, inf::level_friendly) << k.name;
		}
	}
}

TEST_F(influence_world, AdjustingEndsWithCostsOfZeroAndStaysInRange) {
	auto& d = w.s.defines;
	// With costs of 0 or below, a step brings the influence no nearer to the range. The adjustment
	// has to end all the same, with the influence cut to 100 and the level unchanged.
	d.increaseopinion_influence_cost = 0.0f;
	d.addtosphere_influence_cost = 0.0f;
	d.removefromsphere_influence_cost = -3.0f;
	// No relation exists between the two yet, so the adjustment has to create it.
	nations::adjust_influence(w.s, nation(0), nation(1), 500.0f);
	auto const r = w.c.find_gp_relationship(nation(1), nation(0));
	// Stops the test if there is no relation, since the checks below use r as an index.
	ASSERT_TRUE(r);
	EXPECT_EQ(influence(r), 100.0f);
	EXPECT_EQ(w.c.gp_relationship.status[r] & inf::level_mask, inf::level_neutral);
	nations::adjust_influence(w.s, nation(0), nation(1), -900.0f);
	EXPECT_EQ(influence(r), 0.0f);
	// A cost lost in a huge value also ends the loop.
	d.increaseopinion_influence_cost = 1.0f;
	// A float of 1e30 minus 1 is still 1e30, so a positive cost alone does not guarantee that the
	// loop makes progress.
	nations::adjust_influence(w.s, nation(0), nation(1), 1.0e30f);
	EXPECT_EQ(influence(r), 100.0f);
}

TEST_F(influence_world, AdjustingNeedsAGreatPowerAndATargetThatIsNone) {
	nations::adjust_influence(w.s, nation(0), nation(2), 10.0f); // the target is a great power
	nations::adjust_influence(w.s, nation(1), nation(3), 10.0f); // the source is none
	nations::adjust_influence(w.s, nation(0), nation(4), 10.0f); // the target owns nothing
	nations::adjust_influence(w.s, nation(0), nation(0), 10.0f);
	// A refused adjustment must not leave an empty relation behind either, so the count is checked
	// and not just the influence.
	EXPECT_EQ(w.c.gp_relationship_size(), 0u);
	// The one valid pair: a great power and a target that is none and owns a province. It creates
	// a single relation, which starts out neutral.
	nations::adjust_influence(w.s, nation(0), nation(3), 10.0f);
	EXPECT_EQ(nations::get_influence_level(w.s, nation(0), nation(3)), inf::level_neutral);
	EXPECT_EQ(w.c.gp_relationship_size(), 1u);
}

TEST_F(influence_world, ForeignInvestmentNeverFallsBelowZero) {
	nations::adjust_foreign_investment(w.s, nation(0), nation(1), 30.0f);
	nations::adjust_foreign_investment(w.s, nation(2), nation(1), 10.0f);
	// Takes back more than the 30 invested, so the amount stops at 0. A stored -20 would turn the
	// two sums below into -10 and -15.
	nations::adjust_foreign_investment(w.s, nation(0), nation(1), -50.0f);
	nations::adjust_foreign_investment(w.s, nation(0), nation(3), 5.0f);
	// What nation 1 received is summed over its investors, 0 + 10. What nation 0 made is summed
	// over its targets, 0 + 5.
	EXPECT_EQ(nations::get_foreign_investment_received(w.s, nation(1)), 10.0f);
	EXPECT_EQ(nations::get_foreign_investment_made(w.s, nation(0)), 5.0f);
}

} // namespace

} // namespace nations_influence_test
