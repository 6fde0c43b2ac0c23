// The windowed start in this process on the fixture world: the window opens in the nation-picking
// scene; once the start-game notice runs on the game thread the next frame installs the in-game
// scene, and a click pushed onto a province's mid point reaches the map's selection.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>

#include "commands/commands.hpp"
#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "engine/game_loop.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_frame.hpp"
#include "gui/elements/default_factory.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/window_registry.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_view.hpp"
#include "mapview/projections.hpp"
#include "queries/province_kinds.hpp"
#include "network/network.hpp"
#include "network/notices.hpp"
#include "platform/message_box.hpp"
#include "text/layout.hpp"
#include "text/locales.hpp"
#include "text/names.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace windowed_frame_gl_test {

namespace {

// The scenario alone, without the settings, texts and index of definitions of the program's start:
// the map and the start notice without the interface's windows over them.
std::unique_ptr<sys::state> scenario_only_state() {
	test_support::in_folder const here(test_support::data_path("mini_world"));
	engine::problem_report report;
	auto const built = engine::build_scenarios(engine::build_mod_path({}), false, report);
	auto s = sys::make_state();
	if(!s->file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR) || !engine::load_scenario(*s, built.scenario_file))
		return nullptr;
	return s;
}

struct seen_t {
	int frames = 0;
	ui::scene_id first_scene = ui::scene_id::game_over;
	int in_game_from = -1;
	dcon::province_id target;
	dcon::province_id selected;
} seen;
void (*real_frame)(sys::state&) = nullptr;
void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

// The program's frame with its drawing, both under the hold: the hooks below read the back buffer.
void drawn_frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
}

// Runs the window on the state (800 x 600, in the fixture world's folder, whose files the map's
// textures are read from), with `hook` called for each frame around the program's own frame (which
// draws before the hook returns, unless `submit` is given: then the program's frame keeps its
// drawing for the window loop to submit after the hold, through `submit`).
int run_fixture_window(sys::state& s, void (*hook)(sys::state&), void (*submit)(sys::state&) = nullptr) {
	real_frame = submit ? engine::frame_handlers().on_frame : &drawn_frame;
	return test_support::run_in_fixture_window(s, hook, program_frame, program_submit, 800, 600,
		test_support::data_path("mini_world"), submit);
}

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
				auto const p = map::province_at_screen(s, glm::vec2(float(x), float(y)), glm::vec2(float(w), float(h))).province;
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
	gltest::pointer_lock const pointer;
	test_support::temp_home home;
	auto s = scenario_only_state();
	ASSERT_TRUE(s);
	command::install_notice_rows();
	s->local_player_nation = s->nations_by_rank.empty() ? dcon::nation_id{} : s->nations_by_rank.front();
	seen = seen_t{};
	ASSERT_EQ(run_fixture_window(*s, &frame), 0);
	EXPECT_EQ(seen.first_scene, ui::scene_id::nation_picking);
	ASSERT_GT(seen.in_game_from, 1);
	ASSERT_TRUE(seen.target) << "no land province on screen";
	EXPECT_EQ(seen.selected, seen.target);
}

} // namespace

namespace {

gltest::rgba unpacked(uint32_t c) {
	return gltest::rgba{ uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF), 255 };
}

struct map_seen_t {
	int frames = 0;
	dcon::province_id target;
	int x = 0;
	int y = 0;
	gltest::rgba political;
	gltest::rgba political_expected;
	std::string tooltip;
	std::string province_name;
	gltest::rgba other_mode;
	gltest::rgba other_mode_expected;
	int mode_set_at = 0;
} map_seen;

// The characters of a laid-out text (each glyph record holds its character with the classic fonts).
std::string characters_of(text::layout const& l) {
	std::string out;
	for(auto const& c : l.chunks) {
		for(auto const& g : c.glyphs)
			out.push_back(char(g.glyph & 0xFF));
		out.push_back(' ');
	}
	return out;
}

uint32_t colour_of_mode(sys::state& s, uint8_t mode, dcon::province_id p) {
	std::vector<uint32_t> colours;
	if(!map::fill_province_colors(s, mode, colours) || p.value >= colours.size())
		return 0;
	return colours[p.value];
}

