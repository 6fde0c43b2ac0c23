// Steps of the day that run one parallel loop over all nations or provinces give the same results as
// their per-nation services called for one nation after another, on a generated world that has played
// a month, at one and at four workers.
#include <gtest/gtest.h>

#include <vector>

#include "gamerules/ai/armies.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/parallel.hpp"
#include "tests/engine/day_worlds.hpp"

namespace {

using namespace day_test;

std::vector<dcon::province_id> army_posts(sys::state const& s) {
	std::vector<dcon::province_id> out;
	for(uint32_t i = 0; i < s.container.army_size(); ++i)
		out.push_back(s.container.army.ai_province[dcon::army_id::from_index(int32_t(i))]);
	return out;
}

void clear_army_posts(sys::state& s) {
	for(uint32_t i = 0; i < s.container.army_size(); ++i)
		s.container.army.ai_province[dcon::army_id::from_index(int32_t(i))] = dcon::province_id{};
}

TEST(game_day_parallel, posts_of_all_nations_at_once_equal_one_nation_after_another) {
	temp_home home;
	worker_count_guard restore;
	auto s = build_generated_world(home.dir.path() / "generated");
	(void)play(*s, 4, 31);
	auto& c = s->container;
	// Provinces feed ten regiments (a post's least need) only with supply far above the world's own:
	// raise it, by a different amount per nation.
	for(uint32_t i = 0; i < c.nation_size(); ++i)
		c.nation.modifier_values.get(dcon::nation_id::from_index(int32_t(i)),
			dcon::national_modifier_value_key(uint32_t(sys::national_mod_offsets::supply_limit))) += float(10 + 4 * (i % 5));
	for(uint32_t workers : {1u, 4u}) {
		parallel::set_worker_count(workers);
		clear_army_posts(*s);
		for(uint32_t i = 0; i < c.nation_size(); ++i)
			ai::evaluate_province_threats(*s, dcon::nation_id::from_index(int32_t(i)));
		auto const reference = army_posts(*s);
		clear_army_posts(*s);
		ai::evaluate_all_province_threats(*s);
		EXPECT_EQ(army_posts(*s), reference) << workers << " workers";
		size_t posted = 0;
		for(auto p : reference)
			posted += bool(p);
		EXPECT_GT(posted, 0u) << "the world has armies to post";
	}
}

} // namespace
