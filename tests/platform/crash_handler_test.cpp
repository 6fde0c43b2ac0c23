// The crash handler: a crashing child starts the reporter beside it once and still dies by its signal.
#include "platform/crash_handler.hpp"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

#include "tests/support/temp_dir.hpp"

extern char** environ;

namespace crash_handler_test {

namespace {

struct crash_run {
	int signal_number = 0;
	int reporter_runs = 0;
};

// Copies the crashing program into a folder of its own (with a stub reporter beside it or not),
// runs it and counts the reporter's runs.
crash_run run_crashing_child(char const* mode, bool with_reporter) {
	test_support::temp_dir dir;
	auto const child = dir.path() / "crash_child";
	std::filesystem::copy_file(CRASH_CHILD_PATH, child);
	auto const log = dir.path() / "reporter.log";
	if(with_reporter) {
		// Appends a line per run, and takes a while, so a second crash has to wait for it.
		dir.write(sys::crash_reporter_name, "#!/bin/sh\necho run >> \"" + log.string() + "\"\nsleep 0.3\n");
		std::filesystem::permissions(dir.path() / sys::crash_reporter_name, std::filesystem::perms::owner_all);
	}
	std::string const path = child.string();
	char* const argv[] = { const_cast<char*>(path.c_str()), const_cast<char*>(mode), nullptr };
	pid_t pid = 0;
	EXPECT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
	int status = 0;
	EXPECT_EQ(waitpid(pid, &status, 0), pid);
	crash_run r;
	r.signal_number = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
	std::ifstream in(log);
	std::string line;
	while(std::getline(in, line))
		++r.reporter_runs;
	return r;
}

TEST(crash_handler, starts_the_reporter_once_and_the_crash_takes_its_course) {
	struct crash_case {
		char const* mode;
		bool with_reporter;
		int reporter_runs;
	};
	crash_case const cases[] = {
		{ "one", true, 1 },
		{ "two", true, 1 }, // two threads fail at once: one reporter run, the other thread waits
		{ "one", false, 0 }, // no reporter beside the program is no error
	};
	for(auto const& c : cases) {
		auto const r = run_crashing_child(c.mode, c.with_reporter);
		EXPECT_EQ(r.signal_number, SIGSEGV) << c.mode << " " << c.with_reporter;
		EXPECT_EQ(r.reporter_runs, c.reporter_runs) << c.mode << " " << c.with_reporter;
	}
}

} // namespace

} // namespace crash_handler_test
