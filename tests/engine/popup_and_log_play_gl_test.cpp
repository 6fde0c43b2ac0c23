// The running program played by pushed clicks on the fixture world and on a generated one: the menu
// bar's open button shows the message log, and a press on the middle of the end-of-battle popup's
// agree button, where its label stands, closes the popup; in windows of other sizes than the
// interface's own, the log opened stands inside the window and clear of the map mode's legend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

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
#include "worldgen/worldgen.hpp"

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

// What the last step's check found, told when the run fails.
std::string seen;

// Runs the steps in the program's window of that size.
void run_steps(sys::state& s, std::filesystem::path const& folder, int width, int height) {
	int const exit_code = test_support::run_in_fixture_window(s, &frame, program_frame, program_submit, width, height, folder);
	ASSERT_EQ(exit_code, 0);
	EXPECT_EQ(run.failed, "") << seen;
	EXPECT_EQ(run.reached.size(), run.steps.size());
}

void play(std::filesystem::path const& folder, std::string const& prefix) {
	test_support::running_fixture launch(test_support::running_fixture::pointer_use::moves, folder);
	ASSERT_TRUE(launch);
	auto& s = *launch.state;
	launch.play_first_by_rank();
	start_run(prefix);
	seen.clear();
	auto const other = s.nations_by_rank.size() > 1 ? s.nations_by_rank[1] : dcon::nation_id{};

	run.steps = {
		open_the_message_log("message_log.png"),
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
	run_steps(s, folder, 1024, 768);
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

// The element's box in the interface's pixels.
struct box {
	int32_t x0, y0, x1, y1;
};
box box_of(sys::state& s, ui::element const& e) {
	auto const at = ui::absolute_position(s, e);
	return box{ at.x, at.y, at.x + e.base_data.size_x, at.y + e.base_data.size_y };
}
bool overlap(box a, box b) {
	return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The log opened by its button, then the infrastructure map mode (which shows its legend) chosen by
// its button, in a window of the given size.
void open_the_log_then_a_legend(std::filesystem::path const& folder, int width, int height) {
	test_support::running_fixture launch(test_support::running_fixture::pointer_use::moves, folder);
	ASSERT_TRUE(launch);
	auto& s = *launch.state;
	launch.play_first_by_rank();
	run = run_t{};
	seen.clear();
	run.steps = {
		open_the_message_log(),
		{"the infrastructure button shows its legend clear of the log", [](sys::state& st) { return menubar_button(st, "mapmode_6"); },
			[](sys::state& st) {
				auto* legend = ui::window_of(st, ui::window_id::infrastructure_legend);
				auto* log = ui::window_of(st, ui::window_id::message_log);
				if(!shown(legend) || !shown(log) || !st.ui_data.root)
					return false;
				auto const l = box_of(st, *log);
				auto const g = box_of(st, *legend);
				auto const& root = st.ui_data.root->base_data;
				bool const inside = l.x0 >= 0 && l.y0 >= 0 && l.x1 <= root.size_x && l.y1 <= root.size_y;
				seen = "log " + std::to_string(l.x0) + "," + std::to_string(l.y0) + " to " + std::to_string(l.x1) + "," +
					std::to_string(l.y1) + ", legend " + std::to_string(g.x0) + "," + std::to_string(g.y0) + " to " +
					std::to_string(g.x1) + "," + std::to_string(g.y1);
				return inside && !overlap(l, g);
			}},
	};
	run_steps(s, folder, width, height);
}

TEST(popup_and_log_play_gl, the_opened_log_stands_inside_windows_of_other_sizes_and_clear_of_the_legend) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	// The generated world's interface files are the fixture's at every size of the world.
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{7, 0.03}, folder.path(), error)) << error;
	for(auto const& [width, height] : { std::pair{1280, 720}, std::pair{1024, 780}, std::pair{1024, 600} }) {
		SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
		open_the_log_then_a_legend(folder.path(), width, height);
	}
}

} // namespace

} // namespace popup_and_log_play_gl_test
