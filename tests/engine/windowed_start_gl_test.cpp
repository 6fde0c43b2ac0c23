// The program started without -headless, as a player starts it: the window opens while the game
// thread plays, the screenshot hook writes what the window shows and closes it; without a display
// the start fails with the fatal message.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "core/make_state.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "engine/command_line.hpp"
#include "engine/windowed_start.hpp"
#include "core/settings/user_settings_file.hpp"
#include "platform/image_decode.hpp"
#include "platform/gl_context.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace windowed_start_gl_test {

namespace {

struct run_result {
	int exit_code = -1;
	std::string output; // standard output and standard error
};

// Runs the program in the game folder `folder`, its music on SDL's dummy device whatever sound this
// machine has.
run_result run_program(std::filesystem::path const& folder, std::string const& environment, std::string const& arguments) {
	std::string const command =
		"cd '" + folder.string() + "' && SDL_AUDIODRIVER=dummy " + environment + " '" BRAMO_PATH "' " + arguments + " 2>&1";
	run_result r;
	FILE* p = popen(command.c_str(), "r");
	if(!p)
		return r;
	char buffer[4096];
	size_t n = 0;
	while((n = std::fread(buffer, 1, sizeof(buffer), p)) > 0)
		r.output.append(buffer, n);
	int const status = pclose(p);
	r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return r;
}

// A TCP socket bound to a port of the address that the system picks, so that tests run side by side
// never share one; the program is pointed at it through its port variable. -1 when none could be had.
int bind_free_port(char const* address, uint16_t& port) {
	int const fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if(fd < 0)
		return -1;
	sockaddr_in a{};
	a.sin_family = AF_INET;
	a.sin_port = 0;
	inet_pton(AF_INET, address, &a.sin_addr);
	socklen_t length = sizeof(a);
	if(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
		::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
		::close(fd);
		return -1;
	}
	port = ntohs(a.sin_port);
	return fd;
}

std::string port_environment(uint16_t port) {
	return std::string(engine::port_variable) + "=" + std::to_string(port) + " ";
}

TEST(windowed_start, the_window_shows_the_frame_while_days_run_and_closes_with_exit_code_0) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_home home;
	auto const shot = home.dir.path() / "shot.png";
	// At speed 4 (a day each 125 ms): at full speed the frames no longer hold the days back, and the
	// fixture world plays to its end, the game-over scene, within the first frames.
	auto const r = run_program(test_support::data_path("mini_world"), "BRAMO_SCREENSHOT='90:" + shot.string() + "'", "-speed 4");
	ASSERT_EQ(r.exit_code, 0) << r.output;
	// A driver that refuses the swap intervals (as the software one does) is named once, in this
	// platform's terms, and raises no box.
	EXPECT_EQ(r.output.find("WGL_"), std::string::npos) << r.output;
	EXPECT_EQ(r.output.find("OpenGL error"), std::string::npos) << r.output;
	auto const refused = r.output.find(ogl::no_swap_interval_text);
	EXPECT_TRUE(refused == std::string::npos || r.output.find(ogl::no_swap_interval_text, refused + 1) == std::string::npos) << r.output;

	// The frame read the date under the shared hold each time: days ran while frames came. Given a
	// speed, the start plays at once, so the frames run the in-game scene over the window's root.
	std::smatch m;
	ASSERT_TRUE(std::regex_search(r.output, m,
			std::regex("screenshot .* written after 90 frames; dates (\\d+) to (\\d+); nation '([^']+)'; track '([^']+)'; "
					   "scene (\\d+); root (\\d+)x(\\d+)")))
		<< r.output;
	// The music plays on the dummy device: a track of the fixture world's music folder.
	EXPECT_TRUE(std::regex_match(m[4].str(), std::regex(".+\\.mp3"))) << m[4];
	int const first = std::stoi(m[1]);
	int const last = std::stoi(m[2]);
	std::printf("dates seen by the frames: %d to %d\n", first, last);
	EXPECT_GT(last, first);
	EXPECT_EQ(m[3].str(), "Arnland");
	EXPECT_EQ(m[5].str(), "1");
	EXPECT_EQ(m[6].str(), "1024");
	EXPECT_EQ(m[7].str(), "780");

	auto const bytes = test_support::read_file(shot);
	auto const image = ogl::decode_image_rgba(bytes.data(), bytes.size());
	ASSERT_GT(image.width, 0) << "no screenshot at " << shot;
	EXPECT_EQ(image.width, 1024);
	EXPECT_EQ(image.height, 780);
	// The shot to look at, beside the test's output.
	std::filesystem::copy_file(shot, std::filesystem::temp_directory_path() / "windowed_start.png",
		std::filesystem::copy_options::overwrite_existing);
}

