// Crash handler: fatal signals start the crash reporter once, then the failure takes its ordinary course.
#include "platform/crash_handler.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sys {

namespace {

// 0: no crash yet; 1: the first entry is running the reporter; 2: the reporter has exited.
// The crash lock, kept as a flag that a signal handler may spin on.
std::atomic<int> reporter_state{ 0 };
static_assert(std::atomic<int>::is_always_lock_free);

// Fixed at installation: nothing in the handler allocates.
char reporter_path[4096] = {};

constexpr int crash_signals[] = { SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS };

void sleep_one_millisecond() {
	timespec t{ 0, 1'000'000 };
	while(nanosleep(&t, &t) != 0 && errno == EINTR) {
	}
}

void start_reporter_and_wait() {
	if(reporter_path[0] == 0)
		return;
	char* const argv[] = { reporter_path, nullptr };
	pid_t child = 0;
	if(posix_spawn(&child, reporter_path, nullptr, nullptr, argv, environ) != 0)
		return;
	int status = 0;
	while(waitpid(child, &status, 0) < 0 && errno == EINTR) {
	}
}

void crash_signal_handler(int signal_number, siginfo_t*, void*) {
	int const saved_errno = errno;
	launch_crash_reporter(signal_number);
	// The failure then takes its ordinary course: with the default action restored, the signal
	// raised here is delivered as the handler returns (it is blocked until then), and a fault
	// that would repeat never runs again.
	std::signal(signal_number, SIG_DFL);
	raise(signal_number);
	errno = saved_errno;
}

void fix_reporter_path() {
	char self[4096];
	ssize_t const n = readlink("/proc/self/exe", self, sizeof(self) - 1);
	if(n <= 0)
		return;
	self[n] = 0;
	std::string path(self);
	auto const slash = path.rfind('/');
	path = (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/" + crash_reporter_name;
	if(path.size() < sizeof(reporter_path))
		std::memcpy(reporter_path, path.c_str(), path.size() + 1);
}

} // namespace

bool debugger_attached() {
	std::ifstream status("/proc/self/status");
	std::string line;
	while(std::getline(status, line)) {
		if(line.rfind("TracerPid:", 0) == 0)
			return std::atol(line.c_str() + 10) != 0;
	}
	return false;
}

void set_up_crash_handling() {
	if(!debugger_attached())
		install_crash_handler();
}

void install_crash_handler() {
	fix_reporter_path();

	// A stack overflow leaves no room on the thread's own stack for the handler.
	static char alternate_stack[64 * 1024];
	stack_t ss{};
	ss.ss_sp = alternate_stack;
	ss.ss_size = sizeof(alternate_stack);
	sigaltstack(&ss, nullptr);

	struct sigaction sa {};
	sa.sa_sigaction = &crash_signal_handler;
	sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
	sigemptyset(&sa.sa_mask);
	for(int s : crash_signals)
		sigaction(s, &sa, nullptr);
}

void launch_crash_reporter(int) {
	int expected = 0;
	if(reporter_state.compare_exchange_strong(expected, 1)) {
		start_reporter_and_wait();
		reporter_state.store(2);
		return;
	}
	// Another thread started the reporter: wait until it has exited.
	while(reporter_state.load() != 2)
		sleep_one_millisecond();
}

} // namespace sys
