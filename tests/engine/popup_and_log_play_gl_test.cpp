// The running program played by pushed clicks on the fixture world and on a generated one: the menu
// bar's open button shows the message log, and a press on the middle of the end-of-battle popup's
// agree button, where its label stands, closes the popup.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/state.hpp"
#include "engine/windowed_start.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/military/combat_end_popup.hpp"
#include "tests/support/click_play.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"
#include "tools/worldgen/worldgen.hpp"

namespace popup_and_log_play_gl_test {

namespace {

using namespace test_support::play;

ui::land_combat_end_popup* shown_popup(sys::state& s) {
	if(!s.ui_data.root)
		return nullptr;
	for(int32_t i = 0; auto* e = s.ui_data.root->child_at(i); ++i)
		if(auto* p = dynamic_cast<ui::land_combat_end_popup*>(e); p && p->is_visible())
			return p;
	return nullptr;
}

void play(std::filesystem::path const& folder, std::string const& prefix) {
	test_support::running_fixture launch(test_support::running_fixture::pointer_use::moves, folder);
	ASSERT_TRUE(launch);
	auto& s = *launch.state;
	launch.play_first_by_rank();
	run = run_t{};
	auto const* png = std::getenv("BRAMO_TEST_PNG_FOLDER");
	run.png_folder = png ? std::filesystem::path(png) : std::filesystem::temp_directory_path();
	run.png_prefix = prefix;
	auto const other = s.nations_by_rank.size() > 1 ? s.nations_by_rank[1] : dcon::nation_id{};

	run.steps = {
		{"the open button shows the message log",
			[](sys::state& st) -> ui::element* {
				auto* bar = ui::window_of(st, ui::window_id::menubar);
				return bar ? bar->find_child_by_name(st, "openbutton") : nullptr;
			},
			[](sys::state& st) { return shown(ui::window_of(st, ui::window_id::message_log)); }, "message_log.png"},
		{"the popup's agree button closes it where its label stands",
			[other](sys::state& st) -> ui::element* {
				if(!shown_popup(st)) {
					military::land_battle_report r;
					r.lead_attacker = st.local_player_nation;
					r.lead_defender = other;
					r.attacker_won = true;
					r.player_won = true;
					ui::show_land_combat_end_popup(st, r);
				}
				auto* p = shown_popup(st);
				return p ? p->find_child_by_name(st, "agreebutton") : nullptr;
			},
			[](sys::state& st) { return shown_popup(st) == nullptr; }},
	};
	int const exit_code = test_support::run_in_fixture_window(s, &frame, program_frame, program_submit, 1024, 768, folder);
	ASSERT_EQ(exit_code, 0);
	EXPECT_EQ(run.failed, "");
	EXPECT_EQ(run.reached.size(), run.steps.size());
}

TEST(popup_and_log_play_gl, pushed_clicks_open_the_log_and_close_the_battle_popup_on_the_fixture_world) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	play(test_support::data_path("mini_world"), "popup_and_log_fixture_");
}

TEST(popup_and_log_play_gl, pushed_clicks_open_the_log_and_close_the_battle_popup_on_a_generated_world) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{7, 0.03}, folder.path(), error)) << error;
	play(folder.path(), "popup_and_log_generated_");
}

} // namespace

} // namespace popup_and_log_play_gl_test
