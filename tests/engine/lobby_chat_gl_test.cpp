// Chat and the way back to the lobby in the running program on the fixture world: this process hosts
// with its window open, a client in the same process (no window, as a headless one) joins over
// loopback and chats; its lines reach the host's chat log, a line for a third nation does not, and
// the host's pushed clicks start the game and, through the multiplayer window that Tab opens, bring
// both machines back to the lobby.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "core/interface/interface_members.hpp"
#include "core/network/network_state.hpp"
#include "core/state.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/frontend/frontend_window.hpp"
#include "gui/windows/frontend/lobby.hpp"
#include "gui/windows/frontend/multiplayer_window.hpp"
#include "network/network.hpp"
#include "network/notices.hpp"
#include "parsing/text/values.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_steps.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/locales.hpp"

namespace lobby_chat_gl_test {

namespace {

// The time a step may take before the run fails with that step's message; joining has a longer
// limit of its own, 60'000 ms.
constexpr uint64_t step_limit_ms = 20'000;
// How long the pointer has to rest on a button before its click is pushed, and how long the
// started step lasts at least before Tab is pushed.
constexpr uint64_t settle_ms = 300;

// The steps run in this order, and a frame handles one of them. A step is named for what it waits
// for, so the action that brings it about is pushed by the step before.
enum class step { lobby, joining, chatting, ready, start_pointed, started, tab_hides, tab_shows, back_pointed, returned, done };

// What the frame callback and the test share: the callback is a plain function pointer with
// nothing captured, so the progress, the elements aimed at and the results live here and are
// checked once the window loop has returned.
struct seen_t : test_support::step_run<step, step::done> {
	// Not owned: the test holds the state, which has to outlive the window loop.
	sys::state* client = nullptr;
	dcon::nation_id host_nation;
	dcon::nation_id client_nation;
	dcon::nation_id third_nation;
	std::vector<std::string> host_log;   // the bodies of the host's chat log, once the last line came
	std::vector<std::string> client_ring; // the bodies the client keeps
	bool both_in_game = false;
	bool join_line_shown = false; // the host's log names the client as joined
	bool shown_in_game = false; // the multiplayer window, shown in a network game from its start
	bool tab_hid = false;
	bool both_in_lobby = false;
	int x = 0;
	int y = 0;
	ui::element* pointed = nullptr;
} seen;

// Both are handed to run_in_fixture_window along with frame, and have to be set before the first
// frame, which calls them without a check.
void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

// Pushes the motion alone and leaves the click to the step `then`, so that the program runs frames
// with the pointer on the element before the button is pressed.
void point_at(sys::state& s, ui::element& e, step then) {
	auto const at = test_support::middle_in_window(s, e);
	seen.x = at.x;
	seen.y = at.y;
	seen.pointed = &e;
	test_support::push_motion(s, seen.x, seen.y);
	seen.next(then);
}
bool click_may_go(sys::state& s) {
	return seen.waited(settle_ms) && test_support::pointer_rests_on(s, seen.pointed, seen.x, seen.y);
}
ui::scene_id installed(sys::state& s) {
	return s.current_scene.installed_id;
}
// Takes the first published slot with a nonzero entry, which is enough with a single client, and
// gives an invalid id while there is none. The joining step compares the result with the client's
// own nation.
dcon::nation_id client_slot_nation(sys::state& s) {
	for(auto const& slot : s.network_data.published_slots)
		if(auto const v = slot.playing_as.load(); v != 0)
			return dcon::nation_id(v);
	return dcon::nation_id{};
}
std::string tag_of(sys::state const& s, dcon::nation_id n) {
	auto const identity = s.container.identity_holder_of_nation(n);
	return nations::identifying_int_to_tag(s.container.national_identity.identifying_int[dcon::national_identity_id(identity.value)]);
}
// What the chat entry does with a typed line, on the client.
void client_types(std::string_view line) {
	auto& c = *seen.client;
	// The plan may cut a line into several pieces; they share one target and are posted in order
	// under the client's nation.
	auto const plan = ui::plan_chat_message(c, line);
	for(auto const& piece : plan.pieces)
		command::post::chat_message(c, c.local_player_nation, piece, plan.target);
}
// The bodies of the lines the client typed, oldest first (not its join notice).
std::vector<std::string> client_lines(std::vector<ui::chat_message> const& items) {
	std::vector<std::string> out;
	// The join notice carries the client's nation as its source too, so it is told apart by its
	// text. That text begins with the player name set in the lobby step; the two have to change
	// together.
	for(auto const& m : items)
		if(m.source == seen.client_nation && m.body != "client joined the game.")
			out.push_back(m.body);
	return out;
}
// The window's picture, when the variable names a file (to look at what the player sees).
void write_shot(sys::state& s, char const* variable) {
	if(auto const* out = std::getenv(variable))
		(void)engine::write_back_buffer(s, out);
}
void push_tab() {
	for(auto const type : { SDL_KEYDOWN, SDL_KEYUP }) {
		SDL_Event e{};
		e.type = type;
		e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
		e.key.keysym.sym = SDLK_TAB;
		e.key.keysym.scancode = SDL_SCANCODE_TAB;
		// SDL copies the event into its queue, so the local one may go out of scope.
		SDL_PushEvent(&e);
	}
}

void frame(sys::state& s) {
	// The program's own work comes first, so the steps below look at the state this frame left
	// behind.
	program_frame(s);
	program_submit(s);
	// The client has no loop of its own, so its network is driven from here, once per host frame.
	// The lobby step is left out because network::init has not run for the client until that step
	// ends.
	if(seen.client && seen.at != step::lobby)
		network::send_and_receive_commands(*seen.client);
	auto* front = s.ui_data.nation_picker_root.get();
	switch(seen.at) {
	case step::lobby: {
		// The first step's time counts from the first frame, not from the reset in the test, so a
		// slow start of the window does not use up its limit.
		if(seen.step_ms == 0)
			seen.step_ms = seen.now();
		bool const shown = front && installed(s) == ui::scene_id::nation_picking
			&& test_support::find_shown<ui::frontend_multiplayer_window>(*front);
		// The test sets the port to 0, so a nonzero value is the port the host really got, and the
		// client needs it to connect.
		if(shown && s.local_player_nation && s.network_data.port != 0) {
			seen.host_nation = s.local_player_nation;
			auto& c = *seen.client;
			c.network_mode = sys::network_mode_type::client;
			c.network_data.port = s.network_data.port;
			c.network_data.ip_address = "127.0.0.1";
			std::memcpy(c.network_data.player_name.data(), "client", 6);
			network::init(c);
			seen.next(step::joining);
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("the host's lobby did not show");
		}
		break;
	}
	case step::joining: {
		auto const n = client_slot_nation(s);
		// Both sides have to agree before anything is typed: the host's slot and the client name
		// the same nation, the handshake is back at 0 and no save stream is left.
		if(n && seen.client->local_player_nation == n && seen.client->network_data.handshake == 0
			&& !seen.client->network_data.save_stream) {
			seen.client_nation = n;
			for(auto const other : s.nations_by_rank) {
				if(other != seen.host_nation && other != seen.client_nation) {
					seen.third_nation = other;
					break;
				}
			}
			// The order matters: the line for everyone goes last, so once it shows in the host's
			// log, a leaked first line would be there as well. Of the three lines typed, the host
			// should show two. The spaces around the second are expected to be gone from both
			// logs.
			client_types("@" + tag_of(s, seen.third_nation) + " only for the third");
			client_types("  @" + tag_of(s, seen.host_nation) + " for the host  ");
			client_types("hello everyone");
			seen.next(step::chatting);
		} else if(seen.waited(60'000)) {
			seen.fail("the client did not join");
		}
		break;
	}
	case step::chatting: {
		auto* window = front ? test_support::find_shown<ui::multiplayer_lobby_window>(*front) : nullptr;
		if(!window || !window->chat) {
			seen.fail("the lobby shows no multiplayer window with a chat log");
			break;
		}
		// Brings the chat's items up to date before they are read in this frame.
		window->dispatch_update(s);
		auto const shown = client_lines(window->chat->items);
		for(auto const& m : window->chat->items)
			seen.join_line_shown = seen.join_line_shown || (m.source == seen.client_nation && m.body == "client joined the game.");
		if(!shown.empty() && shown.back() == "hello everyone") {
			seen.host_log = shown;
			std::vector<ui::chat_message> ring;
			ui::fill_chat_items(*seen.client, ring, ui::chat_ring_size);
			seen.client_ring = client_lines(ring);
			write_shot(s, "BRAMO_TEST_PNG_LOBBY_CHAT");
			seen.next(step::ready);
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("the client's line did not reach the host's chat log");
		}
		break;
	}
	case step::ready: {
		auto* play = test_support::find_shown<ui::start_game_button>(*front);
		if(play && !play->disabled && !ui::any_client_pending(s))
			point_at(s, *play, step::start_pointed);
		else if(seen.waited(step_limit_ms))
			seen.fail("the start button did not become usable");
		break;
	}
	case step::start_pointed:
		if(click_may_go(s)) {
			test_support::push_click(s, seen.x, seen.y);
			seen.next(step::started);
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("the start button was never under the pointer");
		}
		break;
	case step::started:
		// The host is judged by the scene its window has installed, the client by its current
		// scene, as it has no window. The root is needed by the later steps, which search it for
		// the button.
		if(installed(s) == ui::scene_id::in_game && s.ui_data.root && seen.client->current_scene.id == ui::scene_id::in_game) {
			seen.both_in_game = true;
			if(seen.waited(settle_ms)) {
				auto const* window = ui::window_of(s, ui::window_id::ingame_lobby);
				seen.shown_in_game = window && window->is_visible();
				// Tab toggles the window, which is shown at this point: this press should hide it
				// and the next one bring it back.
				push_tab();
				seen.next(step::tab_hides);
			}
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("the click on the start button did not start the game on both machines");
		}
		break;
	case step::tab_hides: {
		auto const* window = ui::window_of(s, ui::window_id::ingame_lobby);
		if(window && !window->is_visible()) {
			seen.tab_hid = true;
			push_tab();
			seen.next(step::tab_shows);
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("Tab did not hide the multiplayer window");
		}
		break;
	}
	case step::tab_shows: {
		// The search finds shown elements, so finding the button also proves that the window is
		// back.
		auto* back = test_support::find_shown<ui::back_to_lobby_button>(*s.ui_data.root);
		if(back && !back->disabled) {
			write_shot(s, "BRAMO_TEST_PNG_INGAME_CHAT");
			point_at(s, *back, step::back_pointed);
		}
		else if(seen.waited(step_limit_ms))
			seen.fail("Tab did not show the multiplayer window with its back button");
		break;
	}
	case step::back_pointed:
		if(click_may_go(s)) {
			test_support::push_click(s, seen.x, seen.y);
			seen.next(step::returned);
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("the back button was never under the pointer");
		}
		break;
	case step::returned:
		if(installed(s) == ui::scene_id::nation_picking && seen.client->current_scene.id == ui::scene_id::nation_picking) {
			seen.both_in_lobby = true;
			seen.at = step::done;
			::window::request_close();
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("the back button did not return both machines to the lobby");
		}
		break;
	case step::done:
		break;
	}
}

TEST(lobby_chat_gl, a_clients_chat_reaches_the_host_and_the_back_button_returns_both_to_the_lobby) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	auto client = test_support::running_fixture_state();
	ASSERT_TRUE(client);
	s->network_mode = sys::network_mode_type::host;
	s->network_data.port = 0; // any free port
	// Cleared so that the lobby step, which waits for a nation, cannot pass on one left from
	// loading.
	s->local_player_nation = dcon::nation_id{};
	// The reset comes before the client is set, since it would clear the pointer.
	seen = seen_t{};
	seen.client = client.get();

	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768);
	// Both networks are finished before the first assertion on the run, so a failed exit code does
	// not leave them open.
	network::finish(*client, false);
	network::finish(*s, true);
	ASSERT_EQ(exit_code, 0);
	EXPECT_EQ(seen.failed_at, "");
	// The host's log: the line for it and the line for everyone, not the third nation's.
	EXPECT_EQ(seen.host_log, (std::vector<std::string>{ "@" + tag_of(*s, seen.host_nation) + " for the host", "hello everyone" }));
	// The sender keeps every line it sent.
	EXPECT_EQ(seen.client_ring, (std::vector<std::string>{ "@" + tag_of(*s, seen.third_nation) + " only for the third",
		"@" + tag_of(*s, seen.host_nation) + " for the host", "hello everyone" }));
	EXPECT_TRUE(seen.both_in_game);
	EXPECT_TRUE(seen.join_line_shown);
	EXPECT_TRUE(seen.shown_in_game);
	EXPECT_TRUE(seen.tab_hid);
	EXPECT_TRUE(seen.both_in_lobby);
}

} // namespace

} // namespace lobby_chat_gl_test
