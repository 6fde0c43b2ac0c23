// The removal of small pops on the generated world against deleting them one at a time from the
// highest id down: every saved column and link, and the order of every province's, movement's and
// rebel faction's list of pops.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gamerules/population/pop_day.hpp"
#include "platform/parallel.hpp"
#include "tests/simulation/day_worlds.hpp"

namespace population_pop_removal_integration_test {

namespace {

constexpr float limit = 1.0f;

// One line per list.
std::vector<std::string> lists(sys::state const& s) {
	auto const& c = s.container;
	std::vector<std::string> out;
	auto line = [&](std::string name, auto items) {
		for(auto x : items)
			name += " " + std::to_string(x.value);
		out.push_back(std::move(name));
	};
	for(auto p : c.province_range())
		line("province " + std::to_string(p.index()), c.pop_location_of_province(p));
	for(uint32_t m = 0; m < c.movement_size(); ++m)
		line("movement " + std::to_string(m), c.pop_movement_membership_of_movement(dcon::movement_id::from_index(m)));
	for(uint32_t f = 0; f < c.rebel_faction_size(); ++f)
		line("faction " + std::to_string(f), c.pop_rebellion_membership_of_rebel_faction(dcon::rebel_faction_id::from_index(f)));
	return out;
}

// The first list that differs, or "".
std::string first_different_list(sys::state const& a, sys::state const& b) {
	auto const x = lists(a);
	auto const y = lists(b);
	if(x.size() != y.size())
		return "the lists' counts";
	for(size_t i = 0; i < x.size(); ++i)
		if(x[i] != y[i])
			return x[i] + "\nagainst\n" + y[i];
	return {};
}

// Scattered pops, and every other pop of the last rows, so that many last rows were filled by an
// earlier deletion, and the last row itself.
void make_small(sys::state& s) {
	auto& c = s.container;
	uint32_t const n = c.pop_size();
	for(uint32_t i = 0; i < n; ++i) {
		if(i % 6 == 1 || (i + 300 >= n && i % 2 == 0) || i + 1 == n)
			c.pop.size[dcon::pop_id::from_index(i)] = 0.5f;
	}
}

TEST(pop_removal_generated_world, leaves_every_column_link_and_list_as_deleting_one_pop_after_the_other) {
	test_support::temp_home home;
	test_support::temp_dir folder;
	day_test::worker_count_guard workers;
	auto batched = day_test::build_generated_world(folder.path());
	auto reference = day_test::build_generated_world(folder.path());
	// Some days of play first, for the memberships and the moves between provinces.
	(void)day_test::play(*batched, 8, 20);
	(void)day_test::play(*reference, 1, 20);
	test_support::state_checksummer checksums;
	ASSERT_FALSE(test_support::first_difference(checksums.take(*batched), checksums.take(*reference)));
	ASSERT_EQ(first_different_list(*batched, *reference), "");
	make_small(*batched);
	make_small(*reference);
	uint32_t const before = batched->container.pop_size();

	parallel::set_worker_count(8);
	demographics::remove_pops_below(*batched, limit);
	auto& c = reference->container;
	for(uint32_t i = c.pop_size(); i-- > 0;) {
		auto const p = dcon::pop_id::from_index(i);
		if(c.pop.size[p] < limit)
			c.delete_pop(p);
	}

	EXPECT_LT(batched->container.pop_size() + before / 8, before);
	EXPECT_EQ(batched->container.pop_size(), c.pop_size());
	auto const d = test_support::first_difference(checksums.take(*batched), checksums.take(*reference));
	EXPECT_FALSE(d) << d->kind << "." << d->property;
	EXPECT_EQ(first_different_list(*batched, *reference), "");
}

} // namespace

} // namespace population_pop_removal_integration_test
