// A game built in memory keeps its global flags as the game read back from its scenario file does: a
// decision that one nation only may take (it sets a global flag that its potential refuses) is taken
// once in both, and the two play the same days.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "serialization/game_files.hpp"
#include "tests/simulation/day_worlds.hpp"
#include "tests/support/state_checksum_compare.hpp"

namespace built_game_flags_integration_test {

namespace {

using namespace day_test;

// Every computer nation that owns land takes it on its first decision day, unless another took it
// before: the flag says so.
constexpr std::string_view charter_decision = R"(political_decisions = {
	grant_first_charter = {
		potential = { NOT = { has_global_flag = first_charter_granted } }
		effect = {
			set_global_flag = first_charter_granted
			set_country_flag = granted_first_charter
		}
		ai_will_do = { factor = 1 }
	}
}
)";

// The national flag's key of that name; 0 when no script names it.
uint32_t national_flag(sys::state const& s, std::string_view name) {
	auto const& names = s.national_definitions.flag_variable_names;
	for(size_t i = 0; i < names.size(); ++i)
		if(s.to_string_view(names[i]) == name)
			return uint32_t(i + 1);
	return 0;
}
size_t global_flag(sys::state const& s, std::string_view name) {
	auto const& names = s.national_definitions.global_flag_variable_names;
	for(size_t i = 0; i < names.size(); ++i)
		if(s.to_string_view(names[i]) == name)
			return i + 1;
	return 0;
}

int32_t takers(sys::state const& s) {
	auto const flag = national_flag(s, "granted_first_charter");
	EXPECT_NE(flag, 0u);
	int32_t count = 0;
	for(auto n : s.container.nation_range())
		if(s.container.nation.flag_variables.get(n, dcon::national_flag_key(flag)))
			++count;
	return count;
}

TEST(built_game_flags, a_built_game_sets_and_reads_a_global_flag_as_the_loaded_game_does) {
	temp_home home;
	worker_count_guard restore;
	auto const folder = home.dir.path() / "world";
	std::filesystem::copy(test_support::data_path("mini_world"), folder, std::filesystem::copy_options::recursive);
	std::ofstream(folder / "decisions" / "Charter.txt") << charter_decision;

	native_string const scenario = "flags.bin";
	auto built = build_fixture_world(folder);
	auto const flag = global_flag(*built, "first_charter_granted");
	ASSERT_NE(flag, 0u);
	ASSERT_TRUE(sys::write_scenario_file(*built, scenario, 1));
	auto loaded = sys::make_state();
	ASSERT_TRUE(engine::load_scenario(*loaded, scenario));
	loaded->game_seed = seed;
	loaded->user_settings.autosaves = 0;

	constexpr int32_t days = 40;
	auto const built_run = play(*built, 1, days);
	auto const loaded_run = play(*loaded, 1, days);
	auto const& flags = built->national_definitions.global_flag_variables;
	EXPECT_TRUE(flags.size() >= flag && flags[flag - 1]);
	EXPECT_EQ(takers(*built), 1);
	EXPECT_EQ(takers(*loaded), 1);
	EXPECT_EQ(test_support::first_divergence(built_run, loaded_run), "");
}

} // namespace

} // namespace built_game_flags_integration_test
