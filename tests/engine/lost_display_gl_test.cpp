// The program on a display of its own that goes away while the game plays behind the window: the
// program ends in order, with the lost display's exit status and its line, its game thread joined
// before the process ends (a build with the thread sanitizer reports no race).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/window_sdl.hpp"
#include "tests/support/own_display.hpp"
#include "tests/support/temp_dir.hpp"

extern char** environ;

namespace lost_display_gl_test {

namespace {

using clock = std::chrono::steady_clock;

// The program, started in `folder` on the display, its output in `log`.
pid_t start_program(std::string const& display, std::filesystem::path const& folder, std::filesystem::path const& log) {
	std::vector<std::string> env;
	for(char** e = environ; *e; ++e) {
		std::string_view const v(*e);
		if(!v.starts_with("DISPLAY=") && !v.starts_with("BRAMO_SCREENSHOT="))
			env.emplace_back(v);
	}
	env.push_back("DISPLAY=" + display);
	env.push_back("BRAMO_MESSAGE_BOXES=stderr");
	env.push_back("SDL_AUDIODRIVER=dummy");
	std::vector<char*> envp;
	for(auto& v : env)
		envp.push_back(v.data());
	envp.push_back(nullptr);
	std::string const program = BRAMO_PATH;
	std::string const folder_text = folder.string();
	std::string const log_text = log.string();
	char const* argv[] = { program.c_str(), "-speed", "5", nullptr };
	pid_t const pid = fork();
	if(pid == 0) {
		int const out = open(log_text.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		if(out < 0 || chdir(folder_text.c_str()) != 0)
			_exit(126);
		dup2(out, 1);
		dup2(out, 2);
		execve(program.c_str(), const_cast<char* const*>(argv), envp.data());
		_exit(127);
	}
	return pid;
}

// The program's wait status once it ended, within the limit; -1 when it still runs.
int ended_within(pid_t pid, std::chrono::seconds limit) {
	auto const until = clock::now() + limit;
	do {
		int status = 0;
		if(waitpid(pid, &status, WNOHANG) == pid)
			return status;
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	} while(clock::now() < until);
	return -1;
}

} // namespace

TEST(lost_display, the_program_playing_behind_its_window_ends_in_order_when_the_display_goes) {
	if(!gltest::virtual_display_program_found())
		GTEST_SKIP() << "no virtual display server";
	test_support::temp_home home;
	auto const log = home.dir.path() / "program.log";
	// The window is open (a sanitized build takes its time to build the world), then the game plays
	// on for a while behind it. Under a full parallel run a fresh display has now and then refused the
	// program's connection (its start of the video fails, as the windowed tests' harness has also
	// seen): the program is started again, on a new display, up to three times.
	std::unique_ptr<gltest::own_display> display;
	pid_t pid = -1;
	bool shown = false;
	for(int attempt = 1; attempt <= 3 && !shown; ++attempt) {
		display = std::make_unique<gltest::own_display>();
		ASSERT_TRUE(display->started());
		pid = start_program(display->name(), test_support::data_path("mini_world"), log);
		ASSERT_GT(pid, 0);
		int early = -1;
		for(auto const until = clock::now() + std::chrono::seconds(180); !shown && clock::now() < until;) {
			int status = 0;
			if(waitpid(pid, &status, WNOHANG) == pid) {
				early = status;
				break;
			}
			shown = display->has_window(window::window_title);
			if(!shown)
				std::this_thread::sleep_for(std::chrono::milliseconds(200));
		}
		if(shown)
			break;
		if(early < 0) {
			kill(pid, SIGKILL);
			(void)waitpid(pid, nullptr, 0);
		}
		auto const output = test_support::read_file(log);
		bool const refused = early >= 0 && output.find(window::class_failed_text) != std::string::npos;
		if(!refused || attempt == 3)
			FAIL() << "the window did not open (status " << early << ", try " << attempt << "): " << output;
		std::fprintf(stderr, "the display %s refused the program: try %d of 3\n", display->name().c_str(), attempt + 1);
	}
	std::this_thread::sleep_for(std::chrono::seconds(2));
	display->kill();

	int const status = ended_within(pid, std::chrono::seconds(120));
	if(status < 0) {
		kill(pid, SIGKILL);
		(void)waitpid(pid, nullptr, 0);
	}
	auto const output = test_support::read_file(log);
	ASSERT_GE(status, 0) << "the program did not end after the display went: " << output;
	ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": " << output;
	EXPECT_EQ(WEXITSTATUS(status), window::lost_display_exit_code) << output;
	EXPECT_NE(output.find(window::lost_display_text), std::string::npos) << output;
	EXPECT_EQ(output.find("ThreadSanitizer"), std::string::npos) << output;
	EXPECT_EQ(output.find("AddressSanitizer"), std::string::npos) << output;
}

} // namespace lost_display_gl_test
