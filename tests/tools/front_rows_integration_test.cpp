// The generated full-size worlds a newcomer meets first: on the start date the first rows of the front
// end's nation list and every great power are civilised and no one's subject.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "engine/startup.hpp"
#include "gui/windows/frontend/frontend_window.hpp"
#include "tests/support/loaded_world.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/names.hpp"
#include "worldgen/worldgen.hpp"

namespace front_rows_integration_test {

namespace {

// The tag and what keeps the nation from every button: uncivilised, or another's subject.
std::string fault_of(sys::state& s, dcon::nation_id n) {
	auto const& c = s.container;
	std::string fault;
	if(!c.nation.is_civilized.get(n))
		fault += " uncivilised";
	if(c.nation_get_ruler(n))
		fault += " a subject";
	return fault;
}

TEST(front_rows, the_first_five_rows_and_the_great_powers_are_civilised_and_free_on_seeds_7_and_11) {
	for(uint64_t seed : { 7u, 11u }) {
		SCOPED_TRACE(seed);
		test_support::temp_home home;
		test_support::temp_dir world;
		std::string error;
		ASSERT_TRUE(worldgen::generate(worldgen::options{ seed, 1.0 }, world.path(), error)) << error;
		// Built and loaded as the program does, with its texts for the names the list sorts by.
		auto const loaded = test_support::load_world(world.path());
		ASSERT_FALSE(loaded.built.fatal);
		ASSERT_TRUE(loaded.state);
		auto& s = *loaded.state;

		auto const rows = ui::playable_nations(s, ui::playable_countries_sort{}.value);
		ASSERT_GE(rows.size(), 5u);
		// Sorted by the names the world's texts give, not by tags.
		auto const first = text::key_to_plain_string(s, text::get_name(s, rows[0]));
		ASSERT_GT(first.size(), 3u);
		ASSERT_NE(first.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << first;
		for(size_t i = 0; i < 5; ++i)
			EXPECT_EQ(fault_of(s, rows[i]), "") << "row " << i + 1 << ": "
												<< text::key_to_plain_string(s, text::get_name(s, rows[i]));
		ASSERT_GE(s.great_powers.size(), 8u);
		for(auto const& g : s.great_powers)
			EXPECT_EQ(fault_of(s, g.nation), "") << "great power of rank " << s.container.nation.rank[g.nation];
	}
}

} // namespace

} // namespace front_rows_integration_test
