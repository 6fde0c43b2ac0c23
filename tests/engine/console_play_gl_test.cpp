// The developer console in the running program on the fixture world started as -speed starts it
// (days pass and the computer plays every nation, no nation is the player's): SDL events pushed into
// the window's queue open the console, run "help", whose answer fills more than the log shows, and
// then "tag" with a nation's tag. The log keeps its newest line in view, and once the game thread has
// run the posted switch, the named nation is the local player's, played by the player.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <string_view>

#include "commands/commands.hpp"
#include "console/fuzzy_match.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/console/console_window.hpp"
#include "network/notices.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_game.hpp"
#include "tests/support/temp_dir.hpp"

namespace console_play_gl_test {

namespace {

void push_key(SDL_Keycode k) {
	SDL_Event e{};
	e.type = SDL_KEYDOWN;
	e.key.keysym.sym = k;
	SDL_PushEvent(&e);
}
void push_line(std::string_view line) {
	for(char c : line) {
		SDL_Event e{};
		e.type = SDL_TEXTINPUT;
		e.text.text[0] = c;
		SDL_PushEvent(&e);
	}
	push_key(SDLK_RETURN);
}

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

enum class step { start, opened, helped, tagged, done };
struct seen_t {
	step at = step::start;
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
} seen;

void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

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

void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	++seen.frames;
	auto* console = dynamic_cast<ui::console_window*>(ui::window_of(s, ui::window_id::console));
	switch(seen.at) {
	case step::start:
		if(s.current_scene.installed_id != ui::scene_id::in_game || !s.ui_data.root || !s.ui_data.ingame_ui_built)
			break;
		push_key(SDLK_BACKSLASH);
		{
			SDL_Event e{};
			e.type = SDL_TEXTINPUT;
			e.text.text[0] = '\\';
			SDL_PushEvent(&e);
		}
		push_line("help");
		seen.at = step::opened;
		seen.step_frame = seen.frames;
		break;
	case step::opened:
		// The help's lines come with the frame that handled the keys.
		seen.opened = console && console->is_visible();
		if(!console || seen.frames < seen.step_frame + 2)
			break;
		seen.after_help = view_of(*console);
		push_line("tag BEL");
		seen.at = step::helped;
		seen.step_frame = seen.frames;
		break;
	case step::helped:
		if(s.local_player_nation == seen.wanted || seen.frames > seen.step_frame + 600) {
			seen.after_tag = view_of(*console);
			seen.last_line = last_log_line(console->log);
			seen.player_after = s.local_player_nation;
			seen.played_after = seen.wanted && s.container.nation.is_player_controlled.get(seen.wanted);
			seen.at = step::done;
			::window::request_close();
		}
		break;
	default:
		break;
	}
	if(seen.at != step::done && seen.frames > 3000) {
		seen.failed = "gave up at step " + std::to_string(int(seen.at));
		seen.at = step::done;
		::window::request_close();
	}
}

TEST(console_play_gl, help_stays_in_view_and_tag_makes_the_nation_the_players_in_a_speed_start) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_home home;
	auto s = test_support::running_fixture_state();
	ASSERT_TRUE(s);
	command::install_notice_rows();
	ASSERT_TRUE(s->file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
	engine::start_headless_play(*s, 1);
	ASSERT_FALSE(s->local_player_nation);
	seen = seen_t{};
	seen.wanted = s->container.identity_holder.nation[console::identity_with_tag(*s, "BEL")];
	ASSERT_TRUE(seen.wanted);
	ASSERT_FALSE(s->container.nation.is_player_controlled.get(seen.wanted));
	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 800, 600);
	ASSERT_EQ(exit_code, 0);
	ASSERT_TRUE(seen.failed.empty()) << seen.failed;

	EXPECT_TRUE(seen.opened);
	// The help alone fills more than the log shows, and its last line is in view.
	EXPECT_GT(seen.after_help.lines, seen.after_help.visible);
	EXPECT_TRUE(seen.after_help.newest_in_view()) << "first " << seen.after_help.first << " of " << seen.after_help.lines
		<< ", " << seen.after_help.visible << " shown";
	// The next answer too.
	EXPECT_EQ(seen.last_line, "Switching to @BEL ?YBEL?W");
	EXPECT_TRUE(seen.after_tag.newest_in_view()) << "first " << seen.after_tag.first << " of " << seen.after_tag.lines << ", "
		<< seen.after_tag.visible << " shown";
	EXPECT_EQ(seen.player_after, seen.wanted);
	EXPECT_TRUE(seen.played_after);
}

} // namespace

} // namespace console_play_gl_test
