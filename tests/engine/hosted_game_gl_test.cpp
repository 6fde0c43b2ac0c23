// A network game in the running program on the fixture world: this process hosts it with its window
// open on the front end, a headless client (the program as a child process, with a home of its own)
// joins, the host's lobby lists it, a pushed click on the start button starts the game for both,
// pushed clicks run and pause the days, and the host closes while the client goes on alone until it
// is stopped.
#include <gtest/gtest.h>

#include <SDL.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#include "commands/commands.hpp"
#include "core/network/network_state.hpp"
#include "core/state.hpp"
#include "engine/command_line.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/element.hpp"
#include "gui/windows/frontend/frontend_window.hpp"
#include "gui/windows/frontend/lobby.hpp"
#include "gui/windows/topbar/topbar_window.hpp"
#include "network/network.hpp"
#include "network/notices.hpp"
#include "tests/support/child_program.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace hosted_game_gl_test {

namespace {

using test_support::child_program;
using test_support::environment_with;
using test_support::push_click;
using test_support::push_motion;

constexpr uint64_t step_limit_ms = 20'000;
// The client builds the fixture world's scenario before it dials: slow on a loaded machine.
constexpr uint64_t join_limit_ms = 180'000;
constexpr uint64_t settle_ms = 300; // between the pointer's arrival and the click
constexpr int32_t running_speed = 4;
constexpr int32_t days_to_play = 10;

enum class step { lobby, joining, ready, start_pointed, started, control_pointed, running, pause_pointed, paused,
	draining, done };

struct seen_t {
	step at = step::lobby;
	uint64_t step_ms = 0;
	std::string failed_at; // empty when every step completed
	// The client: started by the frame once the host listens.
	child_program* client = nullptr;
	std::filesystem::path client_folder;
	std::filesystem::path client_output;
	std::vector<std::string> client_arguments;
	std::vector<std::pair<std::string, std::string>> client_variables;
	uint16_t port = 0; // the one the host bound
	bool client_started = false;

