// The developer console in the running program on the fixture world: SDL events pushed into the
// window's queue open it with the backslash key (whose character types nothing), type a line and
// enter it; the line is echoed in its log, and once the game thread has run the posted cheat the
// player's treasury is 100 higher. "reload" then loads the map's display data again, drawn on.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "commands/commands.hpp"
#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/settings/user_settings_file.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "engine/windowed_start.hpp"
#include "gamerules/economy/economy.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/console/console_window.hpp"
#include "network/notices.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_game.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/locales.hpp"

namespace console_window_gl_test {

namespace {

void push_key(SDL_Keycode k) {
	SDL_Event e{};
	e.type = SDL_KEYDOWN;
	e.key.keysym.sym = k;
	SDL_PushEvent(&e);
}
void push_text(char c) {
	SDL_Event e{};
	e.type = SDL_TEXTINPUT;
	e.text.text[0] = c;
	SDL_PushEvent(&e);
}

enum class step { start, in_game, opened, typed, waiting, reloading, done };
struct seen_t {
	step at = step::start;
	int frames = 0;
	int step_frame = 0;
	bool opened = false;
	std::string line_after_opening = "?";
	std::string log;
	bool map_loaded_after_reload = false;
	int frames_after_reload = 0;
	float money_before = 0.0f;
	float money_after = 0.0f;
	uint32_t date_before = 0;
	uint32_t date_after = 0;
} seen;

void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

float treasury(sys::state& s) {
	return s.container.nation.stockpiles.get(s.local_player_nation, economy::money);
}

void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	++seen.frames;
	auto* console = dynamic_cast<ui::console_window*>(ui::window_of(s, ui::window_id::console));
	switch(seen.at) {
	case step::start:
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		seen.at = step::in_game;
		break;
	case step::in_game:
		if(s.current_scene.installed_id != ui::scene_id::in_game || !s.ui_data.root)
			break;
		push_key(SDLK_BACKSLASH);
		push_text('\\');
		seen.at = step::opened;
		break;
	case step::opened:
		seen.opened = console && console->is_visible() && s.ui_data.edit_target == console->edit;
		seen.line_after_opening = console && console->edit ? console->edit->text : "?";
		for(char c : std::string_view("money 100"))
			push_text(c);
		seen.at = step::typed;
		break;
	case step::typed:
		seen.money_before = treasury(s);
		seen.date_before = s.current_date.to_raw_value();
		push_key(SDLK_RETURN);
		seen.at = step::waiting;
		seen.step_frame = seen.frames;
		break;
	case step::waiting:
		if(treasury(s) != seen.money_before || seen.frames > seen.step_frame + 600) {
			seen.money_after = treasury(s);
			seen.date_after = s.current_date.to_raw_value();
			// The map's display data released and loaded again from the frame, and drawn on.
			for(char c : std::string_view("reload"))
				push_text(c);
			push_key(SDLK_RETURN);
			seen.at = step::reloading;
			seen.step_frame = seen.frames;
		}
		break;
	case step::reloading:
		if(seen.frames < seen.step_frame + 5)
			break;
		seen.log = console ? console->log : std::string{};
		seen.map_loaded_after_reload = s.map_view.map_data.loaded;
		seen.frames_after_reload = seen.frames - seen.step_frame;
		seen.at = step::done;
		::window::request_close();
		break;
	case step::done:
		break;
	}
}

TEST(console_window_gl, pushed_keys_open_it_type_a_line_and_run_it) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_home home;
	auto s = test_support::running_fixture_state();
	ASSERT_TRUE(s);
	command::install_notice_rows();
	ASSERT_TRUE(s->file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
	s->local_player_nation = s->nations_by_rank.empty() ? dcon::nation_id{} : s->nations_by_rank.front();
	seen = seen_t{};
	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 800, 600);
	ASSERT_EQ(exit_code, 0);

	std::printf("treasury %.2f -> %.2f, day %u -> %u\n", double(seen.money_before), double(seen.money_after), seen.date_before,
		seen.date_after);
	EXPECT_TRUE(seen.opened);
	EXPECT_EQ(seen.line_after_opening, ""); // the backslash that opened it typed nothing
	EXPECT_EQ(seen.log, "money 100\\n\\nreload\\nReloading...\\n\\n");
	EXPECT_TRUE(seen.map_loaded_after_reload);
	EXPECT_EQ(seen.frames_after_reload, 5);
	if(seen.date_after == seen.date_before) {
		EXPECT_EQ(seen.money_after, seen.money_before + 100.0f);
	} else {
		EXPECT_NE(seen.money_after, seen.money_before) << "the cheat never ran";
	}
}

} // namespace

} // namespace console_window_gl_test
