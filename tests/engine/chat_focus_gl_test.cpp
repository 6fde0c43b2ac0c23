// The chat entry's keyboard focus in the running program on the fixture world, driven by pushed key,
// text and pointer events: the entry has the keyboard exactly while its multiplayer window is shown,
// whichever element Tab came from. In a hosted lobby the window starts shown without the focus, so
// typing and Enter there send nothing; in single player, Tab, a click on the map and Tab again leave
// the space key to the pause button.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "commands/commands.hpp"
#include "core/interface/interface_members.hpp"
#include "core/network/network_state.hpp"
#include "core/state.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/frontend/multiplayer_window.hpp"
#include "network/network.hpp"
#include "tests/support/chat_lines.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_steps.hpp"
#include "tests/support/running_window.hpp"

namespace chat_focus_gl_test {

namespace {

// Each test hands the fixture window a frame callback that runs the program's own frame and submit
// and then works on one step of a small state machine. A step waits until the program has reached
// the state it needs, notes what it sees, pushes the next SDL events and moves on; those events
// are handled in a later frame. The callbacks carry no data of their own, so the notes live in
// lobby_seen and solo_seen, which the tests reset before the run and check once the window has
// closed.
constexpr uint64_t step_limit_ms = 20'000;
// Where the right outcome is that nothing changes, as with keys typed into a hidden window, there
// is no state to wait for, so the step lets this much time pass before it looks.
constexpr uint64_t settle_ms = 300;

void push_key(SDL_Keycode k, SDL_Scancode code) {
	for(auto const type : { SDL_KEYDOWN, SDL_KEYUP }) {
		SDL_Event e{};
		e.type = type;
		e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
		e.key.keysym.sym = k;
		e.key.keysym.scancode = code;
		SDL_PushEvent(&e);
	}
}
void push_tab() {
	push_key(SDLK_TAB, SDL_SCANCODE_TAB);
}
void push_enter() {
	push_key(SDLK_RETURN, SDL_SCANCODE_RETURN);
}
// A typed character arrives as its key and then its text, as a keyboard sends them.
void push_typed(std::string_view line) {
	for(char const c : line) {
		// SDL's keycodes for lower-case letters and the space are their character codes: 'a' gives
		// SDLK_a (97) and ' ' gives SDLK_SPACE (32). A capital letter would name no key this way.
		push_key(SDL_Keycode(c), SDL_SCANCODE_UNKNOWN);
		SDL_Event e{};
		e.type = SDL_TEXTINPUT;
		// One byte goes into each event, so the line must be ASCII; a multi-byte UTF-8 character
		// would be split over several events.
		e.text.text[0] = c;
		SDL_PushEvent(&e);
	}
}

// A null from window_of stays null through the cast, and a window of another type becomes null.
// The frame callbacks test for it in their early steps only, since later steps are reached only
// after the entry was found.
ui::multiplayer_lobby_window* lobby_window(sys::state& s, ui::window_id id) {
	return dynamic_cast<ui::multiplayer_lobby_window*>(ui::window_of(s, id));
}
using test_support::chat_bodies;

// Nothing here assigns these two: run_in_fixture_window receives them and has to set them before
// the first frame, because the callbacks call them unchecked.
void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

// ---- a hosted lobby

enum class lobby_step { start, hidden, typed_unseen, shown, typed, done };

// Each default is the opposite of what the test expects, so a step that never ran shows up as a
// failed check: focus_at_start begins true, and the entry's text begins as "?" where an empty one
// is wanted.
struct lobby_seen_t : test_support::step_run<lobby_step, lobby_step::done> {
	bool shown_at_start = false;
	bool focus_at_start = true;
	bool hidden_without_focus = false;
	bool shown_with_focus = false;
	std::string entry_after_unseen_typing = "?";
	std::vector<std::string> lines_at_end;
} lobby_seen;

void lobby_frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	auto& seen = lobby_seen;
	auto* window = lobby_window(s, ui::window_id::frontend_chat);
	auto* entry = window ? window->chat_entry : nullptr;
	switch(seen.at) {
	case lobby_step::start:
		// The first step is not entered through next(), so it takes its start time on its first
		// frame; both waits below count from there.
		if(seen.step_ms == 0)
			seen.step_ms = seen.now();
		// The test cleared the nation and the port before the run, so values here mean that the
		// host now has a nation and an open port.
		if(s.current_scene.installed_id == ui::scene_id::nation_picking && entry && s.local_player_nation
			&& s.network_data.port != 0 && seen.waited(settle_ms)) {
			seen.shown_at_start = window->is_visible();
			seen.focus_at_start = s.ui_data.edit_target != nullptr;
			push_tab();
			seen.next(lobby_step::hidden);
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("the hosted lobby did not start");
		}
		break;
	case lobby_step::hidden:
		if(!window->is_visible()) {
			seen.hidden_without_focus = s.ui_data.edit_target == nullptr;
			push_typed("abc");
			push_enter();
			seen.next(lobby_step::typed_unseen);
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("Tab did not hide the multiplayer window");
		}
		break;
	case lobby_step::typed_unseen:
		if(seen.waited(settle_ms)) {
			seen.entry_after_unseen_typing = entry->text;
			push_tab();
			seen.next(lobby_step::shown);
		}
		break;
	case lobby_step::shown:
		if(window->is_visible()) {
			// Compared with the entry itself, as focus on another edit box would also make the
			// target non-null.
			seen.shown_with_focus = s.ui_data.edit_target == entry;
			push_typed("hi");
			push_enter();
			seen.next(lobby_step::typed);
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("Tab did not show the multiplayer window again");
		}
		break;
	case lobby_step::typed: {
		auto const lines = chat_bodies(s);
		if(!lines.empty() && lines.back() == "hi") {
			seen.lines_at_end = lines;
			seen.at = lobby_step::done;
			::window::request_close();
		} else if(seen.waited(step_limit_ms)) {
			// Kept on a timeout too: the test only EXPECTs an empty failed_at, so its checks on
			// the lines still run and show what arrived instead.
			seen.lines_at_end = lines;
			seen.fail("the line typed into the shown entry was not sent");
		}
		break;
	}
	case lobby_step::done:
		break;
	}
}

TEST(chat_focus_gl, in_a_hosted_lobby_the_shown_window_has_no_focus_and_typing_after_tab_hides_it_sends_nothing) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch(test_support::running_fixture::pointer_use::none);
	ASSERT_TRUE(launch);
	auto& s = *launch.state;
	s.network_mode = sys::network_mode_type::host;
	s.network_data.port = 0; // any free port
	s.local_player_nation = dcon::nation_id{};
	// Without the reset, a repeated run in the same process would begin at the done step and never
	// ask the window to close.
	lobby_seen = lobby_seen_t{};
	int const exit_code = test_support::run_in_fixture_window(s, &lobby_frame, program_frame, program_submit, 1024, 768);
	// Comes before the assertions, because a failing ASSERT returns from the test and would leave
	// the network running.
	network::finish(s, true);
	ASSERT_EQ(exit_code, 0);
	EXPECT_EQ(lobby_seen.failed_at, "");
	EXPECT_TRUE(lobby_seen.shown_at_start);
	EXPECT_FALSE(lobby_seen.focus_at_start);
	EXPECT_TRUE(lobby_seen.hidden_without_focus);
	// Keys typed while the window is hidden reach no entry, and Enter sends nothing: the line typed
	// after it, sent in order behind anything sent before, arrived, and "abc" never did.
	EXPECT_EQ(lobby_seen.entry_after_unseen_typing, "");
	EXPECT_TRUE(lobby_seen.shown_with_focus);
	// Must stop the test on an empty list, since back() below needs at least one line.
	ASSERT_FALSE(lobby_seen.lines_at_end.empty());
	EXPECT_EQ(lobby_seen.lines_at_end.back(), "hi");
	EXPECT_EQ(std::count(lobby_seen.lines_at_end.begin(), lobby_seen.lines_at_end.end(), "abc"), 0);
}

