// The whole game day is deterministic: on the fixture world the same seed gives the same state every
// day at one worker and at eight; a save made on day 45 reads back and writes again to the same
// bytes; two games loaded from it at one and at eight workers agree every day after. A difference is
// named by its first day, kind and column.
#include <gtest/gtest.h>

#include <vector>

#include "platform/parallel.hpp"
#include "tests/simulation/day_worlds.hpp"
#include "tests/support/state_checksum_compare.hpp"
#include "simulation/game_day.hpp"

namespace day_determinism_integration_test {

namespace {

using namespace day_test;

constexpr int32_t days = 90;
constexpr int32_t save_day = 45;

TEST(game_day, fixture_world_plays_the_same_at_one_and_eight_workers_and_after_a_save) {
	temp_home home;
	worker_count_guard restore;
	native_string const scenario = "day-0.bin";

	auto one = build_fixture_world();
	ASSERT_TRUE(sys::write_scenario_file(*one, scenario, 1));
	auto eight = build_fixture_world();
	ASSERT_EQ(one->start_date, eight->start_date);

	std::vector<uint8_t> saved;
	auto const run_one = play(*one, 1, days, &saved, save_day);
	auto const run_eight = play(*eight, 8, days);
	EXPECT_EQ(test_support::first_divergence(run_one, run_eight), "");
	// The days moved: the run is not a run of one unchanged state.
	EXPECT_EQ(one->current_date.value, 1 + days);
	EXPECT_TRUE(test_support::first_difference(run_one.prints.front(), run_one.prints.back()).has_value());

	// The save of day 45 reads back and writes again to the same bytes.
	ASSERT_FALSE(saved.empty());
	auto loaded_one = load_game(scenario, saved);
	EXPECT_EQ(loaded_one->current_date.value, 1 + save_day);
	EXPECT_TRUE(save_file(*loaded_one) == saved);

	// Two games loaded from it agree every day for 45 more days at one and at eight workers.
	auto loaded_eight = load_game(scenario, saved);
	auto const after_one = play(*loaded_one, 1, days - save_day);
	auto const after_eight = play(*loaded_eight, 8, days - save_day);
	EXPECT_EQ(test_support::first_divergence(after_one, after_eight), "");
}

// The same on a small generated world: every nation run by the computer, more pops, provinces and
// markets than the fixture world has.
TEST(game_day, generated_world_plays_the_same_at_one_and_eight_workers_and_after_a_save) {
	temp_home home;
	worker_count_guard restore;
	native_string const scenario = "day-gen.bin";
	auto const folder = home.dir.path() / "generated";

	auto one = build_generated_world(folder);
	ASSERT_TRUE(sys::write_scenario_file(*one, scenario, 1));
	auto eight = build_generated_world(folder);

	std::vector<uint8_t> saved;
	auto const run_one = play(*one, 1, days, &saved, save_day);
	auto const run_eight = play(*eight, 8, days);
	EXPECT_EQ(test_support::first_divergence(run_one, run_eight), "");
	EXPECT_TRUE(test_support::first_difference(run_one.prints.front(), run_one.prints.back()).has_value());

	ASSERT_FALSE(saved.empty());
	auto loaded_one = load_game(scenario, saved);
	EXPECT_TRUE(save_file(*loaded_one) == saved);
	auto loaded_eight = load_game(scenario, saved);
	auto const after_one = play(*loaded_one, 1, days - save_day);
	auto const after_eight = play(*loaded_eight, 8, days - save_day);
	EXPECT_EQ(test_support::first_divergence(after_one, after_eight), "");
}

TEST(game_day, the_checksum_tool_names_the_first_day_kind_and_column_that_differ) {
	temp_home home;
	worker_count_guard restore;
	auto a = build_fixture_world();
	auto b = build_fixture_world();
	auto const first = play(*a, 1, 3);
	// The same three days, with one province's nationalism changed after the second.
	parallel::set_worker_count(1);
	test_support::state_checksummer checksums;
	test_support::run_record second;
	for(int32_t i = 0; i < 3; ++i) {
		sys::single_game_tick(*b);
		if(i == 1)
			b->container.province.nationalism[dcon::province_id::from_index(0)] += 1.0f;
		second.add(*b, checksums);
	}
	EXPECT_EQ(test_support::first_divergence(first, second), "day 3: province.nationalism");

	// A change outside the container is named too.
	b->container.province.nationalism[dcon::province_id::from_index(0)] =
		a->container.province.nationalism[dcon::province_id::from_index(0)];
	auto const pa = checksums.take(*a);
	EXPECT_FALSE(test_support::first_difference(pa, checksums.take(*b)).has_value());
	b->economy_factor += 1.0f;
	auto const diff = test_support::first_difference(pa, checksums.take(*b));
	ASSERT_TRUE(diff.has_value());
	EXPECT_EQ(diff->kind, "state");
}

} // namespace

} // namespace day_determinism_integration_test