void map_frame(sys::state& s) {
	real_frame(s);
	++map_seen.frames;
	int const w = s.window_size.x_size;
	int const h = s.window_size.y_size;
	if(map_seen.frames == 3) {
		// The owned land province at the middle of the view (the camera's place), probed at its mid
		// point's pixel, away from borders and labels.
		auto const p = map::province_at_screen(s, glm::vec2(float(w / 2), float(h / 2)), glm::vec2(float(w), float(h))).province;
		auto const& d = s.world_map;
		glm::vec2 screen;
		if(p && !provinces::is_sea(s, p) && s.container.province_ownership.nation[p]) {
			glm::vec2 const mid = s.container.province.mid_point[p];
			glm::vec2 const at((mid.x + 0.5f) / float(d.size_x), 1.0f - (mid.y + 0.5f) / float(d.size_y));
			if(map::map_to_screen(s, at, {float(w), float(h)}, screen) &&
					map::province_at_screen(s, glm::vec2(float(int(screen.x)), float(int(screen.y))), glm::vec2(float(w), float(h))).province == p) {
				map_seen.target = p;
				map_seen.x = int(screen.x);
				map_seen.y = int(screen.y);
			}
		}
		if(!map_seen.target) {
			::window::request_close();
			return;
		}
		map_seen.political = gltest::back_buffer_pixel(map_seen.x, map_seen.y, s.window_size.y_size);
		map_seen.political_expected = unpacked(colour_of_mode(s, uint8_t(s.map_view.active_map_mode), map_seen.target));
		map_seen.province_name = text::key_to_plain_string(s, s.container.province.name[map_seen.target]);
		SDL_WarpMouseInWindow(s.window_data->window, map_seen.x, map_seen.y);
		SDL_Event e{};
		e.type = SDL_MOUSEMOTION;
		e.motion.x = map_seen.x;
		e.motion.y = map_seen.y;
		SDL_PushEvent(&e);
	} else if(map_seen.mode_set_at == 0 && map_seen.frames > 3) {
		// Once the mouse has rested on the province its tooltip is laid out (or the wait ends).
		if(s.ui_data.tooltip_text)
			map_seen.tooltip = characters_of(*s.ui_data.tooltip_text);
		if(map_seen.tooltip.find(map_seen.province_name) != std::string::npos || map_seen.frames > 300) {
			// The minimap's buttons choose a mode from the main thread, as here.
			map::set_map_mode(s, map::mode::rebels);
			map_seen.mode_set_at = map_seen.frames;
		}
	} else if(map_seen.mode_set_at != 0) {
		// The next frames draw the new mode's colours.
		map_seen.other_mode = gltest::back_buffer_pixel(map_seen.x, map_seen.y, s.window_size.y_size);
		map_seen.other_mode_expected = unpacked(colour_of_mode(s, 3, map_seen.target));
		if(gltest::near(map_seen.other_mode, map_seen.other_mode_expected, 40) || map_seen.frames > map_seen.mode_set_at + 60)
			::window::request_close();
	}
}

// The window opens on the political map: a province shows its owner's colour, resting the mouse on
// it shows its tooltip with its name, and choosing another map mode recolours it.
TEST(windowed_frame, the_political_map_shows_owners_a_resting_mouse_the_province_tooltip_and_a_new_mode_recolours) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	gltest::pointer_lock const pointer;
	test_support::temp_home home;
	auto s = scenario_only_state();
	ASSERT_TRUE(s);
	command::install_notice_rows();
	map_seen = map_seen_t{};
	ASSERT_EQ(run_fixture_window(*s, &map_frame), 0);
	ASSERT_TRUE(map_seen.target) << "no owned land province on screen";
	EXPECT_TRUE(gltest::near(map_seen.political, map_seen.political_expected, 40))
		<< int(map_seen.political.r) << "," << int(map_seen.political.g) << "," << int(map_seen.political.b) << " vs "
		<< int(map_seen.political_expected.r) << "," << int(map_seen.political_expected.g) << ","
		<< int(map_seen.political_expected.b);
	EXPECT_NE(map_seen.tooltip.find(map_seen.province_name), std::string::npos)
		<< "'" << map_seen.tooltip << "' lacks '" << map_seen.province_name << "'";
	EXPECT_TRUE(gltest::near(map_seen.other_mode, map_seen.other_mode_expected, 40));
	EXPECT_FALSE(gltest::near(map_seen.other_mode, map_seen.political, 10)) << "the new mode changed the colour";
}

} // namespace

