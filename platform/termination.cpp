// Termination signals: the handler notes the request, the program's loops end in order.
#include "platform/termination.hpp"

#include <atomic>
#include <csignal>

namespace sys {

namespace {

std::atomic<int> requested{ 0 };
static_assert(std::atomic<int>::is_always_lock_free);

// A second signal ends the program at once: a stage that never looks at the request (a client
// waiting for its host) can still be stopped.
void note_termination(int signal_number) {
	if(requested.exchange(1, std::memory_order_relaxed) != 0) {
		std::signal(signal_number, SIG_DFL);
		std::raise(signal_number);
	}
}

} // namespace

void install_termination_handler() {
	struct sigaction sa {};
	sa.sa_handler = &note_termination;
	sa.sa_flags = SA_RESTART;
	sigemptyset(&sa.sa_mask);
	sigaction(SIGTERM, &sa, nullptr);
	sigaction(SIGINT, &sa, nullptr);
}

bool termination_requested() {
	return requested.load(std::memory_order_relaxed) != 0;
}

} // namespace sys
