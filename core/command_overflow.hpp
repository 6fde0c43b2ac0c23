// The guarded queue behind the single-player command ring (commands/queue.cpp fills and drains it):
// a post that finds the ring full, and every post after it while the queue holds any, waits here.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/state_members.hpp"

namespace sys {

struct command_overflow {
	std::mutex guard;
	std::vector<command::command_record> records; // under the guard, oldest first
	std::atomic<uint32_t> waiting = 0;             // records held: the poster's test without the guard
	std::vector<command::command_record> draining; // the game thread's own: what it took, in order
};

} // namespace sys
