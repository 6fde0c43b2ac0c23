// A client whose host dies, in the running program on the fixture world: a headless host (the program
// as a child process, with a home of its own) runs its game, this process joins it with its window
// open, the host is killed, and the popup that says so, and that the game goes on alone, stays drawn
// in front of a battle's popup the game opens after it; after a pushed click on the popup's OK the
// client's days go on alone and a pushed speed key changes its speed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "core/network/network_state.hpp"
#include "core/state.hpp"
#include "engine/command_line.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/frame/popup.hpp"
#include "gui/framework/element.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/military/combat_end_popup.hpp"
#include "network/network.hpp"
#include "tests/support/child_program.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_steps.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace lost_host_gl_test {

namespace {

using test_support::child_program;
using test_support::environment_with;

constexpr uint64_t step_limit_ms = 20'000;
constexpr uint64_t join_limit_ms = 180'000;
constexpr uint64_t settle_ms = 300;
constexpr int32_t host_speed = 4;

enum class step { joining, playing, killed, shown, covered, ok_pointed, after_ok, key_pushed, done };

struct seen_t : test_support::step_run<step, step::done> {
	child_program* host = nullptr;
	sys::date in_game_on;
	dcon::nation_id nation;
	bool popup_shown = false;
	std::string popup_text;
	int popup_lines = 0;
	// The popup's background left of its OK, before and after the battle's popup opened over its place.
	gltest::rgba patch_before;
	gltest::rgba patch_after;
	bool battle_popup_shown = false;
	bool popup_in_front = false;
	ui::element* popup = nullptr;
	bool alone = false;
	sys::date after_ok_on;
	sys::date later_on;
	int32_t speed_before = 0;
	int32_t speed_after = 0;
	bool multiplayer_window_shown = true;
	int x = 0;
	int y = 0;
	ui::element* pointed = nullptr;
} seen;

void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

bool shown(sys::state& s, ui::window_id id) {
	auto* w = ui::window_of(s, id);
	return w && w->is_visible();
}

// The mean colour of a 40 x 20 patch of the popup's background, left of its OK button.
gltest::rgba popup_patch(sys::state& s, ui::element const& popup) {
	float const scale = ::window::interface_scale(s);
	auto const at = ui::absolute_position(s, popup);
	auto const pixels = gltest::back_buffer_rect(int(float(at.x + 30) * scale), int(float(at.y + 165) * scale), int(40 * scale),
		int(20 * scale), s.window_size.y_size);
	int r = 0, g = 0, b = 0;
	for(auto const p : pixels) {
		r += p.r;
		g += p.g;
		b += p.b;
	}
	int const n = std::max<int>(int(pixels.size()), 1);
	return gltest::rgba{uint8_t(r / n), uint8_t(g / n), uint8_t(b / n), 255};
}

void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	switch(seen.at) {
	case step::joining:
		if(seen.step_ms == 0)
			seen.step_ms = seen.now();
		if(s.current_scene.installed_id == ui::scene_id::in_game && s.ui_data.root) {
			seen.in_game_on = s.current_date;
			seen.next(step::playing);
		} else if(!seen.host->running()) {
			seen.fail("the host ended before the client joined");
		} else if(seen.waited(join_limit_ms)) {
			seen.fail("the client did not reach the host's game");
		}
		break;
	case step::playing:
		// Two of the host's days ran here: its game arrived and goes on.
		if(s.current_date.to_raw_value() >= seen.in_game_on.to_raw_value() + 2) {
			seen.nation = s.local_player_nation;
			seen.host->signal(SIGKILL);
			seen.next(step::killed);
		} else if(seen.waited(60'000)) {
			seen.fail("the host's days did not reach the client");
		}
		break;
	case step::killed: {
		auto* popup = ui::window_of(s, ui::window_id::info_popup);
		auto* ok = popup && popup->is_visible() ? test_support::find_shown<ui::generic_close_button>(*popup) : nullptr;
		if(ok) {
			auto* info = static_cast<ui::info_popup*>(popup);
			seen.popup_shown = info->title_text == "Network Error";
			seen.popup_text = info->description_text;
			if(info->description && info->description->text_area)
				seen.popup_lines = info->description->text_area->text_layout.number_of_lines;
			seen.popup = popup;
			seen.pointed = ok;
			seen.next(step::shown);
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("no popup after the host was killed");
		}
		break;
	}
	case step::shown:
		// Its background is read once its lines have settled: on a slow frame the first one may
		// still lay them out.
		if(!seen.waited(settle_ms))
			break;
		seen.patch_before = popup_patch(s, *seen.popup);
		// A battle ends: its popup opens at the next update, over the place of this one.
		(void)s.naval_battle_reports.push(military::naval_battle_report{});
		s.ui_refresh_requested.store(1);
		seen.next(step::covered);
		break;
	case step::covered: {
		auto* battle = s.ui_data.root ? test_support::find_shown<ui::naval_combat_end_popup>(*s.ui_data.root) : nullptr;
		if(!battle || !seen.waited(settle_ms)) {
			if(seen.waited(step_limit_ms))
				seen.fail("the battle's popup did not open");
			break;
		}
		seen.battle_popup_shown = true;
		seen.popup_in_front = s.ui_data.root->child_at(0) == seen.popup;
		seen.patch_after = popup_patch(s, *seen.popup);
		test_support::write_shot(s, "BRAMO_TEST_PNG_LOST_HOST_POPUP");
		auto const at = test_support::middle_in_window(s, *seen.pointed);
		seen.x = at.x;
		seen.y = at.y;
		test_support::push_motion(s, seen.x, seen.y);
		seen.next(step::ok_pointed);
		break;
	}
	case step::ok_pointed:
		if(!seen.waited(settle_ms) || !test_support::pointer_rests_on(s, seen.pointed, seen.x, seen.y)) {
			if(seen.waited(step_limit_ms))
				seen.fail("the popup's OK was never under the pointer");
			break;
		}
		test_support::push_click(s, seen.x, seen.y);
		seen.after_ok_on = s.current_date;
		seen.next(step::after_ok);
		break;
	case step::after_ok:
		if(shown(s, ui::window_id::info_popup)) {
			if(seen.waited(step_limit_ms))
				seen.fail("the click on OK did not close the popup");
			break;
		}
		if(s.current_date.to_raw_value() >= seen.after_ok_on.to_raw_value() + 2) {
			seen.alone = s.network_mode == sys::network_mode_type::single_player;
			seen.later_on = s.current_date;
			seen.multiplayer_window_shown = shown(s, ui::window_id::ingame_lobby);
			seen.speed_before = s.game_speed.load();
			// The keypad's add speeds up, its subtract slows down at the top speed.
			if(seen.speed_before < 5)
				test_support::push_key(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS);
			else
				test_support::push_key(SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS);
			seen.next(step::key_pushed);
		} else if(seen.waited(30'000)) {
			seen.fail("the client's date did not advance after OK");
		}
		break;
	case step::key_pushed:
		if(s.game_speed.load() != seen.speed_before) {
			seen.speed_after = s.game_speed.load();
			test_support::write_shot(s, "BRAMO_TEST_PNG_LOST_HOST_ALONE");
			seen.at = step::done;
			::window::request_close();
		} else if(seen.waited(step_limit_ms)) {
			seen.speed_after = s.game_speed.load();
			seen.fail("the speed key did not change the speed");
		}
		break;
	case step::done:
		break;
	}
}

// A free loopback port of the system's choosing, for the host.
uint16_t free_port() {
	int const fd = ::socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in a{};
	a.sin_family = AF_INET;
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t length = sizeof(a);
	uint16_t port = 0;
	if(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0)
		port = ntohs(a.sin_port);
	::close(fd);
	return port;
}

// Waits until something listens on the loopback port, or the host ends, or the time is up.
bool listening(uint16_t port, child_program& host, uint64_t ms) {
	auto const until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
	while(std::chrono::steady_clock::now() < until && host.running()) {
		int const fd = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in a{};
		a.sin_family = AF_INET;
		a.sin_port = htons(port);
		a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		bool const up = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
		::close(fd);
		if(up)
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
	}
	return false;
}

} // namespace

TEST(lost_host_gl, a_client_whose_host_is_killed_plays_on_alone_after_ok) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	test_support::temp_dir host_home;
	uint16_t const port = free_port();
	ASSERT_NE(port, 0);

