// The program started without -headless, as a player starts it: the window opens while the game
// thread plays, the screenshot hook writes what the window shows and closes it; without a display
// the start fails with the fatal message.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "engine/windowed_start.hpp"
#include "platform/image_decode.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

struct run_result {
	int exit_code = -1;
	std::string output; // standard output and standard error
};

// Runs the program in `folder` (no game data there: it plays the fixture world).
run_result run_program(std::filesystem::path const& folder, std::string const& environment, std::string const& arguments) {
	std::string const command = "cd '" + folder.string() + "' && " + environment + " '" BRAMO_PATH "' " + arguments + " 2>&1";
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

TEST(windowed_start, the_window_shows_the_frame_while_days_run_and_closes_with_exit_code_0) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_home home;
	auto const shot = home.dir.path() / "shot.png";
	auto const r = run_program(home.dir.path(), "BRAMO_SCREENSHOT='90:" + shot.string() + "'", "-speed 5");
	ASSERT_EQ(r.exit_code, 0) << r.output;

	// The frame read the date under the shared hold each time: days ran while frames came.
	std::smatch m;
	ASSERT_TRUE(std::regex_search(r.output, m,
			std::regex("screenshot .* written after 90 frames; dates (\\d+) to (\\d+); nation '([^']+)'; track '([^']+)'")))
		<< r.output;
	// The music plays on the dummy device: a track of the fixture world's music folder.
	EXPECT_TRUE(std::regex_match(m[4].str(), std::regex(".+\\.mp3"))) << m[4];
	int const first = std::stoi(m[1]);
	int const last = std::stoi(m[2]);
	std::printf("dates seen by the frames: %d to %d\n", first, last);
	EXPECT_GT(last, first);
	std::printf("the nation the frames read: %s\n", m[3].str().c_str());

	auto const bytes = test_support::read_file(shot);
	auto const image = ogl::decode_image_rgba(bytes.data(), bytes.size());
	ASSERT_GT(image.width, 0) << "no screenshot at " << shot;
	EXPECT_EQ(image.width, 1024);
	EXPECT_EQ(image.height, 780);
	auto const pixel = [&](int x, int y) {
		uint8_t const* p = image.pixels() + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
		return gltest::rgba{ p[0], p[1], p[2], p[3] };
	};
	gltest::rgba const clear{ uint8_t(engine::standin_clear_colour[0] * 255.0f + 0.5f), uint8_t(engine::standin_clear_colour[1] * 255.0f + 0.5f),
		uint8_t(engine::standin_clear_colour[2] * 255.0f + 0.5f), 255 };
	EXPECT_TRUE(gltest::near(pixel(0, 0), clear, 2));
	EXPECT_TRUE(gltest::near(pixel(512, 390), clear, 2));
	EXPECT_TRUE(gltest::near(pixel(1023, 779), clear, 2));
	// Through the renderer: the first nation's flag as the textured quad (Arnland, a monarchy: its
	// gold monarchy flag), and its name and the date as light text to the right, nothing below.
	auto const* f = engine::standin_flag_rect;
	EXPECT_EQ(m[3].str(), "Arnland");
	EXPECT_TRUE(gltest::near(pixel(int(f[0] + f[2] / 2), int(f[1] + f[3] / 2)), { 220, 180, 40, 255 }));
	auto const light = [&](int x, int y) {
		auto const p = pixel(x, y);
		return p.r > 180 && p.g > 180 && p.b > 150;
	};
	int in_text = 0, below = 0;
	for(int y = 0; y < image.height; ++y)
		for(int x = int(engine::standin_text_x); x < 600; ++x)
			if(y < int(f[1] + 80.0f))
				in_text += light(x, y);
			else if(y >= int(engine::standin_markup_top) + 40)
				below += light(x, y);
	EXPECT_GT(in_text, 100) << "the name and the date";
	// Below them the fixture's markup sample, laid out: its red and its green word in their colours.
	auto const count_below = [&](auto&& is) {
		int n = 0;
		for(int y = int(engine::standin_markup_top); y < int(engine::standin_markup_top) + 40; ++y)
			for(int x = int(engine::standin_text_x); x < 600; ++x)
				n += is(pixel(x, y));
		return n;
	};
	EXPECT_GT(count_below([](gltest::rgba p) { return p.r > 180 && p.g < 90 && p.b < 90; }), 30) << "red";
	EXPECT_GT(count_below([](gltest::rgba p) { return p.g > 160 && p.r < 110 && p.b < 110; }), 30) << "green";
	EXPECT_GT(count_below([&](gltest::rgba p) { return p.r > 180 && p.g > 180 && p.b > 150; }), 30)
		<< "the nation's name in the default colour";
	EXPECT_EQ(below, 0);
	// The shot to look at, beside the test's output.
	std::filesystem::copy_file(shot, std::filesystem::temp_directory_path() / "windowed_start.png",
		std::filesystem::copy_options::overwrite_existing);
}

TEST(windowed_start, without_a_display_the_start_fails_with_the_fatal_message) {
	test_support::temp_home home;
	auto const r = run_program(home.dir.path(), "env -u DISPLAY -u WAYLAND_DISPLAY", "-speed 5");
	EXPECT_EQ(r.exit_code, 1);
	EXPECT_NE(r.output.find("Sorvelin Engine has encountered a fatal error\nUnable to register window class\n"), std::string::npos)
		<< r.output;
}

} // namespace
