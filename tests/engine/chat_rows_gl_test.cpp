// Chat lines that wrap, in the running program on the fixture world with its fonts: a named player's
// whole 41-byte pieces are wider than the fixture's 350-pixel chat text, and every row of the
// multiplayer window's log and of the chat over the map is as tall as its lines, shows its whole
// line and stays inside its list, below the row before it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "core/interface/interface_members.hpp"
#include "core/network/network_state.hpp"
#include "core/state.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/frontend/multiplayer_window.hpp"
#include "network/notices.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/chat_lines.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_steps.hpp"
#include "tests/support/glyph_text.hpp"
#include "tests/support/running_window.hpp"

namespace chat_rows_gl_test {

namespace {

// Posts four known chat lines under a known player name, opens the multiplayer window and copies
// out what each visible row draws and where it lies. The frame callback walks through the steps
// and fills seen, with shown_rows measuring the live lists; after the window has closed,
// expect_whole_rows compares the copies with bodies. The lines must have arrived before Tab is
// pushed, and the window must have been shown for a while before the rows are measured.
constexpr uint64_t step_limit_ms = 20'000;
constexpr uint64_t settle_ms = 300;

// The two wide lines stand between two short ones, so tall rows have neighbours both above and
// below them.
std::vector<std::string> const bodies = { "short", std::string(41, 'W'), std::string(41, 'M'), "bye" };

// What a shown chat row holds: the characters of its text's lines that end inside the text's box,
// and where the row lies in its list.
struct row_view {
	std::string drawn;
	int32_t lines = 0;
	int32_t top = 0;
	int32_t bottom = 0;
	bool text_inside_row = true;
};
using chat_list = ui::listbox<ui::chat_entry_row, ui::chat_message>;
std::vector<row_view> shown_rows(sys::state& s, chat_list& list) {
	std::vector<row_view> out;
	test_support::glyph_text glyphs;
	for(auto* row : list.rows) {
		// Leaving out hidden rows makes the size of the result the number of lines shown, from
		// which expect_whole_rows works out which bodies they are.
		if(!row->is_visible())
			continue;
		row_view v;
		v.top = row->base_data.position_y;
		v.bottom = row->base_data.position_y + row->base_data.size_y;
		for(auto* t : test_support::all_of<ui::chat_message_text>(*row)) {
			v.text_inside_row = v.text_inside_row && t->base_data.position_y + t->base_data.size_y <= row->base_data.size_y;
			// The shadow's box was checked above, but its characters are skipped, as they would
			// otherwise stand in drawn a second time.
			if(dynamic_cast<ui::chat_message_shadow_text*>(t))
				continue;
			v.lines = t->text_layout.number_of_lines;
			// A line counts only if its lower edge lies in the box, with half a pixel for
			// rounding. In a box 40 high with lines of 20, those at y 0 and 20 count, and one at
			// 40 would end at 60 and be left out.
			for(auto const& c : t->text_layout.chunks)
				if(float(c.y) + t->line_height <= float(t->base_data.size_y) + 0.5f)
					v.drawn += glyphs.of(c, s, ui::definition_font(t->base_data));
		}
		out.push_back(v);
	}
	return out;
}

enum class step { start, in_game, posted, shown, done };

struct seen_t : test_support::step_run<step, step::done> {
	int32_t log_height = 0;
	int32_t map_list_height = 0;
	std::vector<row_view> log_rows;
	std::vector<row_view> map_rows;
} seen;

void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	auto* window = dynamic_cast<ui::multiplayer_lobby_window*>(ui::window_of(s, ui::window_id::ingame_lobby));
	switch(seen.at) {
	case step::start:
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		seen.next(step::in_game);
		break;
	case step::in_game:
		if(s.current_scene.installed_id == ui::scene_id::in_game && window && window->chat) {
			network::name_block name{};
			// The ten letters are copied without a terminator, into a block that starts out
			// zeroed. Shown as "Wilhelmina: ", the name adds 12 characters to a body of 41, which
			// makes a line of 53.
			std::memcpy(name.data(), "Wilhelmina", 10);
			s.network_data.player_names[s.local_player_nation] = name;
			for(auto const& b : bodies)
				command::post::chat_message(s, s.local_player_nation, b, {});
			seen.next(step::posted);
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("the game did not start");
		}
		break;
	case step::posted:
		// Compares the whole list, so all four lines must be there, in order and with nothing else
		// among them.
		if(test_support::chat_bodies(s) == bodies) {
			SDL_Event e{};
			e.type = SDL_KEYDOWN;
			e.key.keysym.sym = SDLK_TAB;
			SDL_PushEvent(&e);
			seen.next(step::shown);
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("the chat lines did not arrive");
		}
		break;
	case step::shown:
		if(window->is_visible() && seen.waited(settle_ms)) {
			// With the variable set to a path, the frame is also written there as a picture; the
			// test's result does not depend on it.
			if(auto const* png = std::getenv("BRAMO_TEST_PNG_CHAT_ROWS"))
				(void)engine::write_back_buffer(s, png);
			seen.log_height = window->chat->base_data.size_y;
			seen.log_rows = shown_rows(s, *window->chat);
			// If the cast fails, map_rows stays empty and expect_whole_rows reports it.
			if(auto* over_map = dynamic_cast<ui::ingame_chat_list*>(ui::window_of(s, ui::window_id::chat))) {
				seen.map_list_height = over_map->base_data.size_y;
				seen.map_rows = shown_rows(s, *over_map);
			}
			seen.at = step::done;
			::window::request_close();
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("Tab did not show the multiplayer window");
		}
		break;
	case step::done:
		break;
	}
}

void expect_whole_rows(std::vector<row_view> const& rows, int32_t list_height, char const* list) {
	ASSERT_FALSE(rows.empty()) << list;
	bool wrapped = false;
	// With three rows shown of the four bodies, row 0 is compared with bodies[4 - 3 + 0], the line
	// of W, and row 2 with "bye".
	for(size_t k = 0; k < rows.size(); ++k) {
		auto const& r = rows[k];
		// The newest lines, in order, each whole.
		EXPECT_EQ(r.drawn, "Wilhelmina: " + bodies[bodies.size() - rows.size() + k]) << list << " row " << k;
		EXPECT_TRUE(r.text_inside_row) << list << " row " << k;
		EXPECT_GE(r.top, 0) << list << " row " << k;
		EXPECT_LE(r.bottom, list_height) << list << " row " << k;
		if(k > 0) {
			// Rows may touch: one at 0 with height 20 has its bottom at 20, and the next may start
			// at 20.
			EXPECT_GE(r.top, rows[k - 1].bottom) << list << " row " << k << " lies over the row before it";
		}
		wrapped = wrapped || r.lines > 1;
	}
	EXPECT_TRUE(wrapped) << list << ": no line wrapped, the test shows nothing";
}

TEST(chat_rows_gl, a_line_that_wraps_makes_its_row_taller_and_stays_inside_it) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch(test_support::running_fixture::pointer_use::none);
	ASSERT_TRUE(launch);
	launch.play_first_by_rank();
	auto& s = *launch.state;
	seen = seen_t{};
	int const exit_code = test_support::run_in_fixture_window(s, &frame, program_frame, program_submit, 1024, 768);
	ASSERT_EQ(exit_code, 0);
	// Stops here after a failed step, because the rows would be empty and both lists would only
	// add failures that follow from it.
	ASSERT_EQ(seen.failed_at, "");
	expect_whole_rows(seen.log_rows, seen.log_height, "the window's log");
	expect_whole_rows(seen.map_rows, seen.map_list_height, "the chat over the map");
}

} // namespace

} // namespace chat_rows_gl_test