// ---- single player in game

enum class solo_step { start, in_game, shown, pointed, clicked, hidden, spaced, done };

struct solo_seen_t : test_support::step_run<solo_step, solo_step::done> {
	bool hidden_at_start = false;
	bool shown_with_focus = false;
	bool click_took_focus = false;
	bool hidden_without_focus = false;
	// Stays -1 if the step that reads the speed is never reached; the test requires at least 0
	// before it compares the two speeds.
	int32_t speed_before_space = -1;
	int32_t speed_after_space = -1;
	std::string entry_after_space = "?";
	size_t candidate = 0;
	int x = 0;
	int y = 0;
} solo_seen;

// Places on the map where a click may go; the first with no element under the pointer is taken.
constexpr SDL_Point map_candidates[] = { { 512, 420 }, { 300, 420 }, { 720, 420 }, { 512, 250 }, { 200, 300 }, { 850, 300 } };

// The click has to come between the two Tabs: it takes the focus from the entry, so the second Tab
// arrives with no edit target and must still hide the window.
void solo_frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	auto& seen = solo_seen;
	auto* window = lobby_window(s, ui::window_id::ingame_lobby);
	auto* entry = window ? window->chat_entry : nullptr;
	switch(seen.at) {
	case solo_step::start:
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		seen.next(solo_step::in_game);
		break;
	case solo_step::in_game:
		if(s.current_scene.installed_id == ui::scene_id::in_game && entry && seen.waited(settle_ms)) {
			seen.hidden_at_start = !window->is_visible();
			push_tab();
			seen.next(solo_step::shown);
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("the game did not start");
		}
		break;
	case solo_step::shown:
		if(window->is_visible()) {
			seen.shown_with_focus = s.ui_data.edit_target == entry;
			seen.x = map_candidates[0].x;
			seen.y = map_candidates[0].y;
			test_support::push_motion(s, seen.x, seen.y);
			seen.next(solo_step::pointed);
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("Tab did not show the multiplayer window");
		}
		break;
	case solo_step::pointed:
		// The position shows that the motion event was handled; the further wait gives under_mouse
		// time to follow it.
		if(s.mouse_state.mouse_x == seen.x && s.mouse_state.mouse_y == seen.y && seen.waited(settle_ms)) {
			if(s.ui_data.under_mouse == nullptr) {
				test_support::push_click(s, seen.x, seen.y);
				seen.next(solo_step::clicked);
			} else if(++seen.candidate < std::size(map_candidates)) {
				// If (512, 420) is covered, candidate goes from 0 to 1 and the pointer moves to
				// (300, 420). After the sixth place it would become 6, the size of the table, and
				// the run fails.
				seen.x = map_candidates[seen.candidate].x;
				seen.y = map_candidates[seen.candidate].y;
				test_support::push_motion(s, seen.x, seen.y);
				seen.next(solo_step::pointed);
			} else {
				seen.fail("no place of the map was free of elements");
			}
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("the pointer did not reach the map");
		}
		break;
	case solo_step::clicked:
		if(seen.waited(settle_ms)) {
			seen.click_took_focus = s.ui_data.edit_target == nullptr;
			push_tab();
			seen.next(solo_step::hidden);
		}
		break;
	case solo_step::hidden:
		if(!window->is_visible()) {
			seen.hidden_without_focus = s.ui_data.edit_target == nullptr;
			seen.speed_before_space = s.game_speed.load();
			// Sends the key and its text: the key can reach the pause button, while the text would
			// land in the entry if it still had the focus.
			push_typed(" ");
			seen.next(solo_step::spaced);
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("Tab did not hide the multiplayer window");
		}
		break;
	case solo_step::spaced:
		if(seen.waited(settle_ms)) {
			seen.speed_after_space = s.game_speed.load();
			seen.entry_after_space = entry->text;
			seen.at = solo_step::done;
			::window::request_close();
		}
		break;
	case solo_step::done:
		break;
	}
}

