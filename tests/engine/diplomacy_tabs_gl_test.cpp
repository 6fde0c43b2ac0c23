// The diplomacy window in the running program on the fixture world, whose tab definitions give no
// text or font of their own: each tab is laid out with its label in the window's font (the frame
// is written as a PNG to look at), and a pushed click on the wars tab shows the war list.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "commands/commands.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "network/notices.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace diplomacy_tabs_gl_test {

namespace {

enum class step { start, in_game, shown, aimed, clicked, done };

struct seen_t {
	step at = step::start;
	uint64_t step_ms = 0;
	bool png_written = false;
	std::string png_path;
	int labelled_tabs = 0; // tabs laid out with a label
	std::string labels;
	bool war_list_shown = false;
	int x = 0;
	int y = 0;
	std::string failed;
} seen;
void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

ui::diplomacy_window* diplomacy(sys::state& s) {
	return dynamic_cast<ui::diplomacy_window*>(ui::window_of(s, ui::window_id::diplomacy));
}

void frame(sys::state& s) {
	program_frame(s);
	uint64_t const now = SDL_GetTicks64();
	if(seen.step_ms == 0)
		seen.step_ms = now;
	float const scale = window::interface_scale(s);
	switch(seen.at) {
	case step::start:
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		seen.at = step::in_game;
		break;
	case step::in_game:
		if(s.current_scene.installed_id != ui::scene_id::in_game || !s.ui_data.root)
			break;
		s.game_speed.exchange(0);
		(void)ui::open_window(s, ui::window_id::diplomacy);
		seen.at = step::shown;
		seen.step_ms = now;
		break;
	case step::shown:
		// Read back after the frame's draw calls and before the swap.
		if(auto* w = diplomacy(s); w && w->is_visible() && now > seen.step_ms + 300) {
			program_submit(s);
			seen.png_written = engine::write_back_buffer(s, seen.png_path);
			for(auto const* name : {"gp_info", "war_info", "cb_info", "crisis_info"}) {
				auto* tab = dynamic_cast<ui::button*>(w->find_child_by_name(s, name));
				if(tab && !tab->text.empty() && !tab->text_layout.chunks.empty())
					++seen.labelled_tabs;
				seen.labels += (tab ? tab->text : std::string("(none)")) + "|";
			}
			auto* wars = w->find_child_by_name(s, "war_info");
			if(wars) {
				auto const at = ui::absolute_position(s, *wars);
				seen.x = int(float(at.x + wars->base_data.size_x / 2) * scale);
				seen.y = int(float(at.y + wars->base_data.size_y / 2) * scale);
				test_support::push_motion(s, seen.x, seen.y);
			}
			seen.at = step::aimed;
			seen.step_ms = now;
			return;
		}
		break;
	case step::aimed:
		if(auto* w = diplomacy(s); w && now > seen.step_ms + 300 &&
			test_support::pointer_rests_on(s, w->find_child_by_name(s, "war_info"), seen.x, seen.y)) {
			test_support::push_click(s, seen.x, seen.y);
			seen.at = step::clicked;
			seen.step_ms = now;
		}
		break;
	case step::clicked:
		if(auto* w = diplomacy(s); w && w->current_tab == ui::diplomacy_pane::wars) {
			seen.war_list_shown = w->war_list && w->war_list->is_visible();
			::window::request_close();
			seen.at = step::done;
		}
		break;
	case step::done:
		break;
	}
	program_submit(s);
	if(seen.at != step::done && now > seen.step_ms + 20'000) {
		seen.failed = "gave up at step " + std::to_string(int(seen.at));
		::window::request_close();
		seen.at = step::done;
	}
}

TEST(diplomacy_tabs, the_running_program_labels_each_tab_and_a_click_switches_the_pane) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	launch.play_first_by_rank();
	seen = seen_t{};
	auto const* out = std::getenv("BRAMO_TEST_PNG");
	seen.png_path = out ? std::string(out) : (std::filesystem::temp_directory_path() / "diplomacy_tabs_gl_test.png").string();

	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768);
	ASSERT_EQ(exit_code, 0);
	std::printf("frame written to %s: %s\n", seen.png_path.c_str(), seen.png_written ? "yes" : "no");
	EXPECT_TRUE(seen.failed.empty()) << seen.failed;
	EXPECT_EQ(seen.labelled_tabs, 4) << seen.labels;
	// The fixture's texts of "tut_8c_3", "diplomacy_war_info", "diplomacy_cb_info", "diplomacy_crisis_info".
	EXPECT_EQ(seen.labels, "Great powers|Wars|Casus belli|Crisis|");
	EXPECT_TRUE(seen.war_list_shown);
}

} // namespace

} // namespace diplomacy_tabs_gl_test
