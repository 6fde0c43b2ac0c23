// Worlds and runs for the game day's tests: the fixture world and a small generated world built
// with a fixed seed, a save file of a game and a game loaded from one, and a run of days that
// fingerprints the state after each.
#pragma once
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.hpp"
#include "simulation/game_day.hpp"
#include "scenario/refresh.hpp"
#include "engine/startup.hpp"
#include "parsing/text/values.hpp"
#include "platform/parallel.hpp"
#include "scenario/build_scenario.hpp"
#include "serialization/game_files.hpp"
#include "tests/support/state_checksum_compare.hpp"
#include "tests/support/temp_dir.hpp"
#include "worldgen/worldgen.hpp"
#include "core/settings/user_settings.hpp"
#include "platform/file_system.hpp"

namespace day_test {

inline constexpr uint32_t seed = 0x5EED0DA1u;

using test_support::temp_home;

struct worker_count_guard {
	~worker_count_guard() { parallel::set_worker_count(0); }
};

// The first bookmark of the fixture world (or of a copy of it in `folder`), built as a run builds
// it, with a fixed seed; its problems go to `problems` when given.
inline std::unique_ptr<sys::state> build_fixture_world(std::filesystem::path const& folder = test_support::data_path("mini_world"),
	parsers::error_handler* problems = nullptr) {
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(folder);
	auto s = sys::make_state();
	EXPECT_TRUE(s->file_roots.roots_from_text(engine::build_mod_path({})));
	parsers::error_handler own;
	auto& err = problems ? *problems : own;
	engine::build_one_bookmark(*s, parsers::bookmark_definition{ { 1836, 1, 1 }, "BM_FIRST_THAW" }, err);
	std::filesystem::current_path(cwd);
	EXPECT_FALSE(err.fatal) << err.errors();
	s->game_seed = seed;
	s->user_settings.autosaves = 0;
	return s;
}

// The nation that holds the identity of `tag`; none when no nation does.
inline dcon::nation_id nation_of(sys::state const& s, std::string_view tag) {
	auto const& c = s.container;
	for(auto n : c.nation_range())
		if(auto const id = c.identity_holder_of_nation(n);
			id && nations::identifying_int_to_tag(c.national_identity.identifying_int[dcon::national_identity_id(id.value)]) == tag)
			return n;
	return {};
}

inline std::vector<uint8_t> save_file(sys::state& s) {
	std::vector<uint8_t> out;
	EXPECT_TRUE(sys::make_save_file(s, "day", 1, out));
	return out;
}

// A fresh game of the scenario file with the save read over it and the refresh a load runs.
inline std::unique_ptr<sys::state> load_game(native_string const& scenario, std::vector<uint8_t> const& save) {
	auto scratch = sys::make_state();
	auto s = sys::make_state();
	EXPECT_TRUE(engine::load_scenario(*s, scenario));
	sys::reset_state(*s);
	EXPECT_TRUE(sys::read_save_file(*s, save.data(), save.size(), "day.bin", *scratch));
	sys::fill_unsaved_data(*s);
	s->user_settings.autosaves = 0;
	return s;
}

// Plays `count` days at the given worker count, fingerprinting the state after each.
inline test_support::run_record play(sys::state& s, uint32_t workers, int32_t count, std::vector<uint8_t>* save_at = nullptr,
	int32_t save_after = 0) {
	parallel::set_worker_count(workers);
	test_support::state_checksummer checksums;
	test_support::run_record run;
	for(int32_t i = 0; i < count; ++i) {
		sys::single_game_tick(s);
		run.add(s, checksums);
		if(save_at && i + 1 == save_after)
			*save_at = save_file(s);
	}
	return run;
}

// The generated world of seed 7 at a small scale, written below `folder` and built as the
// benchmarks build it, with its refresh and a fixed seed.
inline std::unique_ptr<sys::state> build_generated_world(std::filesystem::path const& folder, double scale = 0.03) {
	std::string error;
	if(!std::filesystem::exists(folder / "common")) {
		EXPECT_TRUE(worldgen::generate(worldgen::options{ 7, scale }, folder, error)) << error;
	}
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(folder);
	auto s = sys::make_state();
	EXPECT_TRUE(s->file_roots.add_root("."));
	parsers::error_handler err;
	sys::build_scenario(*s, err, sys::year_month_day{ 1836, 1, 1 });
	std::filesystem::current_path(cwd);
	EXPECT_FALSE(err.fatal) << err.errors();
	sys::fill_unsaved_data(*s);
	s->game_seed = seed;
	s->user_settings.autosaves = 0;
	return s;
}

} // namespace day_test
