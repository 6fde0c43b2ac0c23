// A program that crashes on purpose, for the crash handler's tests: "one" faults on the main
// thread, "two" faults on two threads at once.
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <thread>

#include "platform/crash_handler.hpp"

namespace {

void fault() {
	pthread_kill(pthread_self(), SIGSEGV);
	// The handler returns only into the default action; this is not reached.
	for(;;)
		std::this_thread::yield();
}

} // namespace

int main(int argc, char** argv) {
	sys::install_crash_handler();
	if(argc > 1 && std::strcmp(argv[1], "two") == 0) {
		std::thread a(fault);
		std::thread b(fault);
		a.join();
		b.join();
		return 0;
	}
	fault();
	return 0;
}
