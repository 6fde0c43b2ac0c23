// A fatal error before the program's window exists, on a display of the test's own: a start on a copy
// of the fixture world without a required file shows a top-level box titled with the fatal caption
// (found in the display's window list and closed as a window manager closes it) and writes its text
// to standard error, then ends with exit code 1; with BRAMO_MESSAGE_BOXES=stderr or -headless no
// window opens and the text goes to standard error alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/message_box.hpp"
#include "tests/support/child_program.hpp"
#include "tests/support/own_display.hpp"
#include "tests/support/temp_dir.hpp"

namespace fatal_box_gl_test {

namespace {

using clock = std::chrono::steady_clock;

struct start_case {
	char const* name;
	std::vector<std::string> arguments;
	bool boxes_asked_off; // BRAMO_MESSAGE_BOXES=stderr
	bool box;             // a box is expected
};

// What one start showed: whether the box was seen (and closed), the exit code, the output.
struct start_seen {
	bool box_seen = false;
	bool ended = false;
	int exit_code = -1;
	std::string output;
};

start_seen start_once(gltest::own_display const& display, std::filesystem::path const& world, std::filesystem::path const& log,
	start_case const& c) {
	std::vector<std::string> arguments{BRAMO_PATH};
	arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
	std::vector<std::pair<std::string, std::string>> set{{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}};
	std::vector<std::string> removed{"BRAMO_SCREENSHOT"};
	if(c.boxes_asked_off)
		set.emplace_back("BRAMO_MESSAGE_BOXES", "stderr");
	else
		removed.emplace_back("BRAMO_MESSAGE_BOXES");
	test_support::child_program program;
	start_seen seen;
	if(!program.start(world, log, arguments, test_support::environment_with(set, removed)))
		return seen;
	for(auto const until = clock::now() + std::chrono::seconds(120); program.running() && clock::now() < until;) {
		if(display.has_window(window::fatal_error_caption)) {
			seen.box_seen = true;
			(void)display.close_window(window::fatal_error_caption);
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
	}
	seen.ended = program.wait_for(5000);
	seen.exit_code = program.exit_code();
	seen.output = test_support::read_file(log);
	return seen;
}

TEST(fatal_box_gl, a_fatal_error_before_the_window_is_a_box_unless_headless_or_asked_off_and_always_on_standard_error) {
	if(!gltest::virtual_display_program_found())
		GTEST_SKIP() << "no virtual display server";
	test_support::temp_home home;
	auto const world = home.dir.path() / "world";
	std::filesystem::copy(test_support::data_path("mini_world"), world, std::filesystem::copy_options::recursive);
	std::filesystem::remove(world / "common/issues.txt");
	std::string const text = std::string(window::fatal_error_caption) +
		"\nFile common/issues.txt could not be opened\nthis folder is not a game folder, or its base game is missing\n";

	start_case const cases[] = {
		{"boxes wanted", {}, false, true},
		{"boxes wanted, -speed", {"-speed", "5"}, false, true},
		{"standard error asked", {}, true, false},
		{"headless", {"-headless"}, false, false},
	};
	for(auto const& c : cases) {
		SCOPED_TRACE(c.name);
		auto const log = home.dir.path() / "program.log";
		start_seen seen;
		// A fresh display has now and then refused a connection under a full parallel run: a start
		// whose box was not seen goes again on a new display, up to three times.
		for(int attempt = 1; attempt <= 3; ++attempt) {
			gltest::own_display display;
			ASSERT_TRUE(display.started());
			seen = start_once(display, world, log, c);
			if(seen.box_seen == c.box || !seen.ended)
				break;
			std::fprintf(stderr, "%s: the box was not seen on %s (try %d of 3)\n", c.name, display.name().c_str(), attempt);
		}
		ASSERT_TRUE(seen.ended) << "the program did not end (box seen: " << seen.box_seen << "): " << seen.output;
		EXPECT_EQ(seen.box_seen, c.box) << seen.output;
		EXPECT_EQ(seen.exit_code, 1) << seen.output;
		// The fatal text ends standard error, also when the box showed it.
		EXPECT_TRUE(seen.output.ends_with(text)) << seen.output;
	}
}

} // namespace

} // namespace fatal_box_gl_test