// Started as a player starts it, the window opens in the nation-picking scene, where no day passes;
// the settings saved as the options window saves them are read at the start (an interface scale of 2
// halves the interface's root) and read back after it byte for byte.
TEST(windowed_start, the_window_opens_in_the_nation_picking_scene_with_the_saved_settings) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_home home;
	auto saved = sys::make_state();
	auto& set = saved->user_settings;
	set.ui_scale = 2.0f;
	set.master_volume = 0.25f;
	set.music_volume = 0.5f;
	set.map_projection = 1;
	set.autosaves = 0;
	set.vassal_color = 2;
	set.map_label = 2;
	set.gamma = 1.5f;
	ASSERT_TRUE(ui::save_user_settings(*saved));
	auto const settings_file = home.dir.path() / "data/Sorvelin Engine/user_settings.dat";
	auto const written = test_support::read_file(settings_file);
	ASSERT_EQ(written.size(), 479u);
	auto const shot = home.dir.path() / "shot.png";
	auto const r = run_program(test_support::data_path("mini_world"), "BRAMO_SCREENSHOT='30:" + shot.string() + "'", "");
	ASSERT_EQ(r.exit_code, 0) << r.output;
	std::smatch m;
	ASSERT_TRUE(std::regex_search(r.output, m,
			std::regex("written after 30 frames; dates (\\d+) to (\\d+); .*; scene (\\d+); root (\\d+)x(\\d+)")))
		<< r.output;
	EXPECT_EQ(m[1].str(), m[2].str());
	EXPECT_EQ(m[3].str(), "0");
	EXPECT_EQ(m[4].str(), "512");
	EXPECT_EQ(m[5].str(), "390");
	// The run changed nothing of them, and they read back as they were saved.
	EXPECT_TRUE(test_support::read_file(settings_file) == written);
	auto again = sys::make_state();
	ui::load_user_settings(*again);
	EXPECT_EQ(ui::write_user_settings(again->user_settings), ui::write_user_settings(set));
}

TEST(windowed_start, without_a_display_the_start_fails_with_the_fatal_message) {
	test_support::temp_home home;
	auto const r = run_program(test_support::data_path("mini_world"), "env -u DISPLAY -u WAYLAND_DISPLAY", "-speed 5");
	EXPECT_EQ(r.exit_code, 1);
	EXPECT_NE(r.output.find("Sorvelin Engine has encountered a fatal error\nUnable to register window class\n"), std::string::npos)
		<< r.output;
}

// A client whose host plays a scenario it does not have shows the fatal message on the game thread
// and ends the program in order with exit code 1: headless, and with its window open, which
// closes before the game thread is joined. The host is this test, on the port a client dials.
TEST(windowed_start, a_client_without_the_hosts_scenario_ends_with_exit_code_1) {
	struct case_row {
		char const* arguments;
		bool needs_display;
	};
	for(auto const& row : { case_row{ "-headless -join 127.0.0.1", false }, case_row{ "-join 127.0.0.1", true } }) {
		SCOPED_TRACE(row.arguments);
		if(row.needs_display && gltest::display_missing())
			continue;
		test_support::temp_home home;
		uint16_t port = 0;
		int const listener = bind_free_port("127.0.0.1", port);
		ASSERT_GE(listener, 0) << "no port to listen on";
		ASSERT_EQ(::listen(listener, 1), 0);

		run_result r;
		std::thread program([&] {
			r = run_program(test_support::data_path("mini_world"), port_environment(port) + "BRAMO_MESSAGE_BOXES=stderr timeout 60", row.arguments);
		});
		// The client builds the fixture world's scenarios before it dials.
		pollfd p{ listener, POLLIN, 0 };
		int const peer = ::poll(&p, 1, 100'000) == 1 ? ::accept(listener, nullptr, nullptr) : -1;
		EXPECT_GE(peer, 0) << "the client did not connect";
		if(peer >= 0) {
			std::array<uint8_t, 200> handshake{};
			std::fill(handshake.begin(), handshake.begin() + 64, uint8_t(0xab)); // no scenario has this checksum
			EXPECT_EQ(::send(peer, handshake.data(), handshake.size(), MSG_NOSIGNAL), ssize_t(handshake.size()));
		}
		program.join();
		if(peer >= 0)
			::close(peer);
		::close(listener);
		EXPECT_EQ(r.exit_code, 1) << r.output;
		EXPECT_NE(r.output.find("Could not find a scenario with a matching checksum"), std::string::npos) << r.output;
	}
}

// Networking that cannot start ends the program in order with exit code 1 and its fatal message,
// headless and with its window open: a client whose connect is refused (a port of 127.0.0.3
// bound by the test, which never listens).
TEST(windowed_start, a_client_whose_connect_is_refused_ends_with_exit_code_1) {
	struct case_row {
		char const* arguments;
		bool needs_display;
	};
	for(auto const& row : { case_row{ "-headless -join 127.0.0.3", false }, case_row{ "-join 127.0.0.3", true } }) {
		SCOPED_TRACE(row.arguments);
		if(row.needs_display && gltest::display_missing())
			continue;
		test_support::temp_home home;
		uint16_t port = 0;
		int const refusing = bind_free_port("127.0.0.3", port);
		ASSERT_GE(refusing, 0) << "no port of 127.0.0.3 to hold";
		auto const r = run_program(test_support::data_path("mini_world"), port_environment(port) + "BRAMO_MESSAGE_BOXES=stderr timeout 60", row.arguments);
		::close(refusing);
		EXPECT_EQ(r.exit_code, 1) << r.output;
		EXPECT_NE(r.output.find("Sorvelin Engine has encountered a fatal error\nNetwork connect error: "), std::string::npos)
			<< r.output;
	}
}

} // namespace

} // namespace windowed_start_gl_test