namespace {

struct busy_seen_t {
	int frames = 0;
	int in_game_frames = 0;
	int32_t start_date = -1;
	int32_t last_date = -1;
	std::vector<ui::window_id> topbar_opened; // each top bar window once it has been shown
	int province_views = 0;                  // frames the province view showed the selected province
	bool left_the_game = false;              // the scene went from the game (its end) before the frames were done
	std::chrono::steady_clock::time_point started;
} busy_seen;

// Opens the next of the top bar's windows on even frames and closes it on odd ones; selects the
// next province on even frames (the province view opens on it) and clears the selection on odd ones.
void open_and_close_windows(sys::state& s, int frame) {
	std::vector<ui::window_id> topbar;
	for(auto const& row : ui::window_rows())
		if(row.group == ui::window_group::topbar)
			topbar.push_back(row.id);
	if(topbar.empty())
		return;
	int const step = frame / 2;
	if(frame % 2 == 0) {
		auto const id = topbar[size_t(step) % topbar.size()];
		if(ui::open_window(s, id) && std::find(busy_seen.topbar_opened.begin(), busy_seen.topbar_opened.end(), id) ==
				busy_seen.topbar_opened.end())
			busy_seen.topbar_opened.push_back(id);
		auto const provinces = s.container.province_size();
		if(provinces > 0) {
			ui::set_selected_province(s, dcon::province_id::from_index(int32_t(uint32_t(step) % provinces)));
			if(auto* view = ui::window_of(s, ui::window_id::province); view && view->is_visible())
				++busy_seen.province_views;
		}
	} else {
		ui::hide_group(s, ui::window_group::topbar);
		ui::set_selected_province(s, dcon::province_id{});
	}
}

// A frame that never rests: besides the program's own frame, each one chooses the next of three
// map modes from the main thread, lays out every province's tooltip in it, and opens or closes a top
// bar window and the province view, all under the frame's shared hold, while the game thread plays
// at full speed.
void busy_frame(sys::state& s) {
	real_frame(s);
	++busy_seen.frames;
	if(busy_seen.frames == 1) {
		busy_seen.started = std::chrono::steady_clock::now();
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		return;
	}
	if(s.current_scene.installed_id != ui::scene_id::in_game) {
		busy_seen.left_the_game = busy_seen.in_game_frames > 0;
		if(busy_seen.left_the_game || std::chrono::steady_clock::now() - busy_seen.started > std::chrono::seconds(60))
			::window::request_close();
		return;
	}
	if(busy_seen.in_game_frames++ == 0) {
		busy_seen.start_date = int32_t(s.current_date.to_raw_value());
		s.game_speed.store(5);
	}
	constexpr map::mode modes[] = { map::mode::political, map::mode::culture, map::mode::migration };
	map::set_map_mode(s, modes[busy_seen.in_game_frames % 3]);
	for(auto p : s.container.province_range())
		ui::build_province_tooltip(s, p);
	open_and_close_windows(s, busy_seen.in_game_frames);
	busy_seen.last_date = int32_t(s.current_date.to_raw_value());
	// The mini world's days are quick: the frames also go on until they have been many. Under load
	// the frames come seldom enough that the game could reach its end date before the sixtieth (its
	// scene is then no longer the game's): the clock is held once the hundred days have passed.
	if(busy_seen.last_date - busy_seen.start_date >= 100)
		s.game_speed.store(0);
	if((busy_seen.last_date - busy_seen.start_date >= 100 && busy_seen.in_game_frames >= 60) ||
			std::chrono::steady_clock::now() - busy_seen.started > std::chrono::seconds(600))
		::window::request_close();
}

// The interface reading the game every frame without pause beside the game thread at full speed
// (run under the thread sanitizer by scripts/tsan): a hundred days and sixty frames pass, every top
// bar window and the province view have been shown, and the window closes.
TEST(windowed_frame, frames_without_rest_choosing_modes_and_laying_out_tooltips_beside_a_full_speed_game) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_home home;
	auto s = test_support::running_fixture_state();
	ASSERT_TRUE(s);
	command::install_notice_rows();
	s->local_player_nation = s->nations_by_rank.empty() ? dcon::nation_id{} : s->nations_by_rank.front();
	busy_seen = busy_seen_t{};
	ASSERT_EQ(run_fixture_window(*s, &busy_frame), 0);
	ASSERT_GT(busy_seen.in_game_frames, 0) << "the game never started";
	EXPECT_FALSE(busy_seen.left_the_game) << "the game's scene ended after " << busy_seen.in_game_frames << " frames";
	EXPECT_GE(busy_seen.last_date - busy_seen.start_date, 100) << "after " << busy_seen.in_game_frames << " frames";
	EXPECT_GE(busy_seen.in_game_frames, 60);
	size_t topbar = 0;
	for(auto const& row : ui::window_rows())
		topbar += row.group == ui::window_group::topbar ? 1 : 0;
	EXPECT_EQ(busy_seen.topbar_opened.size(), topbar);
	EXPECT_GT(busy_seen.province_views, 0);
}

} // namespace