	child_program host;
	auto const host_folder = test_support::data_path("mini_world");
	auto const host_output = host_home.path() / "output.txt";
	ASSERT_TRUE(host.start(host_folder, host_output,
		{ BRAMO_PATH, "-host", "-headless", "-speed", std::to_string(host_speed), "-name", "host" },
		environment_with({ { "HOME", host_home.path().string() }, { "XDG_DATA_HOME", (host_home.path() / "data").string() },
			{ "XDG_DOCUMENTS_DIR", (host_home.path() / "docs").string() }, { "BRAMO_MESSAGE_BOXES", "stderr" },
			{ "SDL_AUDIODRIVER", "dummy" }, { engine::port_variable, std::to_string(port) } })));
	ASSERT_TRUE(listening(port, host, join_limit_ms)) << test_support::read_file(host_output);

	s->network_mode = sys::network_mode_type::client;
	s->network_data.port = port;
	s->network_data.ip_address = "127.0.0.1";
	s->local_player_nation = dcon::nation_id{}; // the host gives it one
	seen = seen_t{};
	seen.host = &host;
	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768);
	EXPECT_EQ(exit_code, 0);

	std::printf("nation %u; in game on day %u, OK on day %u, day %u later; speed %d -> %d\n", unsigned(seen.nation.index()),
		unsigned(seen.in_game_on.to_raw_value()), unsigned(seen.after_ok_on.to_raw_value()),
		unsigned(seen.later_on.to_raw_value()), seen.speed_before, seen.speed_after);
	EXPECT_EQ(seen.failed_at, "") << test_support::read_file(host_output);
	EXPECT_TRUE(seen.nation) << "the client played no nation of the host's game";
	EXPECT_TRUE(seen.popup_shown);
	// Below the error, a line of its own.
	EXPECT_TRUE(seen.popup_text.starts_with("Network client command receive error: Host game was lost! ")) << seen.popup_text;
	EXPECT_TRUE(seen.popup_text.ends_with("\nThe game goes on as a single-player game.")) << seen.popup_text;
	EXPECT_GE(seen.popup_lines, 2);
	EXPECT_TRUE(seen.battle_popup_shown);
	EXPECT_TRUE(seen.popup_in_front);
	EXPECT_TRUE(gltest::near(seen.patch_after, seen.patch_before, 12)) << "the popup's background is no longer drawn";
	EXPECT_TRUE(seen.alone) << "the client did not go on alone";
	EXPECT_EQ(s->local_player_nation, seen.nation) << "the player lost its nation";
	EXPECT_TRUE(s->container.nation.is_player_controlled.get(seen.nation));
	EXPECT_GE(seen.later_on.to_raw_value(), seen.after_ok_on.to_raw_value() + 2);
	EXPECT_NE(seen.speed_after, seen.speed_before);
	EXPECT_FALSE(seen.multiplayer_window_shown) << "the multiplayer window stayed after the host was lost";
}

} // namespace lost_host_gl_test
