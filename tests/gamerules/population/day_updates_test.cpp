// The pops' monthly rotation: which rows a kind of work visits on a day, and the militancy,
// consciousness, literacy and growth updates against values worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "core/dates.hpp"
#include "gamerules/population/pop_day.hpp"
#include "platform/parallel.hpp"
#include "tests/gamerules/population/day_world.hpp"

namespace population_day_updates_test {

namespace {

using namespace day_test;
using nm = sys::national_mod_offsets;
using pm = sys::provincial_mod_offsets;
using demographics::pop_work;

// The expected slices follow (day + offset of the work) % days in the month. Conversion has offset
// 11, so day 20 of a 28-day month gives 31 % 28 = 3; promotion has offset 6, so day 25 of 30 gives
// 31 % 30 = 1.
TEST(day_rotation, slices_of_a_day) {
	struct slice_case {
		uint32_t day, length;
		pop_work work;
		uint32_t slice;
	};
	slice_case const cases[] = {
		{ 1, 28, pop_work::ideology_support, 1 },
		{ 28, 28, pop_work::ideology_support, 0 }, // the last day of the month takes slice 0
		{ 31, 31, pop_work::ideology_support, 0 },
		{ 28, 28, pop_work::conversion, 11 },
		{ 20, 28, pop_work::conversion, 3 },
		{ 25, 30, pop_work::promotion, 1 },
	};
	for(auto const& k : cases)
		EXPECT_EQ(demographics::rotation_slice({ k.day, k.length }, k.work), k.slice) << k.day << "/" << k.length;

	// Even in a 28-day month the twelve kinds of work take twelve different slices every day.
	for(uint32_t day = 1; day <= 28; ++day) {
		// Rebuilt for each day, because slices must differ between kinds of work on the same day
		// but do repeat from one day to the next. The index below relies on rotation_slice staying
		// under the month length of 28.
		std::vector<bool> taken(28, false);
		for(uint32_t w = 0; w < 12; ++w) {
			uint32_t const s = demographics::rotation_slice({ day, 28 }, pop_work(w));
			EXPECT_FALSE(taken[s]) << "day " << day << " offset " << w;
			taken[s] = true;
		}
	}
}

// Pops are grouped in blocks of 16 rows, the last one possibly partial, and block b belongs to
// slice b % length. With 960 pops and 30 days there are 60 blocks, so slice 29 holds blocks 29 and
// 59.
TEST(day_rotation, blocks_of_a_slice) {
	struct block_case {
		uint32_t pops, slice, length, blocks;
	};
	block_case const cases[] = {
		{ 0, 0, 28, 0 },
		{ 100, 2, 30, 1 },       // blocks 0-6: slice 2 holds block 2
		{ 100, 7, 30, 0 },       // fewer pops than 16 x D leave slices empty
		{ 16 * 30 + 1, 0, 30, 2 }, // block 30 holds the last pop
		{ 16 * 30 + 1, 1, 30, 1 },
		{ 16 * 60, 29, 30, 2 },
	};
	for(auto const& k : cases)
		EXPECT_EQ(demographics::slice_block_count(k.pops, k.slice, k.length), k.blocks) << k.pops << " " << k.slice;
}

TEST(day_rotation, month_position) {
	struct date_case {
		int32_t year;
		uint16_t month, day;
		uint32_t length;
	};
	// February is checked in a leap year and in a common year, next to a 30-day and a 31-day
	// month.
	date_case const cases[] = { { 1836, 2, 10, 29 }, { 1837, 2, 28, 28 }, { 1837, 12, 31, 31 }, { 1837, 4, 1, 30 } };
	for(auto const& k : cases) {
		day_world w;
		// The start date has to be set first: the next line passes it to the conversion of the
		// calendar date.
		w.state().start_date = sys::days_from_civil(1836, 1, 1);
		w.state().current_date = sys::date(sys::year_month_day{ k.year, k.month, k.day }, w.state().start_date);
		auto const m = demographics::month_position_of(w.state());
		EXPECT_EQ(m.day, k.day);
		EXPECT_EQ(m.days_in_month, k.length) << k.year << "-" << k.month;
	}
}

// One militancy case: the world is set up by `setup` for the pop it is given.
struct militancy_case {
	char const* name;
	int32_t province;
	// Militancy before the update. A case's expected value is 0.99 times this plus the sum of the
	// terms, held between 0 and 10.
	float before;
	std::function<void(day_world&, dcon::pop_id)> setup;
	float expected;
};

TEST(day_updates, militancy) {
	// The clamp cases overshoot clearly: 9.9 + 100 x 0.05 = 14.9 is cut to 10, and 0.099 - 1 is
	// raised to 0. The unowned pop is reset to 0 instead of keeping its 7.
	militancy_case const cases[] = {
		{ "every term at home", 1, 5.0f,
			[](day_world& w, dcon::pop_id p) {
				auto& c = w.con();
				// Needs count by their distance from one half: luxury needs give (1 - 0.5) x -0.2
				// = -0.1, everyday needs (0.5 - 0.2) x 0.1 = 0.03 and life needs (0.5 - 0) x 0.2 =
				// 0.1.
				c.pop.luxury_needs_satisfaction[p] = 1.0f;
				c.pop.everyday_needs_satisfaction[p] = 0.2f;
				c.pop.life_needs_satisfaction[p] = 0.0f;
				// Conservative support adds 0.4 x 0.05 = 0.02, while support for the ruling
				// party's ideology below takes off 0.6 x 0.05 = 0.03.
				w.set_support(p, w.conservative, 0.4f);
				w.set_support(p, w.liberal, 0.6f); // the ruling party's ideology
				c.pop.political_reform_desire[p] = 0.2f;
				c.pop.social_reform_desire[p] = 0.2f;
				// The pop already exists when the setup runs, so its culture and its acceptance
				// flag are changed together to keep them in agreement.
				c.pop.culture[p] = w.overseas;
				c.pop.is_primary_or_accepted_culture.set(p, false);
				w.set_national(0, nm::core_pop_militancy_modifier, 0.01f);
				w.set_national(0, nm::global_pop_militancy_modifier, 0.02f);
				// Unlike the core, global and provincial modifiers, which are added as they are,
				// this one scales the define: 0.1 x (1 + 0.5) = 0.15.
				w.set_national(0, nm::non_accepted_pop_militancy_modifier, 0.5f);
				w.set_provincial(1, pm::pop_militancy_modifier, 0.03f);
				// Adds 10 x 0.05 = 0.5, the largest term of this case.
				c.nation.war_exhaustion[nation(0)] = 10.0f;
			},
			// -0.1 + 0.02 - 0.03 + 0.02 + 0.01 + 0.03 + 0.02 + 0.15 + 0.1 + 0.03 + 0.5 = 0.74
			0.99f * 5.0f + 0.74f },
		{ "overseas colony: penalty, no reform or core terms", 3, 1.0f,
			[](day_world& w, dcon::pop_id p) {
				auto& c = w.con();
				// The reform desire and the core modifier are set high although neither may count
				// in an overseas colony; if either leaked in, the result would miss the expected
				// value by far more than the tolerance.
				c.pop.political_reform_desire[p] = 1.0f;
				w.set_national(0, nm::core_pop_militancy_modifier, 1.0f);
				// The penalty is multiplied by the spending level, 0.5 x 0.6 = 0.3, and what it
				// falls short of 0.5 raises militancy: 2 x 0.1 x 0.2 = 0.04.
				c.nation.overseas_penalty[nation(0)] = 0.5f;
				c.nation.spending_level[nation(0)] = 0.6f;
			},
			0.99f + 2.0f * 0.1f * (0.5f - 0.3f) },
		{ "held at 10", 1, 10.0f,
			[](day_world& w, dcon::pop_id) { w.con().nation.war_exhaustion[nation(0)] = 100.0f; }, 10.0f },
		{ "held at 0", 1, 0.1f,
			[](day_world& w, dcon::pop_id) { w.set_national(0, nm::global_pop_militancy_modifier, -1.0f); }, 0.0f },
		{ "unowned pop", 8, 7.0f,
			[](day_world& w, dcon::pop_id) { w.set_national(0, nm::global_pop_militancy_modifier, 1.0f); }, 0.0f },
	};
	for(auto const& k : cases) {
		// Each case needs a fresh world, since the setups change national values that would carry
		// over into the next case.
		day_world w;
		auto const p = w.add_pop(k.province, w.farmers, 1000.0f);
		w.con().pop.militancy[p] = k.before;
		k.setup(w, p);
		demographics::update_militancy(w.state(), 0, day_world::all);
		EXPECT_NEAR(w.con().pop.militancy[p], k.expected, 1e-5f) << k.name;
	}
}

TEST(day_updates, consciousness) {
	struct consciousness_case {
		char const* name;
		int32_t province;
		// Picks the pop's type and with it the clergy factor: 0.05 for the poor farmers, 0.1 for
		// the middle-strata clergy.
		bool clergy_type;
		float expected;
	};
	// lux 1, clergy 20 of 1000 people, plurality 50, literacy impact +1, literacy 0.5, consciousness 2,
	// core 0.01, global 0.02, provincial 0.03, a non-accepted culture 0.04.
	consciousness_case const cases[] = {
		{ "poor pop at home", 1, false,
			1.98f + (0.1f + 0.05f * 0.02f + 5.0f * 2.0f * 0.05f * 0.5f / 10.0f + 0.01f + 0.02f + 0.03f + 0.04f) },
		{ "middle-strata pop in a colony", 3, true,
			1.98f + (0.1f + 0.1f * 0.02f + 5.0f * 2.0f * 0.05f * 0.5f * 0.5f / 10.0f + 0.02f + 0.03f + 0.04f) },
		{ "unowned pop", 8, false, 0.0f },
	};
	for(auto const& k : cases) {
		day_world w;
		auto& c = w.con();
		// The overseas culture is given at creation, so the non-accepted modifier applies in both
		// owned cases.
		auto const p = w.add_pop(k.province, k.clergy_type ? w.clergy : w.farmers, 1000.0f, w.overseas);
		c.pop.luxury_needs_satisfaction[p] = 1.0f;
		c.pop.literacy[p] = 0.5f;
		c.pop.consciousness[p] = 2.0f;
		w.set_province_people(k.province, 1000.0f, 20.0f);
		c.nation.plurality[nation(0)] = 50.0f;
		w.set_national(0, nm::literacy_con_impact, 1.0f);
		w.set_national(0, nm::core_pop_consciousness_modifier, 0.01f);
		w.set_national(0, nm::global_pop_consciousness_modifier, 0.02f);
		w.set_national(0, nm::non_accepted_pop_consciousness_modifier, 0.04f);
		w.set_provincial(k.province, pm::pop_consciousness_modifier, 0.03f);
		demographics::update_consciousness(w.state(), 0, day_world::all);
		EXPECT_NEAR(c.pop.consciousness[p], k.expected, 1e-5f) << k.name;
	}
}

TEST(day_updates, literacy) {
	struct literacy_case {
		char const* name;
		int32_t province;
		// Limits are shares of the province's people, so 15 clergy of 1000 are 0.015, half way up
		// a ramp from 0.01 to 0.02.
		float base, max;    // the clergy limits
		float clergy;       // clergy of 1000 people
		float before, expected;
	};
	// Education spending 80 at level 0.5: 0.5 + 0.8 x 0.5 x 0.5 = 0.7; efficiencies 1.5 and 2.
	float const national = 0.7f * 1.5f * 2.0f;
	// The gain shrinks as literacy rises, through the factor 1 - literacy: 0.8 for a pop at 0.2
	// and 0.5 for one at 0.5.
	literacy_case const cases[] = {
		{ "half way between the clergy limits", 1, 0.01f, 0.02f, 15.0f, 0.2f, 0.2f + 0.1f * 0.01f * 0.5f * national * 0.8f },
		{ "clergy above the upper limit", 1, 0.01f, 0.02f, 50.0f, 0.5f, 0.5f + 0.1f * 0.01f * national * 0.5f },
		{ "never below 0.01", 1, 0.01f, 0.02f, 0.0f, 0.0f, 0.01f },
		{ "equal limits, clergy above them", 1, 0.02f, 0.02f, 30.0f, 0.2f, 0.2f + 0.1f * 0.01f * national * 0.8f },
		{ "equal limits, clergy at them", 1, 0.02f, 0.02f, 20.0f, 0.2f, 0.2f },
		{ "unowned pop keeps its literacy", 8, 0.01f, 0.02f, 50.0f, 0.3f, 0.3f },
	};
	for(auto const& k : cases) {
		day_world w;
		auto& c = w.con();
		// Replaces the limits pinned by day_world, so this must come after the world is built and
		// before the update.
		w.state().defines.base_clergy_for_literacy = k.base;
		w.state().defines.max_clergy_for_literacy = k.max;
		auto const p = w.add_pop(k.province, w.farmers, 1000.0f);
		c.pop.literacy[p] = k.before;
		w.set_province_people(k.province, 1000.0f, k.clergy);
		c.nation.education_spending[nation(0)] = 80;
		c.nation.spending_level[nation(0)] = 0.5f;
		// Both modifiers count on top of 1, which gives the 1.5 and 2 in the national factor.
		w.set_national(0, nm::education_efficiency_modifier, 0.5f);
		w.set_national(0, nm::education_efficiency, 1.0f);
		demographics::update_literacy(w.state(), 0, day_world::all);
		// With equal limits the ramp has no width, and clergy exactly at them would make its
		// division 0 / 0. This check names that failure plainly.
		EXPECT_FALSE(std::isnan(c.pop.literacy[p])) << k.name;
		EXPECT_NEAR(c.pop.literacy[p], k.expected, 1e-6f) << k.name;
	}
}

TEST(day_updates, growth) {
	struct growth_case {
		char const* name;
		int32_t province;
		bool slave;
		float life, rating_modifier, province_growth, size, expected;
	};
	// Life rating 35; tech growth 0.02 for nation 0.
	growth_case const cases[] = {
		// min(35 x 1.2, 40) = 40: (0.0001 x 10 + 0.0001) x 0.5 x 4 + 0.03 x 0.1 = 0.0052
		{ "capped life rating", 1, false, 0.7f, 0.2f, 0.01f, 1000.0f, 1005.2f },
		// (0.0001 x 5 + 0.0001) x -0.2 x 4 + 0.02 x 0.1 = 0.00152
		{ "starving", 1, false, 0.0f, 0.0f, 0.0f, 1000.0f, 1001.52f },
		{ "never above 4,000,000", 1, false, 0.7f, 0.2f, 0.01f, 3'999'000.0f, 4'000'000.0f },
		{ "never below 0", 1, false, 0.5f, 0.0f, -100.0f, 1000.0f, 0.0f },
		{ "slaves keep their size", 1, true, 0.7f, 0.2f, 0.01f, 1000.0f, 1000.0f },
		{ "unowned pops keep their size", 8, false, 0.7f, 0.2f, 0.01f, 1000.0f, 1000.0f },
	};
	for(auto const& k : cases) {
		day_world w;
		auto const p = w.add_pop(k.province, k.slave ? w.slaves : w.farmers, k.size);
		w.con().pop.life_needs_satisfaction[p] = k.life;
		w.set_provincial(k.province, pm::life_rating, k.rating_modifier);
		w.set_provincial(k.province, pm::population_growth, k.province_growth);
		w.set_national(0, nm::pop_growth, 0.02f);
		demographics::grow_pops(w.state(), 0, day_world::all);
		// The tolerance is relative because sizes run from 0 to 4,000,000, where float steps are
		// coarser. An expected size of 0 leaves no tolerance and must be met exactly.
		EXPECT_NEAR(w.con().pop.size[p], k.expected, k.expected * 1e-6f) << k.name;
	}
}

// A day's update touches the rows of its slice only, and gives the same bytes on 1 and 4 workers.
struct busy_world : day_world {
	explicit busy_world(uint32_t pops) {
		auto& c = con();
		for(uint32_t i = 0; i < pops; ++i) {
			// Provinces 0 to 8 take turns, so every ninth pop lies in unowned province 8 and goes
			// through the unowned paths too. The differing cycle lengths here and below mix types,
			// cultures and starting values.
			auto const p = add_pop(int32_t(i % 9), i % 5 == 0 ? clergy : farmers, 500.0f + float(i), i % 3 ? home : overseas);
			c.pop.militancy[p] = float(i % 10);
			c.pop.consciousness[p] = float(i % 7);
			c.pop.literacy[p] = float(i % 11) / 11.0f;
			c.pop.life_needs_satisfaction[p] = float(i % 4) / 4.0f;
			c.pop.luxury_needs_satisfaction[p] = float(i % 6) / 6.0f;
		}
		for(int32_t prov_index = 0; prov_index < province_count; ++prov_index)
			set_province_people(prov_index, 10000.0f, float(100 + 20 * prov_index));
		c.nation.war_exhaustion[nation(0)] = 4.0f;
		c.nation.plurality[nation(0)] = 30.0f;
		c.nation.education_spending[nation(0)] = 50;
		c.nation.spending_level[nation(0)] = 1.0f;
	}
	// The order matters for the values: consciousness reads literacy, so it uses the literacy from
	// before this run's literacy update.
	void run(uint32_t slice, uint32_t length) {
		demographics::update_militancy(state(), slice, length);
		demographics::update_consciousness(state(), slice, length);
		demographics::update_literacy(state(), slice, length);
		demographics::grow_pops(state(), slice, length);
	}
	// Four floats for each pop in row order; only_the_slice_changes finds a row's values at row *
	// 4 and depends on this layout.
	std::vector<float> values() {
		auto& c = con();
		std::vector<float> out;
		for(auto p : c.pop_range()) {
			out.push_back(c.pop.militancy[p]);
			out.push_back(c.pop.consciousness[p]);
			out.push_back(c.pop.literacy[p]);
			out.push_back(c.pop.size[p]);
		}
		return out;
	}
};

TEST(day_updates, only_the_slice_changes) {
	busy_world w(100); // blocks 0-6
	auto const before = w.values();
	w.run(2, 30);
	auto const after = w.values();
	for(uint32_t row = 0; row < 100; ++row) {
		// Slice 2 of 30 holds only block 2, which is rows 32 to 47. Row 35 is in unowned province
		// 8 and keeps its size and literacy, but still counts as changed because its militancy of
		// 5 drops to 0.
		bool const in_slice = row >= 32 && row < 48;
		bool const changed = std::memcmp(&before[row * 4], &after[row * 4], 4 * sizeof(float)) != 0;
		EXPECT_EQ(changed, in_slice) << "row " << row;
	}
}

// The month's slices, walked on the calling thread, and one slice of all the pops, whose 263 blocks
// go to parallel tasks.
TEST(day_updates, same_bytes_on_one_and_four_workers) {
	std::vector<float> results[2];
	uint32_t const workers[2] = { 1, 4 };
	for(int32_t i = 0; i < 2; ++i) {
		// Built anew for each worker count, so both runs start from identical rows.
		busy_world w(4200);
		parallel::set_worker_count(workers[i]);
		// A one-slice month puts all 4200 rows in one call; the loop after it then visits every
		// row once more, with 8 or 9 blocks in each of the 30 slices.
		w.run(0, 1);
		for(uint32_t s = 0; s < 30; ++s)
			w.run(s, 30);
		parallel::set_worker_count(0);
		results[i] = w.values();
	}
	// Must stop the test on a mismatch, since the memcmp reads the first result's length from both
	// vectors.
	ASSERT_EQ(results[0].size(), results[1].size());
	// Bytes are compared without a tolerance, so even a last-bit rounding difference between the
	// worker counts fails.
	EXPECT_EQ(std::memcmp(results[0].data(), results[1].data(), results[0].size() * sizeof(float)), 0);
}

} // namespace

} // namespace population_day_updates_test
