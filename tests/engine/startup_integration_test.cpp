// Start-up end to end: bookmarks to scenario file and bookmark saves, the report, loading, the loop.
#include <gtest/gtest.h>
#include "core/make_state.hpp"
#include <memory>
#include <chrono>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/state.hpp"
#include "engine/game_loop.hpp"
#include "engine/startup.hpp"
#include "serialization/container_stream.hpp"
#include "serialization/game_files.hpp"
#include "serialization/sections.hpp"
#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"
#include "core/map_state.hpp"

namespace startup_integration_test {

namespace {

// User folders under a temporary home for the test's life.
using test_support::temp_home;

void fatal_on_second(sys::state& s, parsers::bookmark_definition const& b, parsers::error_handler& err) {
	engine::build_one_bookmark(s, b, err);
	if(b.date.year == 1850)
		err.fatal = true;
}
void fatal_at_once(sys::state& s, parsers::bookmark_definition const& b, parsers::error_handler& err) {
	engine::build_one_bookmark(s, b, err);
	err.fatal = true;
}

TEST(startup, every_bookmark_is_written_and_the_scenario_loads) {
	temp_home home;
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(test_support::data_path("mini_world"));
	engine::problem_report report;
	auto const built = engine::build_scenarios(engine::build_mod_path({}), false, report);
	// A second start of the same world (as every -host start builds it) writes the bookmark's save
	// again, into the same file.
	auto const again = engine::build_scenarios(engine::build_mod_path({}), false, report);
	std::filesystem::current_path(cwd);
	EXPECT_EQ(built.bookmarks_built, 2u);
	EXPECT_EQ(again.bookmarks_built, 2u);
	EXPECT_TRUE(std::filesystem::exists(home.scenarios() / built.scenario_file));
	EXPECT_TRUE(built.scenario_file.ends_with("-0.bin"));
	size_t saves = 0;
	for(auto const& e : std::filesystem::directory_iterator(home.saves())) {
		EXPECT_TRUE(e.path().filename().string().starts_with("bookmark_"));
		EXPECT_TRUE(e.path().filename().string().ends_with("-1850-6-1.bin"));
		++saves;
	}
	EXPECT_EQ(saves, 1u);
	auto s = sys::make_state();
	ASSERT_TRUE(engine::load_scenario(*s, built.scenario_file));
	EXPECT_EQ(s->start_date, sys::year_month_day_to_days({ 1836, 1, 1 }));
}

uint32_t rgo_set_by_build_bit() {
	auto const& cat = dcon::container_catalogue();
	for(uint32_t i = 0; i < cat.record_count; ++i)
		if(std::string_view(cat.records[i].property) == "rgo_was_set_during_scenario_creation")
			return cat.records[i].bit;
	ADD_FAILURE() << "no such record";
	return 0;
}

// The first bookmark of the fixture world, built as a run builds it.
std::unique_ptr<sys::state> build_fixture_world() {
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(test_support::data_path("mini_world"));
	auto s = sys::make_state();
	EXPECT_TRUE(s->file_roots.roots_from_text(engine::build_mod_path({})));
	parsers::error_handler err;
	engine::build_one_bookmark(*s, parsers::bookmark_definition{ { 1836, 1, 1 }, "BM_FIRST_THAW" }, err);
	std::filesystem::current_path(cwd);
	EXPECT_FALSE(err.fatal) << err.errors();
	return s;
}

std::vector<uint8_t> scenario_section(sys::state& s) {
	std::vector<uint8_t> out(size_t(sys::sizeof_scenario_section(s).total));
	sys::write_scenario_section(out.data(), s);
	return out;
}
std::vector<uint8_t> save_section(sys::state& s) {
	std::vector<uint8_t> out(size_t(sys::sizeof_save_section(s).total));
	sys::write_save_section(out.data(), s);
	return out;
}

TEST(startup, a_loaded_scenario_equals_the_built_one) {
	temp_home home;
	auto built = build_fixture_world();
	ASSERT_TRUE(sys::write_scenario_file(*built, "fixture-0.bin", 1));
	auto loaded = sys::make_state();
	ASSERT_TRUE(engine::load_scenario(*loaded, "fixture-0.bin"));

	// The loaded game draws its own seed; everything else is the built game's.
	loaded->game_seed = built->game_seed;
	dcon::property_mask scenario, save, unsaved;
	dcon::make_scenario_mask(scenario);
	dcon::make_save_mask(save);
	dcon::make_unsaved_mask(unsaved);
	// A mark that only a build sets, for its own later steps.
	unsaved.values[rgo_set_by_build_bit() >> 3] &= uint8_t(~(1u << (rgo_set_by_build_bit() & 7)));
	EXPECT_TRUE(sys::write_record_stream(*loaded, scenario) == sys::write_record_stream(*built, scenario));
	EXPECT_TRUE(sys::write_record_stream(*loaded, save) == sys::write_record_stream(*built, save));
	EXPECT_TRUE(sys::write_record_stream(*loaded, unsaved) == sys::write_record_stream(*built, unsaved));
	EXPECT_TRUE(scenario_section(*loaded) == scenario_section(*built));
	EXPECT_TRUE(save_section(*loaded) == save_section(*built));

	// What a load derives rather than reads, and members the fixture does fill (else the
	// comparisons above would show little).
	EXPECT_EQ(loaded->national_definitions.rebel_id, built->national_definitions.rebel_id);
	EXPECT_EQ(loaded->world_map.dominant_terrain_by_province, built->world_map.dominant_terrain_by_province);
	EXPECT_FALSE(built->national_definitions.triggered_modifiers.empty());
	EXPECT_FALSE(built->military_definitions.unit_definitions.empty());
	EXPECT_TRUE(built->culture_definitions.officers);
	EXPECT_TRUE(built->national_definitions.land_province);
	EXPECT_TRUE(built->province_definitions.first_sea_province);
}

TEST(startup, two_builds_give_the_same_scenario_file) {
	auto first = build_fixture_world();
	auto second = build_fixture_world();
	std::vector<uint8_t> a, b;
	ASSERT_TRUE(sys::make_scenario_file(*first, 1, 1234, a));
	ASSERT_TRUE(sys::make_scenario_file(*second, 1, 1234, b));
	EXPECT_TRUE(a == b);
}

TEST(startup, a_fatal_build_writes_nothing_further) {
	temp_home home;
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(test_support::data_path("mini_world"));
	engine::problem_report report;
	auto const first_fatal = engine::build_scenarios(engine::build_mod_path({}), false, report, &fatal_at_once);
	auto const second_fatal = engine::build_scenarios(engine::build_mod_path({}), false, report, &fatal_on_second);
	std::filesystem::current_path(cwd);
	EXPECT_TRUE(first_fatal.fatal);
	EXPECT_TRUE(first_fatal.scenario_file.empty());
	auto s = sys::make_state();
	EXPECT_FALSE(engine::load_scenario(*s, first_fatal.scenario_file));
	EXPECT_TRUE(second_fatal.fatal);
	EXPECT_EQ(second_fatal.bookmarks_built, 1u);
	EXPECT_FALSE(std::filesystem::exists(home.saves()) && !std::filesystem::is_empty(home.saves()));
}

// A copy of the fixture world with its great-power count set to `count`.
std::filesystem::path fixture_copy(test_support::temp_dir const& dir, std::string const& name, int count) {
	auto const to = dir.path() / name;
	std::filesystem::copy(test_support::data_path("mini_world"), to, std::filesystem::copy_options::recursive);
	auto const defines = to / "common/defines.lua";
	auto text = test_support::read_file(defines);
	auto const at = text.find("GREAT_NATIONS_COUNT = 3");
	EXPECT_NE(at, std::string::npos);
	text.replace(at, 23, "GREAT_NATIONS_COUNT = " + std::to_string(count));
	std::filesystem::remove(defines);
	dir.write(std::filesystem::relative(defines, dir.path()).string(), text);
	return to;
}

// The development start in a folder: the great-power count of the world it plays, and its file.
struct development_run {
	float great_nations = 0.0f;
	std::string file;
};
development_run start_in(std::filesystem::path const& folder) {
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(folder);
	auto s = sys::make_state();
	bool const started = engine::development_start(*s);
	std::filesystem::current_path(cwd);
	EXPECT_TRUE(started);
	return development_run{ s->defines.great_nations_count, s->loaded_scenario_file };
}

TEST(startup, the_development_start_plays_the_world_of_its_own_folder) {
	temp_home home;
	test_support::temp_dir games;
	auto const a = fixture_copy(games, "a", 3);
	auto const b = fixture_copy(games, "b", 2);

	// An earlier program's file, named by nothing, is neither read nor kept.
	std::filesystem::create_directories(home.scenarios());
	std::filesystem::copy_file(test_support::data_path("mini_world/common/defines.lua"), home.scenarios() / "development_test_file.bin");
	auto const first = start_in(a);
	EXPECT_EQ(first.great_nations, 3.0f);
	EXPECT_FALSE(std::filesystem::exists(home.scenarios() / "development_test_file.bin"));
	auto const kept_time = std::filesystem::last_write_time(home.scenarios() / first.file);
	// The same folder with the same files keeps its file.
	auto const again = start_in(a);
	EXPECT_EQ(again.file, first.file);
	EXPECT_EQ(std::filesystem::last_write_time(home.scenarios() / first.file), kept_time);

	// Another folder with the same user folder plays its own world.
	auto const other = start_in(b);
	EXPECT_EQ(other.great_nations, 2.0f);
	EXPECT_NE(other.file, first.file);
	EXPECT_FALSE(std::filesystem::exists(home.scenarios() / first.file)); // built from other content

	// A changed file in the same folder is a new world too.
	games.write("b/common/extra.txt", "# a file the build does not read still changes what the folder holds\n");
	auto const text = test_support::read_file(b / "common/defines.lua");
	std::filesystem::remove(b / "common/defines.lua");
	auto edited = text;
	edited.replace(edited.find("GREAT_NATIONS_COUNT = 2"), 23, "GREAT_NATIONS_COUNT = 4");
	games.write("b/common/defines.lua", edited);
	auto const changed = start_in(b);
	EXPECT_EQ(changed.great_nations, 4.0f);
	EXPECT_EQ(start_in(a).great_nations, 3.0f);
}

TEST(startup, a_fatal_build_names_its_own_problem) {
	temp_home home;
	test_support::temp_dir games;
	auto const world = games.path() / "w";
	std::filesystem::copy(test_support::data_path("mini_world"), world, std::filesystem::copy_options::recursive);
	// A required file missing, as in a mod without its base game.
	std::filesystem::remove(world / "common/issues.txt");

	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(world);
	engine::problem_report report;
	auto const built = engine::build_scenarios(engine::build_mod_path({}), false, report);
	std::filesystem::current_path(cwd);
	EXPECT_TRUE(built.fatal);
	EXPECT_TRUE(built.scenario_file.empty());
	// Later steps report what the missing file breaks; the fatal line is the step's own.
	EXPECT_EQ(built.fatal_problem, "File common/issues.txt could not be opened");
	EXPECT_NE(report.errors().find("File common/issues.txt could not be opened\n"), std::string::npos);
}

TEST(startup, game_loop_stops_days_at_the_end_date) {
	auto s = sys::make_state();
	parsers::error_handler err;
	engine::build_one_bookmark(*s, parsers::bookmark_definition{ { 1935, 6, 1 }, "x" }, err);
	s->current_scene.id = ui::scene_id::in_game;
	s->game_speed.store(6);
	std::thread loop([&] { sys::game_loop(*s); });
	auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
	bool ended = false;
	while(!(ended = std::atomic_ref<ui::scene_id>(s->current_scene.id).load() == ui::scene_id::game_over)
		&& std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	s->quit_requested.store(1);
	loop.join();
	ASSERT_TRUE(ended) << "the game did not end within 120 s; it stood at day " << s->current_date.value;
	EXPECT_EQ(s->start_date + int64_t(s->current_date.value) - 1, s->end_date);
}

} // namespace

} // namespace startup_integration_test
