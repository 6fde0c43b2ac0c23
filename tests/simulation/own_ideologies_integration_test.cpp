// A world with ideologies of its own, none named conservative and none that can reduce militancy (as
// a total conversion has): it builds with a warning, not a fatal error, and plays a year every nation
// by the computer, the same day by day at one worker and at eight, its pops' militancy moving.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/simulation/day_worlds.hpp"
#include "tests/support/mod_shaped_world.hpp"
#include "tests/support/state_checksum_compare.hpp"

namespace own_ideologies_integration_test {

namespace {

using namespace day_test;

constexpr int32_t year = 365;
constexpr char warning[] = "no ideology can reduce militancy (can_reduce_militancy) and none is named conservative: "
	"the rules that need one leave it out\n";

TEST(own_ideologies, a_world_without_a_conservative_ideology_plays_a_year_alike_at_one_and_eight_workers) {
	temp_home home;
	worker_count_guard restore;
	auto const world = test_support::copy_fixture_world(home.dir.path());
	test_support::rename_conservative_ideology(world);
	if(HasFailure())
		return;

	parsers::error_handler problems;
	auto one = build_fixture_world(world, &problems);
	EXPECT_FALSE(problems.fatal);
	EXPECT_NE(problems.warnings().find(warning), std::string::npos) << problems.warnings();
	EXPECT_FALSE(one->culture_definitions.conservative);
	auto eight = build_fixture_world(world);

	auto const& c = one->container;
	std::vector<float> militancy_before;
	for(auto p : c.pop_range())
		militancy_before.push_back(c.pop.militancy[p]);
	ASSERT_FALSE(militancy_before.empty());

	auto const run_one = play(*one, 1, year);
	auto const run_eight = play(*eight, 8, year);
	EXPECT_EQ(test_support::first_divergence(run_one, run_eight), "");
	EXPECT_EQ(one->current_date.value, 1 + year);

	int moved = 0;
	for(auto p : c.pop_range()) {
		float const m = c.pop.militancy[p];
		EXPECT_TRUE(std::isfinite(m)) << "pop " << p.index();
		if(size_t(p.index()) < militancy_before.size() && m != militancy_before[size_t(p.index())])
			++moved;
	}
	EXPECT_GT(moved, 0) << "no pop's militancy moved in a year";
}

} // namespace

} // namespace own_ideologies_integration_test