TEST(chat_focus_gl, in_single_player_tab_a_map_click_and_tab_leave_the_space_key_to_the_pause_button) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	launch.play_first_by_rank();
	auto& s = *launch.state;
	solo_seen = solo_seen_t{};
	int const exit_code = test_support::run_in_fixture_window(s, &solo_frame, program_frame, program_submit, 1024, 768);
	ASSERT_EQ(exit_code, 0);
	EXPECT_EQ(solo_seen.failed_at, "");
	EXPECT_TRUE(solo_seen.hidden_at_start);
	EXPECT_TRUE(solo_seen.shown_with_focus);
	EXPECT_TRUE(solo_seen.click_took_focus);
	EXPECT_TRUE(solo_seen.hidden_without_focus);
	// The space went to the pause button, which turned a running game to pause or a paused one on.
	ASSERT_GE(solo_seen.speed_before_space, 0);
	// Only whether each speed is zero counts: 0 to 3 and 3 to 0 pass, 3 to 4 and 0 to 0 fail. The
	// test therefore need not know whether the game starts paused.
	EXPECT_NE(solo_seen.speed_after_space == 0, solo_seen.speed_before_space == 0);
	EXPECT_EQ(solo_seen.entry_after_space, "");
}

} // namespace

} // namespace chat_focus_gl_test
