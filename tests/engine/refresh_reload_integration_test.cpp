// A load over a state that was already in use: the ranks and great-power bits it held must not reach
// the modifiers the refresh rebuilds, so it derives what a load into a fresh state derives.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <cstdlib>
#include <filesystem>

#include "core/state.hpp"
#include "scenario/refresh.hpp"
#include "engine/startup.hpp"
#include "serialization/container_stream.hpp"
#include "serialization/game_files.hpp"
#include "serialization/sections.hpp"
#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"

namespace refresh_reload_integration_test {

namespace {

using test_support::temp_home;

TEST(refresh_reload, ranks_held_before_a_load_do_not_reach_the_modifiers) {
	temp_home home;
	{
		auto const cwd = std::filesystem::current_path();
		std::filesystem::current_path(test_support::data_path("mini_world"));
		auto built = sys::make_state();
		ASSERT_TRUE(built->file_roots.roots_from_text(engine::build_mod_path({})));
		parsers::error_handler err;
		engine::build_one_bookmark(*built, parsers::bookmark_definition{ { 1836, 1, 1 }, "BM_FIRST_THAW" }, err);
		std::filesystem::current_path(cwd);
		ASSERT_FALSE(err.fatal) << err.errors();
		ASSERT_TRUE(sys::write_scenario_file(*built, "fixture-0.bin", 1));
	}
	auto fresh = sys::make_state();
	ASSERT_TRUE(engine::load_scenario(*fresh, "fixture-0.bin"));

	// Every nation first-ranked and a great power, as a state in use might hold them, then the load.
	auto reused = sys::make_state();
	ASSERT_TRUE(sys::read_scenario_file(*reused, "fixture-0.bin"));
	auto& c = reused->container;
	for(auto n : c.nation_range()) {
		c.nation.rank[n] = 1;
		c.nation.is_great_power.set(n, true);
	}
	sys::fill_unsaved_data(*reused);

	dcon::property_mask unsaved;
	dcon::make_unsaved_mask(unsaved);
	EXPECT_TRUE(sys::write_record_stream(*reused, unsaved) == sys::write_record_stream(*fresh, unsaved));
}

} // namespace

} // namespace refresh_reload_integration_test
