// A game played from the front end in the running program on the fixture world, by pushed clicks
// only: a nation is picked in the list of playable nations, the start button starts the game, the
// top bar's speed button runs the days and its pause button stops them, and a tab opens its window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "commands/commands.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/element.hpp"
#include "gui/windows/frontend/frontend_window.hpp"
#include "gui/windows/topbar/topbar_window.hpp"
#include "network/notices.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_game.hpp"
#include "tests/support/temp_dir.hpp"

namespace frontend_play_gl_test {

namespace {

using test_support::push_click;
using test_support::push_motion;

constexpr uint64_t step_limit_ms = 20'000;
constexpr uint64_t settle_ms = 300; // between the pointer's arrival and the click

enum class step { front, pick_pointed, picked, start_pointed, started, speed_pointed, resume, resume_pointed,
	running, pause_pointed,
	paused, tab_pointed, tab_clicked, done };

struct seen_t {
	step at = step::front;
	uint64_t step_ms = 0;
	std::string failed_at; // empty when every step completed
	dcon::nation_id picked;
	bool start_enabled_after_pick = false;
	int32_t speed_before = 0;
	int32_t speed_chosen = 0;
	int32_t speed_after_pause = -1;
	sys::date running_from;
	sys::date running_to;
	std::string date_text_before;
	std::string date_text_running;
	sys::date paused_on;
	sys::date paused_later;
	bool tab_window_shown = false;
	int x = 0;
	int y = 0;
} seen;

void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

template<typename T>
T* find_in(ui::element& e) {
	if(auto* t = dynamic_cast<T*>(&e); t && e.is_visible())
		return t;
	for(int32_t i = 0; auto* child = e.child_at(i); ++i)
		if(child->is_visible())
			if(auto* t = find_in<T>(*child))
				return t;
	return nullptr;
}

uint64_t now() {
	return SDL_GetTicks64();
}
void next(step s) {
	seen.at = s;
	seen.step_ms = now();
}
bool waited(uint64_t ms) {
	return now() >= seen.step_ms + ms;
}
void fail(char const* what) {
	seen.failed_at = what;
	seen.at = step::done;
	::window::request_close();
}
// Moves the pointer to the element's middle; the click follows frames later.
void point_at(sys::state& s, ui::element& e, step then) {
	float const scale = window::interface_scale(s);
	auto const at = ui::absolute_position(s, e);
	seen.x = int(float(at.x + e.base_data.size_x / 2) * scale);
	seen.y = int(float(at.y + e.base_data.size_y / 2) * scale);
	push_motion(s, seen.x, seen.y);
	next(then);
}
ui::scene_id installed(sys::state& s) {
	return s.current_scene.installed_id;
}

void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	switch(seen.at) {
	case step::front: {
		if(seen.step_ms == 0)
			seen.step_ms = now();
		auto* front = s.ui_data.nation_picker_root.get();
		auto* pick = front && installed(s) == ui::scene_id::nation_picking ? find_in<ui::pick_nation_button>(*front)
																		  : nullptr;
		if(pick && !pick->disabled)
			point_at(s, *pick, step::pick_pointed);
		else if(waited(step_limit_ms))
			fail("no enabled nation in the front end's list");
		break;
	}
	case step::pick_pointed:
		if(!waited(settle_ms))
			break;
		push_click(s, seen.x, seen.y);
		next(step::picked);
		break;
	case step::picked: {
		if(!s.local_player_nation) {
			if(waited(step_limit_ms))
				fail("the click on a nation picked none");
			break;
		}
		seen.picked = s.local_player_nation;
		auto* play = find_in<ui::start_game_button>(*s.ui_data.nation_picker_root);
		if(!play) {
			fail("no start button");
			break;
		}
		if(play->disabled) {
			if(waited(step_limit_ms))
				fail("the start button stayed disabled");
			break;
		}
		seen.start_enabled_after_pick = true;
		point_at(s, *play, step::start_pointed);
		break;
	}
	case step::start_pointed:
		if(!waited(settle_ms))
			break;
		push_click(s, seen.x, seen.y);
		next(step::started);
		break;
	case step::started: {
		if(installed(s) != ui::scene_id::in_game || !s.ui_data.root) {
			if(waited(step_limit_ms))
				fail("the click on the start button did not start the game");
			break;
		}
		auto* up = find_in<ui::topbar_speed_up_button>(*s.ui_data.root);
		auto* date = find_in<ui::topbar_date_text>(*s.ui_data.root);
		if(!up || !date) {
			if(waited(step_limit_ms))
				fail("no top bar speed button or date");
			break;
		}
		// The speed the top bar shows: the running one, or the one a resume goes back to.
		seen.speed_before = s.game_speed.load() > 0 ? s.game_speed.load() : s.ui_data.paused_game_speed;
		seen.date_text_before = date->text;
		seen.running_from = s.current_date;
		point_at(s, *up, step::speed_pointed);
		break;
	}
	case step::speed_pointed:
		if(!waited(settle_ms))
			break;
		push_click(s, seen.x, seen.y);
		next(step::resume);
		break;
	case step::resume: {
		if(!waited(settle_ms))
			break;
		if(s.game_speed.load() > 0) {
			next(step::running);
			break;
		}
		// A game starts paused: the speed chosen waits for the pause button to resume.
		auto* pause = find_in<ui::topbar_pause_button>(*s.ui_data.root);
		if(!pause) {
			fail("no pause button");
			break;
		}
		point_at(s, *pause, step::resume_pointed);
		break;
	}
	case step::resume_pointed:
		if(!waited(settle_ms))
			break;
		push_click(s, seen.x, seen.y);
		next(step::running);
		break;
	case step::running: {
		seen.speed_chosen = s.game_speed.load();
		auto* date = find_in<ui::topbar_date_text>(*s.ui_data.root);
		// A few days at the chosen speed, shown in the top bar.
		if(seen.speed_chosen > 0 && s.current_date.to_raw_value() >= seen.running_from.to_raw_value() + 3 && date
			&& date->text != seen.date_text_before) {
			seen.running_to = s.current_date;
			seen.date_text_running = date->text;
			auto* pause = find_in<ui::topbar_pause_button>(*s.ui_data.root);
			if(!pause) {
				fail("no pause button");
				break;
			}
			point_at(s, *pause, step::pause_pointed);
		} else if(waited(step_limit_ms)) {
			fail("the date did not advance after the speed button");
		}
		break;
	}
	case step::pause_pointed:
		if(!waited(settle_ms))
			break;
		push_click(s, seen.x, seen.y);
		next(step::paused);
		break;
	case step::paused:
		if(s.game_speed.load() != 0) {
			if(waited(step_limit_ms))
				fail("the pause button did not pause");
			break;
		}
		// A day under way when the click came may still end: the date is read once that has passed.
		if(seen.speed_after_pause != 0) {
			if(!waited(500))
				break;
			seen.speed_after_pause = 0;
			seen.paused_on = s.current_date;
			next(step::paused);
			break;
		}
		if(!waited(1500))
			break;
		seen.paused_later = s.current_date;
		if(auto* tab = find_in<ui::topbar_tab_button>(*s.ui_data.root))
			point_at(s, *tab, step::tab_pointed);
		else
			fail("no top bar tab");
		break;
	case step::tab_pointed:
		if(!waited(settle_ms))
			break;
		push_click(s, seen.x, seen.y);
		next(step::tab_clicked);
		break;
	case step::tab_clicked: {
		auto* tab = find_in<ui::topbar_tab_button>(*s.ui_data.root);
		auto* target = tab ? tab->target_window(s) : nullptr;
		if(target && target->is_visible()) {
			seen.tab_window_shown = true;
			if(auto const* out = std::getenv("BRAMO_TEST_PNG_FRONTEND_PLAY"))
				(void)engine::write_back_buffer(s, out);
			seen.at = step::done;
			::window::request_close();
		} else if(waited(step_limit_ms)) {
			fail("the tab opened no window");
		}
		break;
	}
	case step::done:
		break;
	}
}

TEST(frontend_play_gl, pushed_clicks_pick_a_nation_start_the_game_run_and_pause_it_and_open_a_tab) {
	gltest::pointer_lock const pointer;
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_home home;
	auto s = test_support::running_fixture_state();
	ASSERT_TRUE(s);
	command::install_notice_rows();
	ASSERT_TRUE(s->file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
	s->local_player_nation = dcon::nation_id{}; // as a new player starts: nothing picked
	seen = seen_t{};
	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768);
	ASSERT_EQ(exit_code, 0);

	std::printf("last click at %d,%d; speed %d -> %d; days %u -> %u\n", seen.x, seen.y, seen.speed_before,
		seen.speed_chosen, unsigned(seen.running_from.to_raw_value()), unsigned(seen.running_to.to_raw_value()));
	EXPECT_EQ(seen.failed_at, "");
	EXPECT_TRUE(seen.picked);
	EXPECT_TRUE(seen.start_enabled_after_pick);
	EXPECT_EQ(seen.speed_chosen, std::clamp(seen.speed_before + 1, 1, 5));
	EXPECT_NE(seen.date_text_running, seen.date_text_before);
	EXPECT_EQ(seen.speed_after_pause, 0);
	EXPECT_EQ(seen.paused_later.to_raw_value(), seen.paused_on.to_raw_value()) << "days went on while paused";
	EXPECT_TRUE(seen.tab_window_shown);
}

} // namespace

} // namespace frontend_play_gl_test
