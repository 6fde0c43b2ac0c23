// The day's RGO production in parts (its start, then its tasks in any order and at once, as the day
// runs them beside the market pass) against the whole pass with its booking, bit for bit, on a
// generated world after some game days: every province's production and profit rows, stale values
// included, and the booking's provinces whose other goods were valued.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "platform/parallel.hpp"
#include "tests/simulation/day_worlds.hpp"

namespace rgo_production_integration_test {

namespace {

using economy::production_detail::rgo_booking;

// Every province's production and profit rows, as bits.
std::vector<uint32_t> rgo_rows(sys::state const& s) {
	auto const& c = s.container;
	std::vector<uint32_t> bits;
	for(auto const* rows : { &c.province.rgo_actual_production_per_good, &c.province.rgo_profit_per_good }) {
		for(uint32_t k = 1; k <= rows->key_count(); ++k) {
			float const* const row = rows->values(k) + 1;
			for(uint32_t i = 0; i < c.province_size(); ++i)
				bits.push_back(std::bit_cast<uint32_t>(row[i]));
		}
	}
	return bits;
}

// Stale values in every province's rows, different in every cell.
void make_rows_stale(sys::state& s) {
	auto& c = s.container;
	float stale = 0.5f;
	for(auto* rows : { &c.province.rgo_actual_production_per_good, &c.province.rgo_profit_per_good }) {
		for(uint32_t k = 1; k <= rows->key_count(); ++k) {
			float* const row = rows->values(k) + 1;
			for(uint32_t i = 0; i < c.province_size(); ++i)
				row[i] = stale += 0.25f;
		}
	}
}

} // namespace

// Also with the first ranked nation's output modifier of one good not finite: its provinces' goods
// are then worked out one by one, where the others' goods they do not work are made +0 row by row.
TEST(rgo_production_in_parts, equals_the_whole_pass_bit_for_bit) {
	test_support::temp_home home;
	test_support::temp_dir folder;
	day_test::worker_count_guard workers;
	auto s = day_test::build_generated_world(folder.path());
	(void)day_test::play(*s, 2, 10);
	auto& c = s->container;
	size_t const tasks = economy::production_detail::rgo_production_tasks(*s);
	ASSERT_GT(tasks, 2u);
	ASSERT_TRUE(s->nations_by_rank.size() > 1 && s->nations_by_rank[0]);
	size_t valued_plainly = 0;
	for(float const odd : { 0.0f, INFINITY }) {
		SCOPED_TRACE(testing::Message() << "one good's output modifier " << odd);
		if(odd != 0.0f)
			c.nation.rgo_goods_output.get(s->nations_by_rank[0], dcon::commodity_id::from_index(2)) = odd;
		parallel::set_worker_count(1);
		make_rows_stale(*s);
		rgo_booking whole;
		economy::production_detail::update_rgo_production(*s, whole);
		auto const expected = rgo_rows(*s);
		// The odd modifier leaves the nation's provinces to be booked good by good.
		size_t const valued = size_t(std::count(whole.others_valued.begin(), whole.others_valued.end(), uint8_t(1)));
		EXPECT_GT(valued, 0u);
		if(odd != 0.0f) {
			EXPECT_LT(valued, valued_plainly);
		}
		valued_plainly = valued;
		for(uint32_t w : { 1u, 4u }) {
			SCOPED_TRACE(testing::Message() << w << " workers");
			parallel::set_worker_count(w);
			make_rows_stale(*s);
			rgo_booking parts;
			economy::production_detail::start_rgo_production(*s, parts);
			// The last tasks first: no task may rely on another having run.
			parallel::for_each_in_order(tasks,
				[&](size_t t) { economy::production_detail::rgo_production_task(*s, parts, tasks - 1 - t); });
			EXPECT_EQ(parts.others_valued, whole.others_valued);
			EXPECT_TRUE(rgo_rows(*s) == expected);
		}
	}
}

} // namespace rgo_production_integration_test
