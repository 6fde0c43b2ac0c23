// The world an empty working folder plays: written once into the data folder (a side folder left by
// an interrupted start replaced), entered, and reused by the next start; a game folder stays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/default_world.hpp"
#include "tests/support/temp_dir.hpp"

namespace default_world_integration_test {

namespace {

namespace fsys = std::filesystem;

// A small world: the choice is the same at every size.
constexpr engine::default_world small{ 7, 0.03 };

struct start_result {
	bool entered = false;
	fsys::path folder; // the working folder after the start
	std::string out;
};

start_result start_in(fsys::path const& working) {
	test_support::in_folder const here(working);
	start_result r;
	testing::internal::CaptureStdout();
	r.entered = engine::enter_game_folder(small);
	r.out = testing::internal::GetCapturedStdout();
	r.folder = fsys::current_path();
	return r;
}

TEST(default_world, an_empty_folder_plays_the_world_written_once_in_the_data_folder) {
	test_support::temp_home home;
	auto const empty = home.dir.path() / "empty";
	fsys::create_directories(empty);
	auto const world = engine::default_world_folder(small);
	ASSERT_EQ(world, home.dir.path() / "data/Sorvelin Engine/generated_world_seed7");
	// What a start that ended while writing left behind.
	home.dir.write("data/Sorvelin Engine/generated_world_seed7.partial/common/stale.txt", "x");

	auto const first = start_in(empty);
	ASSERT_TRUE(first.entered) << first.out;
	EXPECT_EQ(first.folder, world);
	EXPECT_NE(first.out.find("Generating the world (seed 7) in " + world.string()), std::string::npos) << first.out;
	EXPECT_TRUE(engine::is_game_folder(world));
	EXPECT_TRUE(fsys::exists(world / "common/bookmarks.txt"));
	EXPECT_FALSE(fsys::exists(world / "common/stale.txt"));
	EXPECT_FALSE(fsys::exists(world.string() + ".partial"));
	EXPECT_TRUE(fsys::is_empty(empty));

	// The next start takes the world as it is: a file added since stays, and nothing is generated.
	home.dir.write("data/Sorvelin Engine/generated_world_seed7/marker.txt", "kept");
	auto const second = start_in(empty);
	ASSERT_TRUE(second.entered) << second.out;
	EXPECT_EQ(second.folder, world);
	EXPECT_EQ(second.out.find("Generating"), std::string::npos) << second.out;
	EXPECT_NE(second.out.find("playing the generated world in " + world.string()), std::string::npos) << second.out;
	EXPECT_EQ(test_support::read_file(world / "marker.txt"), "kept");
}

// A world written by an older start (no record of what it was written from, other interface files
// or other generator code) is written anew, so that the current version's world reaches the player.
TEST(default_world, a_world_written_from_older_files_is_written_anew) {
	test_support::temp_home home;
	auto const empty = home.dir.path() / "empty";
	fsys::create_directories(empty);
	auto const world = engine::default_world_folder(small);
	ASSERT_TRUE(start_in(empty).entered);
	auto const stamp = fsys::path(world.string() + ".stamp");
	auto const fixture_log = test_support::read_file(test_support::data_path("mini_world") / "interface/frontend.gui");
	ASSERT_NE(fixture_log.find("messagelog_window"), std::string::npos);
	auto const recorded = test_support::read_file(stamp);
	ASSERT_FALSE(recorded.empty());

	// No stamp; other interface files; the same files written by other generator code.
	auto const code_at = recorded.find(" code ");
	ASSERT_NE(code_at, std::string::npos) << recorded;
	std::string const other_code = recorded.substr(0, code_at) + " code 0123456789abcdef\n";
	for(std::string const& older : { std::string(), std::string("seed 7 scale 0.030000 interface 0123456789abcdef\n"), other_code }) {
		SCOPED_TRACE(older);
		if(!older.empty())
			home.dir.write("data/Sorvelin Engine/generated_world_seed7.stamp", older);
		else
			fsys::remove(stamp);
		home.dir.write("data/Sorvelin Engine/generated_world_seed7/interface/frontend.gui", "guiTypes = { }\n");
		home.dir.write("data/Sorvelin Engine/generated_world_seed7/marker.txt", "old");
		auto const r = start_in(empty);
		ASSERT_TRUE(r.entered) << r.out;
		EXPECT_EQ(r.folder, world);
		EXPECT_NE(r.out.find("written by an older version"), std::string::npos) << r.out;
		EXPECT_EQ(test_support::read_file(world / "interface/frontend.gui"), fixture_log);
		EXPECT_FALSE(fsys::exists(world / "marker.txt"));
		EXPECT_FALSE(fsys::exists(world.string() + ".old"));
		EXPECT_EQ(test_support::read_file(stamp), recorded);
	}
}

// The world is written from the interface files of the program's assets folder, wherever that is
// found: other files there write the world anew from them. Without them no world is written, and a
// world that is there is not played unchecked: the start ends, naming the missing files.
TEST(default_world, the_world_comes_from_the_interface_files_of_the_assets_folder) {
	test_support::temp_home home;
	auto const empty = home.dir.path() / "empty";
	fsys::create_directories(empty);
	auto const world = engine::default_world_folder(small);
	ASSERT_TRUE(start_in(empty).entered);
	auto const recorded = test_support::read_file(world.string() + ".stamp");

	struct assets_setting {
		std::string kept = std::getenv("BRAMO_ASSETS_DIR") ? std::getenv("BRAMO_ASSETS_DIR") : "";
		~assets_setting() { setenv("BRAMO_ASSETS_DIR", kept.c_str(), 1); }
	} const setting;
	test_support::temp_dir assets;
	fsys::copy(fsys::path(setting.kept) / "world_interface", assets.path() / "world_interface", fsys::copy_options::recursive);
	assets.write("world_interface/interface/frontend.gui", "guiTypes = { }\n");
	setenv("BRAMO_ASSETS_DIR", assets.path().c_str(), 1);
	auto const other = start_in(empty);
	ASSERT_TRUE(other.entered) << other.out;
	EXPECT_NE(other.out.find("written by an older version"), std::string::npos) << other.out;
	EXPECT_EQ(test_support::read_file(world / "interface/frontend.gui"), "guiTypes = { }\n");
	EXPECT_NE(test_support::read_file(world.string() + ".stamp"), recorded);

	fsys::remove_all(assets.path() / "world_interface");
	testing::internal::CaptureStderr();
	auto const none = start_in(empty);
	auto const err = testing::internal::GetCapturedStderr();
	EXPECT_FALSE(none.entered);
	EXPECT_EQ(none.folder, fsys::canonical(empty));
	EXPECT_NE(err.find("interface files for the generated world could not be read"), std::string::npos) << err;
	EXPECT_EQ(test_support::read_file(world / "interface/frontend.gui"), "guiTypes = { }\n");
}

TEST(default_world, a_game_folder_stays_the_working_folder_in_any_letter_case) {
	test_support::temp_home home;
	for(char const* common : { "common", "COMMON", "Common" }) {
		SCOPED_TRACE(common);
		test_support::temp_dir game;
		fsys::create_directories(game.path() / common);
		auto const r = start_in(game.path());
		EXPECT_TRUE(r.entered);
		EXPECT_EQ(r.folder, fsys::canonical(game.path()));
		EXPECT_EQ(r.out, "");
	}
	EXPECT_FALSE(fsys::exists(engine::default_world_folder(small)));
	// A file named common is no game folder.
	test_support::temp_dir plain;
	plain.write("common", "");
	EXPECT_FALSE(engine::is_game_folder(plain.path()));
}

TEST(default_world, without_a_data_folder_there_is_no_world_to_play) {
	test_support::temp_home home;
	test_support::temp_dir empty;
	unsetenv("HOME");
	unsetenv("XDG_DATA_HOME");
	auto const r = start_in(empty.path());
	// The next tests find the folders of a home again.
	setenv("HOME", home.dir.path().c_str(), 1);
	setenv("XDG_DATA_HOME", (home.dir.path() / "data").c_str(), 1);
	EXPECT_FALSE(r.entered);
	EXPECT_EQ(r.folder, fsys::canonical(empty.path()));
}

} // namespace

} // namespace default_world_integration_test
