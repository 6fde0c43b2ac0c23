// Bookmark saves: one file for each scenario and bookmark, however often a start writes it.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/state.hpp"
#include "platform/user_folders.hpp"
#include "serialization/game_files.hpp"
#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"

namespace bookmark_saves_integration_test {

namespace {

std::set<std::string> save_names() {
	std::set<std::string> names;
	for(auto const& e : std::filesystem::directory_iterator(fs::save_games_folder().relative_path))
		names.insert(e.path().filename().string());
	return names;
}

// A bookmark's save is named by its scenario and its bookmark: written again at every start, it stays
// one file; another bookmark of the same date, or the same bookmark of another scenario, is another.
TEST(bookmark_saves, one_file_per_scenario_and_bookmark) {
	test_support::temp_dir home;
	setenv("XDG_DOCUMENTS_DIR", home.path().c_str(), 1);
	auto s = sys::make_state();
	s->scenario_checksum.fill(7);
	for(int i = 0; i < 3; ++i)
		ASSERT_TRUE(sys::write_save_file(*s, sys::save_kind::bookmark, "BM"));
	EXPECT_EQ(save_names().size(), 1u);
	ASSERT_TRUE(sys::write_save_file(*s, sys::save_kind::bookmark, "BM_OTHER"));
	EXPECT_EQ(save_names().size(), 2u);
	s->scenario_checksum[0] = 8;
	ASSERT_TRUE(sys::write_save_file(*s, sys::save_kind::bookmark, "BM"));
	auto const names = save_names();
	EXPECT_EQ(names.size(), 3u);
	for(auto const& n : names) {
		EXPECT_TRUE(n.starts_with("bookmark_")) << n;
		EXPECT_TRUE(n.ends_with(".bin")) << n;
	}
	unsetenv("XDG_DOCUMENTS_DIR");
}

} // namespace

} // namespace bookmark_saves_integration_test