	dcon::nation_id host_nation;
	dcon::nation_id client_nation;
	bool client_row_shown = false;
	uint64_t join_ms = 0; // from the client's start to its row in the host's lobby
	int32_t rows_with_client = 0;
	int32_t rows_with_host = 0;
	bool start_usable = false;
	bool started = false;
	sys::date started_on;
	int32_t speed_chosen = 0;
	sys::date paused_on;
	sys::date paused_later;
	bool drained = false;
	int x = 0;
	int y = 0;
	ui::element* pointed = nullptr; // what the pushed motion points at
	std::string pointer_seen; // where the program's pointer was when a click step gave up
} seen;

void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

// The visible player rows of the lobby that show the nation.
int32_t rows_showing(ui::element& e, dcon::nation_id n) {
	if(!e.is_visible())
		return 0;
	int32_t found = 0;
	if(auto* row = dynamic_cast<ui::lobby_player_row*>(&e); row && row->content == n)
		++found;
	for(int32_t i = 0; auto* child = e.child_at(i); ++i)
		found += rows_showing(*child, n);
	return found;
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
void point_at(sys::state& s, ui::element& e, step then) {
	auto const at = test_support::middle_in_window(s, e);
	seen.x = at.x;
	seen.y = at.y;
	seen.pointed = &e;
	push_motion(s, seen.x, seen.y);
	next(then);
}
// Whether the click may go: the pointer came to rest and the frame found the element pointed at under
// it. The display's own pointer events read after the pushed motion (a window of another program
// mapped over this one sends one with the pointer's place before the motion) may have taken the
// program's pointer elsewhere, to the button clicked before: the motion is then pushed again.
bool click_may_go(sys::state& s) {
	return waited(settle_ms) && test_support::pointer_rests_on(s, seen.pointed, seen.x, seen.y);
}
// Gives up a click step that never found its element under the pointer, saying where the pointer was.
void fail_pointing(sys::state& s, char const* what) {
	auto const* u = s.ui_data.under_mouse;
	seen.pointer_seen = "pointed at " + std::to_string(seen.x) + "," + std::to_string(seen.y) + ", the program's pointer at "
		+ std::to_string(s.mouse_state.mouse_x) + "," + std::to_string(s.mouse_state.mouse_y) + ", under it "
		+ (u ? typeid(*u).name() : "nothing");
	fail(what);
}
ui::scene_id installed(sys::state& s) {
	return s.current_scene.installed_id;
}
// The nation of the first connected client slot, as the network pass publishes it.
dcon::nation_id client_slot_nation(sys::state& s) {
	for(auto const& slot : s.network_data.published_slots)
		if(auto const v = slot.playing_as.load(); v != 0)
			return dcon::nation_id(v);
	return dcon::nation_id{};
}
bool any_unsent(sys::state& s) {
	for(auto const& slot : s.network_data.published_slots)
		if(slot.has_unsent.load() != 0)
			return true;
	return false;
}
void write_shot(sys::state& s, char const* variable) {
	if(auto const* out = std::getenv(variable))
		(void)engine::write_back_buffer(s, out);
}
// The speed the top bar shows: the running one, or the one a resume goes back to.
int32_t shown_speed(sys::state& s) {
	return s.game_speed.load() > 0 ? s.game_speed.load() : s.ui_data.paused_game_speed;
}

void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	switch(seen.at) {
	case step::lobby: {
		if(seen.step_ms == 0)
			seen.step_ms = now();
		// The host has taken its nation once it listens.
		auto* front = s.ui_data.nation_picker_root.get();
		bool const shown = front && installed(s) == ui::scene_id::nation_picking
			&& test_support::find_shown<ui::frontend_multiplayer_window>(*front);
		if(shown && s.local_player_nation) {
			seen.host_nation = s.local_player_nation;
			// The host bound its port before it took its nation under the exclusive hold: this shared
			// one sees it.
			seen.port = s.network_data.port;
			auto variables = seen.client_variables;
			variables.emplace_back(engine::port_variable, std::to_string(seen.port));
			seen.client_started = seen.port != 0
				&& seen.client->start(seen.client_folder, seen.client_output, seen.client_arguments,
					environment_with(variables));
			if(!seen.client_started)
				fail("the client could not be started");
			else
				next(step::joining);
		} else if(waited(step_limit_ms)) {
			fail("the host's lobby did not show");
		}
		break;
	}
	case step::joining: {
		auto const n = client_slot_nation(s);
		if(n && s.container.nation.is_player_controlled.get(n))
			seen.rows_with_client = rows_showing(*s.ui_data.nation_picker_root, n);
		if(seen.rows_with_client > 0) {
			seen.rows_with_host = rows_showing(*s.ui_data.nation_picker_root, seen.host_nation);
			seen.client_nation = n;
			seen.client_row_shown = true;
			seen.join_ms = now() - seen.step_ms;
			next(step::ready);
		} else if(!seen.client->running()) {
			fail("the client ended before it joined");
		} else if(waited(join_limit_ms)) {
			fail("the client's row did not show in the host's lobby");
		}
		break;
	}
	case step::ready: {
		auto* play = test_support::find_shown<ui::start_game_button>(*s.ui_data.nation_picker_root);
		if(!play) {
			fail("no start button");
			break;
		}
		// Usable: enabled, and no client still receiving what the host sent it.
		if(!play->disabled && !ui::any_client_pending(s)) {
			seen.start_usable = true;
			write_shot(s, "BRAMO_TEST_PNG_HOSTED_LOBBY");
			point_at(s, *play, step::start_pointed);
		} else if(waited(step_limit_ms)) {
			fail("the start button did not become usable");
		}
		break;
	}
	case step::start_pointed:
		if(!click_may_go(s)) {
			if(waited(step_limit_ms))
				fail_pointing(s, "the start button was never under the pointer");
			break;
		}
		push_click(s, seen.x, seen.y);
		next(step::started);
		break;
	case step::started: {
		if(installed(s) != ui::scene_id::in_game || !s.ui_data.root) {
			if(waited(step_limit_ms))
				fail("the click on the start button did not start the game");
			break;
		}
		if(!seen.started) {
			seen.started = true;
			seen.started_on = s.current_date;
		}
		if(!waited(settle_ms))
			break;
		// Up to the running speed, then resume: a game starts paused.
		auto* up = test_support::find_shown<ui::topbar_speed_up_button>(*s.ui_data.root);
		auto* pause = test_support::find_shown<ui::topbar_pause_button>(*s.ui_data.root);
		if(!up || !pause) {
			fail("no top bar speed or pause button");
			break;
		}
		if(shown_speed(s) < running_speed)
			point_at(s, *up, step::control_pointed);
		else if(s.game_speed.load() <= 0)
			point_at(s, *pause, step::control_pointed);
		else
			next(step::running);
		break;
	}
	case step::control_pointed:
		if(!click_may_go(s)) {
			if(waited(step_limit_ms))
				fail_pointing(s, "the speed button was never under the pointer");
			break;
		}
		push_click(s, seen.x, seen.y);
		next(step::started);
		break;
	case step::running: {
		seen.speed_chosen = s.game_speed.load();
		if(s.current_date.to_raw_value() >= seen.started_on.to_raw_value() + days_to_play) {
			auto* pause = test_support::find_shown<ui::topbar_pause_button>(*s.ui_data.root);
			if(!pause) {
				fail("no pause button");
				break;
			}
			point_at(s, *pause, step::pause_pointed);
		} else if(!seen.client->running()) {
			fail("the client ended while the game ran");
		} else if(waited(60'000)) {
			fail("the host's date did not advance");
		}
		break;
	}
	case step::pause_pointed:
		if(!click_may_go(s)) {
			if(waited(step_limit_ms))
				fail_pointing(s, "the pause button was never under the pointer");
			break;
		}
		push_click(s, seen.x, seen.y);
		next(step::paused);
		break;
	case step::paused:
		if(s.game_speed.load() != 0) {
			if(waited(step_limit_ms))
				fail("the pause button did not pause");
			break;
		}
		// A day under way when the click came may still end.
		if(!waited(500))
			break;
		seen.paused_on = s.current_date;
		next(step::draining);
		break;
	case step::draining:
		// Every byte of the host's ticks has left for the client, and the client had time to run them
		// and to report a difference.
		if(any_unsent(s)) {
			seen.step_ms = now();
			break;
		}
		if(!waited(2'000))
			break;
		seen.drained = true;
		seen.paused_later = s.current_date;
		write_shot(s, "BRAMO_TEST_PNG_HOSTED_GAME");
		seen.at = step::done;
		::window::request_close();
		break;
	case step::done:
		break;
	}
	if(seen.at != step::done && seen.at != step::lobby && seen.at != step::joining && waited(join_limit_ms))
		fail("a step took too long");
}

bool file_exists(std::filesystem::path const& p) {
	std::error_code ec;
	return std::filesystem::exists(p, ec);
}

// Waits until the file holds the text.
bool wait_for_text(std::filesystem::path const& file, std::string const& text, uint64_t ms) {
	auto const until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
	while(test_support::read_file(file).find(text) == std::string::npos) {
		if(std::chrono::steady_clock::now() >= until)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
	return true;
}

// In step: the host fills the state checksum into every day's tick (the daily check), and the client
// compares its own with it each time it runs a tick; a difference writes the client's out-of-sync
// dump into its documents and sends the host a report, which the host (with its window) answers by
// pausing, writing its own dump and a chat notice. The client reads the host's bytes in order and
// runs each command as it reads it, so once it reports the host's close it has run every tick up to
// the host's last date: no dump on either side means that the two states' checksums were equal on
// every day up to that common date.
TEST(hosted_game_gl, a_headless_client_joins_the_hosts_lobby_and_both_play_in_step) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	test_support::temp_dir client_home;
	s->network_mode = sys::network_mode_type::host;
	s->network_data.port = 0; // any free port: never the default one, which other tests use
	s->console_cheats.daily_oos_check = 1;
	s->local_player_nation = dcon::nation_id{}; // the host takes its own when networking starts

	child_program client;
	seen = seen_t{};
	seen.client = &client;
	// It plays the fixture world, as this process does.
	seen.client_folder = test_support::data_path("mini_world");
	seen.client_output = client_home.path() / "output.txt";
	seen.client_arguments = { BRAMO_PATH, "-join", "127.0.0.1", "-headless", "-name", "client" };
	seen.client_variables = { { "HOME", client_home.path().string() },
		{ "XDG_DATA_HOME", (client_home.path() / "data").string() },
		{ "XDG_DOCUMENTS_DIR", (client_home.path() / "docs").string() }, { "BRAMO_MESSAGE_BOXES", "stderr" },
		{ "SDL_AUDIODRIVER", "dummy" } };

	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768);
	// The host closes: its sockets go, as the program's end closes them.
	network::finish(*s, true);
	ASSERT_EQ(exit_code, 0);

	std::printf("port %u; host nation %u, client nation %u, its row after %.1f s; days %u -> %u at speed %d\n",
		unsigned(seen.port), unsigned(seen.host_nation.index()), unsigned(seen.client_nation.index()),
		double(seen.join_ms) / 1000.0, unsigned(seen.started_on.to_raw_value()), unsigned(seen.paused_on.to_raw_value()),
		seen.speed_chosen);
	EXPECT_EQ(seen.failed_at, "") << seen.pointer_seen << "\n" << test_support::read_file(seen.client_output);
	ASSERT_TRUE(seen.client_started);
	EXPECT_TRUE(seen.client_row_shown);
	EXPECT_EQ(seen.rows_with_client, 1);
	EXPECT_EQ(seen.rows_with_host, 1);
	EXPECT_TRUE(seen.host_nation);
	EXPECT_TRUE(seen.client_nation);
	EXPECT_NE(seen.host_nation, seen.client_nation);
	EXPECT_TRUE(seen.start_usable);
	EXPECT_EQ(seen.speed_chosen, running_speed);
	EXPECT_GE(seen.paused_on.to_raw_value(), seen.started_on.to_raw_value() + days_to_play);
	EXPECT_TRUE(seen.drained);
	EXPECT_EQ(seen.paused_later.to_raw_value(), seen.paused_on.to_raw_value()) << "days went on while paused";

	// The client sees the host's close once it has read everything before it, and plays on alone
	// until it is stopped; a termination signal ends it in order.
	bool const saw_close = seen.client_started && wait_for_text(seen.client_output, "Network Error\nNetwork client command receive error: Host game was lost! ", 20'000);
	EXPECT_TRUE(saw_close) << test_support::read_file(seen.client_output);
	bool const still_running = client.running();
	EXPECT_TRUE(still_running) << test_support::read_file(seen.client_output);
	client.signal(SIGTERM);
	bool const ended = client.wait_for(30'000);
	EXPECT_TRUE(ended) << "the client did not end after the termination signal";
	EXPECT_EQ(client.exit_code(), 0) << test_support::read_file(seen.client_output);
	auto const output = test_support::read_file(seen.client_output);
	EXPECT_EQ(output.find("fatal error"), std::string::npos) << output;

	EXPECT_FALSE(file_exists(client_home.path() / "docs/Sorvelin Engine/oos/save.bin")) << "the client found its state out of step";
	EXPECT_FALSE(file_exists(launch.home.dir.path() / "docs/Sorvelin Engine/oos/save.bin"))
		<< "the host had an out-of-sync report";
}

} // namespace

} // namespace hosted_game_gl_test
