// The windowed start in this process on the fixture world: the window opens in the nation-picking
// scene; once the start-game notice runs on the game thread the next frame installs the in-game
// scene, and a click pushed onto a province's mid point reaches the map's selection.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <filesystem>

#include <glm/vec2.hpp>

#include "commands/commands.hpp"
#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "engine/windowed_start.hpp"
#include "mapview/map_view.hpp"
#include "mapview/projections.hpp"
#include "queries/province_kinds.hpp"
#include "network/notices.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

std::unique_ptr<sys::state> fixture_state() {
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(test_support::data_path("mini_world"));
	engine::problem_report report;
	auto const built = engine::build_scenarios(engine::build_mod_path({}), false, report);
	auto s = sys::make_state();
	bool const loaded = engine::load_scenario(*s, built.scenario_file);
	std::filesystem::current_path(cwd);
	return loaded ? std::move(s) : nullptr;
}

struct seen_t {
	int frames = 0;
	ui::scene_id first_scene = ui::scene_id::game_over;
	int in_game_from = -1;
	dcon::province_id target;
	dcon::province_id selected;
} seen;
void (*real_frame)(sys::state&) = nullptr;

void frame(sys::state& s) {
	real_frame(s);
	++seen.frames;
	if(seen.frames == 1) {
		seen.first_scene = s.current_scene.installed_id;
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
	} else if(seen.in_game_from < 0 && s.current_scene.installed_id == ui::scene_id::in_game) {
		seen.in_game_from = seen.frames;
		// A land province on screen, clicked.
		int const w = s.window_size.x_size;
		int const h = s.window_size.y_size;
		glm::vec2 screen(-1.0f, -1.0f);
		for(int y = h / 8; y < h && !seen.target; y += h / 8) {
			for(int x = w / 8; x < w && !seen.target; x += w / 8) {
				auto const p = map::province_under_mouse(s, x, y, w, h);
				if(p && !provinces::is_sea(s, p)) {
					seen.target = p;
					screen = glm::vec2(float(x), float(y));
				}
			}
		}
		if(seen.target) {
			SDL_WarpMouseInWindow(s.window_data->window, int(screen.x), int(screen.y));
			SDL_Event e{};
			e.type = SDL_MOUSEMOTION;
			e.motion.x = int(screen.x);
			e.motion.y = int(screen.y);
			SDL_PushEvent(&e);
			e = SDL_Event{};
			e.type = SDL_MOUSEBUTTONDOWN;
			e.button.button = SDL_BUTTON_LEFT;
			e.button.x = int(screen.x);
			e.button.y = int(screen.y);
			SDL_PushEvent(&e);
			e.type = SDL_MOUSEBUTTONUP;
			SDL_PushEvent(&e);
		}
	} else if(seen.in_game_from > 0 && seen.frames == seen.in_game_from + 3) {
		seen.selected = s.map_view.selected_province;
		::window::request_close();
	} else if(seen.frames > 600) {
		::window::request_close();
	}
}

TEST(windowed_frame, the_start_notice_brings_the_in_game_scene_and_a_click_selects_the_province) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_home home;
	auto s = fixture_state();
	ASSERT_TRUE(s);
	command::install_notice_rows();
	s->local_player_nation = s->nations_by_rank.empty() ? dcon::nation_id{} : s->nations_by_rank.front();
	seen = seen_t{};
	auto h = engine::frame_handlers();
	real_frame = h.on_frame;
	h.on_frame = &frame;
	::window::creation_settings settings;
	settings.width = 800;
	settings.height = 600;
	settings.show_state = 0;
	ASSERT_EQ(engine::run_windowed(*s, settings, h), 0);
	EXPECT_EQ(seen.first_scene, ui::scene_id::nation_picking);
	ASSERT_GT(seen.in_game_from, 1);
	ASSERT_TRUE(seen.target) << "no land province on screen";
	EXPECT_EQ(seen.selected, seen.target);
}

} // namespace