namespace {

struct fatal_seen_t {
	int frames = 0;
	int frames_after_fatal = 0;
	bool guard_closed = false;
	std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
	std::vector<std::string> messages;
} fatal_seen;

void fatal_frame(sys::state& s) {
	real_frame(s);
	++fatal_seen.frames;
	if(sys::ended_by_fatal_error(s))
		++fatal_seen.frames_after_fatal;
	// A guard: the program's frame closes the window itself.
	if(std::chrono::steady_clock::now() - fatal_seen.started > std::chrono::seconds(20)) {
		fatal_seen.guard_closed = true;
		::window::request_close();
	}
}

void fatal_messages(std::string_view, std::string_view text, bool fatal) {
	if(fatal)
		fatal_seen.messages.emplace_back(text);
}

} // namespace

// A client whose connect is refused, started with the window: networking starts on the game thread
// with the window open, its fatal message is shown, the program's frame closes the window, the game
// thread is joined and the windowed run ends with exit code 1. Nothing listens on the port.
TEST(windowed_frame, a_refused_connect_with_the_window_open_ends_in_order_with_exit_code_1) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_home home;
	auto s = test_support::running_fixture_state();
	ASSERT_TRUE(s);
	command::install_notice_rows();
	int const refusing = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_in a{};
	a.sin_family = AF_INET;
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t length = sizeof(a);
	ASSERT_EQ(::bind(refusing, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0); // bound, never listening
	ASSERT_EQ(::getsockname(refusing, reinterpret_cast<sockaddr*>(&a), &length), 0);
	s->network_mode = sys::network_mode_type::client;
	s->network_data.ip_address = "127.0.0.1";
	s->network_data.port = ntohs(a.sin_port);
	fatal_seen = fatal_seen_t{};
	auto const before = ::window::set_message_hook(&fatal_messages);
	int const exit_code = run_fixture_window(*s, &fatal_frame);
	::window::set_message_hook(before);
	::close(refusing);
	EXPECT_EQ(exit_code, 1);
	EXPECT_EQ(s->quit_requested.load(), network::quit_after_fatal_error);
	ASSERT_EQ(fatal_seen.messages.size(), 1u);
	EXPECT_EQ(fatal_seen.messages[0].rfind("Network connect error: ", 0), 0u) << fatal_seen.messages[0];
	EXPECT_GE(fatal_seen.frames_after_fatal, 1) << "the window was closed by the program's frame";
	EXPECT_FALSE(fatal_seen.guard_closed);
	EXPECT_EQ(s->network_data.socket_fd, -1);
	network::finish(*s, true);
}

