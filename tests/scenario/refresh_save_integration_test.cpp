// A save of the fixture world read back over a second build of it, with the refresh a load runs:
// the budget sliders a running game held come back as they were saved, and the loaded game writes
// the bytes it was read from.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/modifier_values.hpp"
#include "parsing/text/values.hpp"
#include "platform/file_system.hpp"
#include "scenario/build_scenario.hpp"
#include "scenario/refresh.hpp"
#include "script/trigger/codes.hpp"
#include "serialization/game_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace refresh_save_integration_test {

namespace {

namespace fsys = std::filesystem;
using nmod = sys::national_mod_offsets;

constexpr float widening = 0.3f;

// The fixture world built and refreshed as a game starts it, with one more triggered modifier that
// holds for every nation and widens the upper tariff bound.
std::unique_ptr<sys::state> build_world_with_wider_tariffs() {
	auto const previous = fsys::current_path();
	fsys::current_path(test_support::data_path("mini_world"));
	auto s = sys::make_state();
	EXPECT_TRUE(s->file_roots.add_root("."));
	parsers::error_handler err;
	sys::build_scenario(*s, err, sys::year_month_day{ 1836, 1, 1 });
	fsys::current_path(previous);
	EXPECT_FALSE(err.fatal) << err.errors();

	auto& c = s->container;
	auto const m = c.create_modifier();
	c.modifier.national_values[m].offsets[0] = uint8_t(nmod::max_tariff);
	c.modifier.national_values[m].values[0] = widening;
	s->trigger_data_indices.push_back(int32_t(s->trigger_data.size()));
	s->trigger_data.push_back(uint16_t(trigger::codes::always | trigger::no_payload | trigger::association_eq));
	auto const always = dcon::trigger_key(uint16_t(s->trigger_data_indices.size() - 1));
	s->national_definitions.triggered_modifiers.push_back({ m, always });

	sys::fill_unsaved_data(*s);
	s->user_settings.autosaves = 0;
	return s;
}

float upper_tariff(sys::state const& s, dcon::nation_id n) {
	return nations::national_modifier(s, n, nmod::max_tariff);
}

// The highest tariff the tables allow, in percent (an upper bound below the lower one is the lower one).
int highest_tariff(sys::state const& s, dcon::nation_id n) {
	return int(std::lround(std::max(upper_tariff(s, n), nations::national_modifier(s, n, nmod::min_tariff)) * 100.0f));
}

// A tariff that only the triggered modifier allows is set as the monthly rebuild allows it; a save
// read back keeps it (the triggered modifiers are missing from the tables until the next monthly
// rebuild, but the saved slider is the running game's, not a derived value), and writes the same bytes.
TEST(refresh_save, a_tariff_inside_the_triggered_bound_survives_a_load) {
	auto running = build_world_with_wider_tariffs();
	auto& c = running->container;
	dcon::nation_id n;
	for(auto candidate : c.nation_range())
		if(c.nation_is_valid(candidate) && !c.province_ownership_of_nation(candidate).empty()) {
			n = candidate;
			break;
		}
	ASSERT_TRUE(n);

	float const untriggered = upper_tariff(*running, n);
	int const untriggered_highest = highest_tariff(*running, n);
	sys::recompute_all_national_modifiers(*running, true);
	ASSERT_FLOAT_EQ(upper_tariff(*running, n), untriggered + widening);
	int const tariff = highest_tariff(*running, n) - 10;
	ASSERT_GT(tariff, untriggered_highest); // above the bound without the triggered modifier
	c.nation.tariffs[n] = int8_t(tariff);
	economy::bound_budget_settings(*running, n);
	ASSERT_EQ(int(c.nation.tariffs[n]), tariff); // inside the live bounds

	std::vector<uint8_t> save;
	ASSERT_TRUE(sys::make_save_file(*running, "tariffs", 1, save));

	auto loaded = build_world_with_wider_tariffs();
	auto scratch = sys::make_state();
	sys::reset_state(*loaded);
	ASSERT_TRUE(sys::read_save_file(*loaded, save.data(), save.size(), "tariffs.bin", *scratch));
	sys::fill_unsaved_data(*loaded);
	// The loaded tables lack the triggered modifier until the next monthly rebuild, which adds it.
	EXPECT_FLOAT_EQ(upper_tariff(*loaded, n), untriggered);
	EXPECT_EQ(int(loaded->container.nation.tariffs[n]), tariff);

	std::vector<uint8_t> again;
	ASSERT_TRUE(sys::make_save_file(*loaded, "tariffs", 1, again));
	EXPECT_TRUE(again == save) << "the loaded game writes other save bytes";
}

} // namespace

namespace {
// A build's starting sliders lie inside the bounds of its modifier tables: bounding them again
// changes nothing.
TEST(refresh_save, a_builds_starting_sliders_are_inside_its_bounds) {
	auto s = build_world_with_wider_tariffs();
	auto& c = s->container;
	for(auto n : c.nation_range()) {
		if(!c.nation_is_valid(n))
			continue;
		int const before[] = { c.nation.tariffs[n], c.nation.poor_tax[n], c.nation.middle_tax[n], c.nation.rich_tax[n],
			c.nation.military_spending[n], c.nation.social_spending[n], c.nation.domestic_investment_spending[n] };
		economy::bound_budget_settings(*s, n);
		int const after[] = { c.nation.tariffs[n], c.nation.poor_tax[n], c.nation.middle_tax[n], c.nation.rich_tax[n],
			c.nation.military_spending[n], c.nation.social_spending[n], c.nation.domestic_investment_spending[n] };
		for(size_t i = 0; i < std::size(before); ++i)
			EXPECT_EQ(before[i], after[i]) << "nation " << n.index() << " slider " << i;
	}
}
} // namespace

} // namespace refresh_save_integration_test
