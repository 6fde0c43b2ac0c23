// Administrative efficiency, research points, tax efficiency and the refresh of unsaved nation
// values; the parallel passes give the same bytes for any worker count.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gamerules/nations/nations.hpp"
#include "platform/parallel.hpp"
#include "tests/gamerules/nations/nations_fixture.hpp"

namespace nations_derived_values_test {

namespace {

using namespace nations_test;

// Shared setup for these tests. One social issue has one option with an administrative multiplier
// of 2, and the loop gives that option to each nation the world starts with, so the wanted share
// of bureaucrats is 0.02 + 0.01 x 2 = 0.04 until a test changes a define.
struct derived : ::testing::Test {
	world w;
	dcon::issue_option_id option;
	void SetUp() override {
		auto const issue = nth<dcon::issue_id>(0);
		w.s.culture_definitions.social_issues = {issue};
		option = w.c.create_issue_option();
		// The option is created before the arrays are sized, and the values indexed by option or
		// issue are written after it. parallel_outputs keeps the same order.
		dcon::size_all_arrays(w.s);
		w.c.issue_option.administrative_multiplier[option] = 2.0f;
		w.s.defines.max_bureaucracy_percentage = 0.02f;
		w.s.defines.bureaucracy_percentage_increment = 0.01f;
		for(int32_t n = 0; n < nation_count; ++n)
			w.c.nation.issues.get(nation(n), issue) = option;
	}
};

TEST_F(derived, AdministrativeEfficiencyByHand) {
	struct {
		char const* name;
		float population, bureaucrats, increment, expected;
	} const cases[] = {
		// 1.5 x 200 / (10000 x (0.02 + 0.01 x 2)) = 300 / 400.
		{"by hand", 10000.0f, 200.0f, 0.01f, 0.75f},
		{"at most 1", 10000.0f, 400.0f, 0.01f, 1.0f},
		{"no population", 0.0f, 200.0f, 0.01f, 0.0f},
		// The reforms drive the wanted share to 0.02 - 0.04 < 0: no efficiency rather than a negative one.
		{"denominator below 0", 10000.0f, 200.0f, -0.02f, 0.0f},
		{"denominator 0", 10000.0f, 200.0f, -0.01f, 0.0f},
	};
	// Gives the factor 1 + 0.5 = 1.5 in the numerator of each row. The loop leaves it alone, so
	// rows differ by population, bureaucrats and increment.
	w.modifier(1, sys::national_mod_offsets::administrative_efficiency) = 0.5f;
	for(auto const& k : cases) {
		w.c.nation.non_colonial_population[nation(1)] = k.population;
		w.c.nation.non_colonial_bureaucrats[nation(1)] = k.bureaucrats;
		// Replaces the increment from SetUp. With 0.01 the denominator is 400, so 400 bureaucrats
		// give 1.5 x 400 / 400 = 1.5, which is cut to 1.
		w.s.defines.bureaucracy_percentage_increment = k.increment;
		nations::update_administrative_efficiency(w.s);
		EXPECT_FLOAT_EQ(w.c.nation.administrative_efficiency[nation(1)], k.expected) << k.name;
	}
}

TEST_F(derived, ResearchPointsByHand) {
	auto& c = w.c;
	auto const t0 = nth<dcon::pop_type_id>(0);
	auto const t1 = nth<dcon::pop_type_id>(1);
	c.pop_type.research_points[t0] = 2.0f;
	// Full points need a tenth of the population: 100 of 1000 people. The 50 given below therefore
	// earn half of the 2 points.
	c.pop_type.research_optimum[t0] = 0.1f;
	c.pop_type.research_points[t1] = 1.0f;
	c.pop_type.research_optimum[t1] = 0.0f; // no optimum: any such pop counts in full
	for(int32_t n = 0; n < 4; ++n) {
		// Nations 0 to 3 get one province each. Nation 4 is left without one for the last check.
		w.give(n, n);
		w.set_population(n, 1000.0f);
		c.nation.demographics.get(nation(n), demographics::to_key(w.s, t0)) = 50.0f;
		c.nation.demographics.get(nation(n), demographics::to_key(w.s, t1)) = 10.0f;
		w.modifier(n, sys::national_mod_offsets::research_points) = 0.5f;
		w.modifier(n, sys::national_mod_offsets::research_points_modifier) = 0.2f;
	}
	// min(50 / (0.1 x 1000), 1) x 2 + 1 x 1 = 2; + 0.5; x 1.2.
	EXPECT_FLOAT_EQ(nations::daily_research_points(w.s, nation(0)), 3.0f);
	// Without the second type the sum is 0.5 x 2 = 1, so the result is (1 + 0.5) x 1.2 = 1.8.
	c.nation.demographics.get(nation(0), demographics::to_key(w.s, t1)) = 0.0f;
	EXPECT_FLOAT_EQ(nations::daily_research_points(w.s, nation(0)), 1.8f);
	// The flat modifier now outweighs the pops: (1 - 10) x 1.2 is negative and has to come out as
	// exactly 0.
	w.modifier(0, sys::national_mod_offsets::research_points) = -10.0f;
	EXPECT_EQ(nations::daily_research_points(w.s, nation(0)), 0.0f);
	// With no people, the amount needed for the optimum, 0.1 x 0, is 0 as well. The result must
	// still be a plain 0.
	w.set_population(0, 0.0f);
	EXPECT_EQ(nations::daily_research_points(w.s, nation(0)), 0.0f);

	// Caps: a civilised nation researching nothing keeps a year of gains; an uncivilised one stops at
	// the define; a nation without provinces gains nothing.
	w.s.defines.max_research_points = 500.0f;
	c.nation.is_civilized.set(nation(1), true);
	c.nation.current_research[nation(1)] = nth<dcon::technology_id>(0);
	// 100 + 3 stays below both 500 and 365 x 3 = 1095, so this nation shows the plain daily
	// addition.
	c.nation.research_points[nation(1)] = 100.0f;
	c.nation.is_civilized.set(nation(2), true);
	// Already above its cap: the pass lowers the stored 2000 to 1095 instead of merely refusing
	// the gain.
	c.nation.research_points[nation(2)] = 2000.0f;
	// Never marked civilised, so the define applies: 499 + 3 = 502 is cut to 500.
	c.nation.research_points[nation(3)] = 499.0f;
	// Nation 4 has people and pops that would earn points, which leaves the missing province as
	// the reason for its 0.
	w.set_population(4, 1000.0f);
	c.nation.demographics.get(nation(4), demographics::to_key(w.s, t0)) = 50.0f;
	nations::update_research_points(w.s);
	EXPECT_FLOAT_EQ(c.nation.research_points[nation(1)], 103.0f);
	EXPECT_FLOAT_EQ(c.nation.research_points[nation(2)], 365.0f * 3.0f);
	EXPECT_FLOAT_EQ(c.nation.research_points[nation(3)], 500.0f);
	EXPECT_EQ(c.nation.research_points[nation(4)], 0.0f);
}

TEST_F(derived, TaxEfficiencyStaysInRange) {
	w.s.defines.base_country_tax_efficiency = 0.4f;
	struct {
		float modifier, expected;
	} const cases[] = {{0.3f, 0.7f}, {-1.0f, 0.1f}, {2.0f, 1.0f}};
	// The modifier is added to the base of 0.4: 0.7 is kept, -0.6 is raised to 0.1 and 2.4 is
	// lowered to 1.
	for(auto const& k : cases) {
		w.modifier(0, sys::national_mod_offsets::tax_efficiency) = k.modifier;
		EXPECT_FLOAT_EQ(nations::tax_efficiency(w.s, nation(0)), k.expected) << k.modifier;
	}
}

TEST_F(derived, RestoringUnsavedValuesAfterALoad) {
	auto& c = w.c;
	c.nation.is_great_power.set(nation(0), true); // stale
	sys::great_nation g;
	g.nation = nation(2);
	w.s.great_powers.push_back(g);
	auto const r = c.create_gp_relationship(nation(3), nation(2));
	// The status byte holds the level and the priority together. With a priority bit set as well,
	// the sphere is found only if the level is masked out before it is compared.
	c.gp_relationship.status[r] = nations::influence::level_in_sphere | (1 << nations::influence::priority_shift);
	(void)c.create_gp_relationship(nation(1), nation(2)); // neutral: no sphere
	// The treasury is the stockpile of commodity 0, and last_treasury is expected to be refilled
	// from it.
	c.nation.stockpiles.get(nation(1), nth<dcon::commodity_id>(0)) = 123.0f;
	auto const rel = c.create_diplomatic_relation(nation(0), nation(4));
	c.diplomatic_relation.are_allied.set(rel, true);
	c.nation_set_ruler(nation(3), nation(2));
	// A substate counts twice for its overlord: once among the vassals and once among the
	// substates.
	c.nation.is_substate.set(nation(3), true);

	nations::restore_unsaved_nation_values(w.s);
	EXPECT_FALSE(c.nation.is_great_power.get(nation(0)));
	EXPECT_TRUE(c.nation.is_great_power.get(nation(2)));
	EXPECT_EQ(c.nation.in_sphere_of[nation(3)], nation(2));
	EXPECT_FALSE(c.nation.in_sphere_of[nation(1)]);
	EXPECT_EQ(c.nation.last_treasury[nation(1)], 123.0f);
	EXPECT_EQ(c.nation.allies_count[nation(4)], 1);
	EXPECT_EQ(c.nation.vassals_count[nation(2)], 1);
	EXPECT_EQ(c.nation.substates_count[nation(2)], 1);
	EXPECT_EQ(c.nation.demand_satisfaction.key_count(), c.commodity_size());
}

// Many nations with varied values, so that the parallel passes split their range.
std::vector<uint8_t> parallel_outputs(uint32_t workers) {
	world w;
	auto& c = w.c;
	// 203 does not divide by 4, so four workers cannot get equal parts of the range.
	for(int32_t i = nation_count; i < 203; ++i)
		(void)c.create_nation();
	auto const issue = nth<dcon::issue_id>(0);
	w.s.culture_definitions.social_issues = {issue};
	auto const option = c.create_issue_option();
	dcon::size_all_arrays(w.s);
	c.issue_option.administrative_multiplier[option] = 1.5f;
	auto const t0 = nth<dcon::pop_type_id>(0);
	c.pop_type.research_points[t0] = 3.0f;
	c.pop_type.research_optimum[t0] = 0.05f;
	for(uint32_t i = 0; i < c.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(int32_t(i));
		// Each third nation has no option, so the pass also meets an invalid id here.
		c.nation.issues.get(n, issue) = i % 3 ? option : dcon::issue_option_id{};
		c.nation.non_colonial_population[n] = float(i * 37 % 1000);
		c.nation.non_colonial_bureaucrats[n] = float(i * 13 % 50);
		// The count is written directly, without provinces behind it. Each fifth nation has 0 and
		// so takes the path without research.
		c.nation.owned_province_count[n] = uint16_t(i % 5);
		c.nation.is_civilized.set(n, i % 2);
		c.nation.current_research[n] = i % 4 ? nth<dcon::technology_id>(0) : dcon::technology_id{};
		c.nation.research_points[n] = float(i);
		c.nation.demographics.get(n, demographics::key(demographics::total)) = float(i * 101 % 977);
		c.nation.demographics.get(n, demographics::to_key(w.s, t0)) = float(i * 7 % 61);
		c.nation.modifier_values.get(n, dcon::national_modifier_value_key(uint32_t(sys::national_mod_offsets::research_points))) =
			float(i % 7) * 0.1f;
	}
	parallel::set_worker_count(workers);
	nations::update_administrative_efficiency(w.s);
	nations::update_research_points(w.s);
	// Set back before returning, so that the count chosen here does not carry over into later
	// tests.
	parallel::set_worker_count(0);
	// Eight bytes per nation: the efficiency at i x 8 and the research points at i x 8 + 4. Raw
	// bytes also tell apart values that compare equal as floats, such as 0 and -0.
	std::vector<uint8_t> bytes(c.nation_size() * 2 * sizeof(float));
	for(uint32_t i = 0; i < c.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(int32_t(i));
		std::memcpy(bytes.data() + i * 8, &c.nation.administrative_efficiency[n], 4);
		std::memcpy(bytes.data() + i * 8 + 4, &c.nation.research_points[n], 4);
	}
	return bytes;
}

TEST(DerivedValues, ParallelPassesGiveTheSameBytesOnOneAndFourWorkers) {
	// Each call builds its own world, so the second run cannot start from results of the first.
	auto const one = parallel_outputs(1);
	auto const four = parallel_outputs(4);
	EXPECT_EQ(one, four);
	// Something was computed.
	EXPECT_NE(one, std::vector<uint8_t>(one.size(), 0));
}

} // namespace

} // namespace nations_derived_values_test