namespace {

struct split_seen_t {
	int frames = 0;
	int in_game_frames = 0;
	int submits = 0;
	int submits_under_exclusive_hold = 0;
	int in_game_submits_drawing = 0;
	size_t most_kept_calls = 0;
	int32_t start_date = 0;
	int32_t last_date = 0;
	std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
} split_seen;

void split_frame(sys::state& s) {
	real_frame(s);
	++split_seen.frames;
	if(split_seen.frames == 1) {
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
	} else if(s.current_scene.installed_id == ui::scene_id::in_game) {
		if(split_seen.in_game_frames++ == 0) {
			split_seen.start_date = int32_t(s.current_date.to_raw_value());
			// Speed 4 (a day each 125 ms): at full speed the game thread takes its hold again at once
			// after each day, and the drawing's attempts at the exclusive hold rarely find it free.
			s.game_speed.store(4);
		}
		split_seen.last_date = int32_t(s.current_date.to_raw_value());
	}
	// A loaded machine draws a frame in seconds under the software rasteriser: the limit is generous.
	if(split_seen.in_game_frames >= 40 || std::chrono::steady_clock::now() - split_seen.started > std::chrono::seconds(240))
		::window::request_close();
}

// The frame's drawing, as the game thread would see it: the exclusive hold can be had (the main
// thread holds nothing of the game), and the drawing runs to its end while the hold is kept from
// the window, so it reads nothing under the lock. The game thread may be in a day when asked: the
// hold is tried again until it is free, a bounded number of times.
void split_submit(sys::state& s) {
	++split_seen.submits;
	bool taken = false;
	for(int i = 0; i < 1000000 && !taken; ++i) {
		taken = s.threads.game_state_mutex.try_lock();
		if(!taken)
			std::this_thread::yield();
	}
	// Whatever the frame drew under the hold goes: the map seen after this submission is its own.
	ogl::clear_window(s.window_size.x_size, s.window_size.y_size, { 1.0f, 0.0f, 1.0f });
	program_submit(s);
	if(taken) {
		++split_seen.submits_under_exclusive_hold;
		bool const in_game = s.current_scene.installed_id == ui::scene_id::in_game;
		s.threads.game_state_mutex.unlock();
		split_seen.most_kept_calls = std::max(split_seen.most_kept_calls, ui::kept_interface_calls());
		// The map drawn at the window's middle: not the colour the frame clears to.
		auto const middle = gltest::back_buffer_pixel(s.window_size.x_size / 2, s.window_size.y_size / 2, s.window_size.y_size);
		auto const clear = gltest::rgba{ uint8_t(engine::frame_clear_colour[0] * 255.0f + 0.5f),
			uint8_t(engine::frame_clear_colour[1] * 255.0f + 0.5f), uint8_t(engine::frame_clear_colour[2] * 255.0f + 0.5f), 255 };
		if(in_game && !gltest::near(middle, clear, 2) && !gltest::near(middle, gltest::rgba{ 255, 0, 255, 255 }, 2))
			++split_seen.in_game_submits_drawing;
	}
}

} // namespace

// The window loop draws each frame after letting go of the shared hold: while the frame's drawing
// runs, another thread takes the game's exclusive hold and keeps it until the drawing has ended;
// the in-game frames still draw the map and replay the interface's kept calls.
TEST(windowed_frame, each_frame_draws_after_the_hold_while_the_game_can_be_held_exclusively) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_home home;
	auto s = test_support::running_fixture_state();
	ASSERT_TRUE(s);
	command::install_notice_rows();
	s->local_player_nation = s->nations_by_rank.empty() ? dcon::nation_id{} : s->nations_by_rank.front();
	split_seen = split_seen_t{};
	ASSERT_EQ(run_fixture_window(*s, &split_frame, &split_submit), 0);
	ASSERT_GE(split_seen.in_game_frames, 40) << "the game never started";
	EXPECT_EQ(split_seen.submits, split_seen.frames);
	EXPECT_EQ(split_seen.submits_under_exclusive_hold, split_seen.submits);
	EXPECT_GE(split_seen.in_game_submits_drawing, 35);
	EXPECT_GT(split_seen.most_kept_calls, 0u);
	EXPECT_GT(split_seen.last_date, split_seen.start_date);
}

} // namespace windowed_frame_gl_test
