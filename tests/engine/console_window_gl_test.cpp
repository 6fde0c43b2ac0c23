// The developer console in the running program on the fixture world: SDL events pushed into the
// window's queue open it with the backslash key (whose character types nothing), type a line and
// enter it; the line is echoed in its log, and once the game thread has run the posted cheat the
// player's treasury is 100 higher. "reload" then loads the map's display data again, drawn on. In a
// game without a player, the log follows its answers and "tag" gives the player the named nation.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "commands/commands.hpp"
#include "console/fuzzy_match.hpp"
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
#include "tests/support/running_window.hpp"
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
void push_line(std::string_view line) {
	for(char c : line)
		push_text(c);
	push_key(SDLK_RETURN);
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

// The fixture world as the program makes it, with the command rows and the program's assets.
std::unique_ptr<sys::state> console_fixture_state() {
	auto s = test_support::running_fixture_state();
	command::install_notice_rows();
	return s;
}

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
	auto s = console_fixture_state();
	ASSERT_TRUE(s);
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

// Started as -speed starts it (days pass and the computer plays every nation, no nation is the
// player's): "help", whose answer fills more than the log shows, then "tag" with a nation's tag. The
// log keeps its newest line in view, and once the game thread has run the posted switch the named
// nation is the local player's, played by the player.

// What the log shows: its lines, the first one in view and how many fit.
struct log_view {
	int32_t lines = 0;
	int32_t first = 0;
	int32_t visible = 0;
	bool newest_in_view() const {
		return lines > 0 && first + visible >= lines && first < lines;
	}
};
log_view view_of(ui::console_window const& c) {
	if(!c.list || !c.list->text_area)
		return {};
	auto const& a = *c.list->text_area;
	return log_view{ a.text_layout.number_of_lines, a.current_line, a.visible_lines };
}

enum class play_step { start, opened, helped, done };
struct play_t {
	play_step at = play_step::start;
	int frames = 0;
	int step_frame = 0;
	std::string failed;
	bool opened = false;
	log_view after_help;
	log_view after_tag;
	std::string last_line;
	dcon::nation_id wanted;
	dcon::nation_id player_after;
	bool played_after = false;
} played;

// The log's last line that is not empty.
std::string last_log_line(std::string_view log) {
	std::string last;
	for(size_t at = log.find("\\n"); at != std::string_view::npos; at = log.find("\\n")) {
		if(at > 0)
			last = std::string(log.substr(0, at));
		log.remove_prefix(at + 2);
	}
	return last;
}

void play_frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	++played.frames;
	auto* console = dynamic_cast<ui::console_window*>(ui::window_of(s, ui::window_id::console));
	switch(played.at) {
	case play_step::start:
		if(s.current_scene.installed_id != ui::scene_id::in_game || !s.ui_data.root || !s.ui_data.ingame_ui_built)
			break;
		push_key(SDLK_BACKSLASH);
		push_text('\\');
		push_line("help");
		played.at = play_step::opened;
		played.step_frame = played.frames;
		break;
	case play_step::opened:
		// The help's lines come with the frame that handled the keys.
		played.opened = console && console->is_visible();
		if(!console || played.frames < played.step_frame + 2)
			break;
		played.after_help = view_of(*console);
		push_line("tag BEL");
		played.at = play_step::helped;
		played.step_frame = played.frames;
		break;
	case play_step::helped:
		if(s.local_player_nation == played.wanted || played.frames > played.step_frame + 600) {
			played.after_tag = view_of(*console);
			played.last_line = last_log_line(console->log);
			played.player_after = s.local_player_nation;
			played.played_after = played.wanted && s.container.nation.is_player_controlled.get(played.wanted);
			played.at = play_step::done;
			::window::request_close();
		}
		break;
	default:
		break;
	}
	if(played.at != play_step::done && played.frames > 3000) {
		played.failed = "gave up at step " + std::to_string(int(played.at));
		played.at = play_step::done;
		::window::request_close();
	}
}

TEST(console_window_gl, help_stays_in_view_and_tag_makes_the_nation_the_players_in_a_speed_start) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_home home;
	auto s = console_fixture_state();
	ASSERT_TRUE(s);
	engine::start_headless_play(*s, 1);
	ASSERT_FALSE(s->local_player_nation);
	played = play_t{};
	played.wanted = s->container.identity_holder.nation[console::identity_with_tag(*s, "BEL")];
	ASSERT_TRUE(played.wanted);
	ASSERT_FALSE(s->container.nation.is_player_controlled.get(played.wanted));
	int const exit_code = test_support::run_in_fixture_window(*s, &play_frame, program_frame, program_submit, 800, 600);
	ASSERT_EQ(exit_code, 0);
	ASSERT_TRUE(played.failed.empty()) << played.failed;

	EXPECT_TRUE(played.opened);
	// The help alone fills more than the log shows, and its last line is in view.
	EXPECT_GT(played.after_help.lines, played.after_help.visible);
	EXPECT_TRUE(played.after_help.newest_in_view()) << "first " << played.after_help.first << " of " << played.after_help.lines
		<< ", " << played.after_help.visible << " shown";
	// The next answer too.
	EXPECT_EQ(played.last_line, "Switching to @BEL ?YBEL?W");
	EXPECT_TRUE(played.after_tag.newest_in_view()) << "first " << played.after_tag.first << " of " << played.after_tag.lines << ", "
		<< played.after_tag.visible << " shown";
	EXPECT_EQ(played.player_after, played.wanted);
	EXPECT_TRUE(played.played_after);
}

} // namespace

} // namespace console_window_gl_test
