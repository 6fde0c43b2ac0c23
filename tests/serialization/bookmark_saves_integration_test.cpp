// Bookmark saves of one date written in one start-up each keep a file of their own.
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

TEST(bookmark_saves, one_date_twice_gives_two_files) {
	test_support::temp_dir home;
	setenv("XDG_DOCUMENTS_DIR", home.path().c_str(), 1);
	auto s = sys::make_state();
	// Three writes within a second or two: the stamped names collide, and each must still survive.
	for(int i = 0; i < 3; ++i)
		ASSERT_TRUE(sys::write_save_file(*s, sys::save_kind::bookmark, "BM"));
	std::set<std::string> names;
	for(auto const& e : std::filesystem::directory_iterator(fs::save_games_folder().relative_path))
		names.insert(e.path().filename().string());
	EXPECT_EQ(names.size(), 3u);
	for(auto const& n : names) {
		EXPECT_TRUE(n.starts_with("bookmark_")) << n;
		EXPECT_TRUE(n.ends_with(".bin")) << n;
	}
	unsetenv("XDG_DOCUMENTS_DIR");
}

} // namespace

} // namespace bookmark_saves_integration_test
