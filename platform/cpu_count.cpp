// The number of CPUs this process may run on, which the worker pool and the software rasteriser size
// themselves by.
#include "platform/parallel.hpp"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace parallel {

uint32_t usable_cpu_count() {
	// A process started under taskset or in a container may use fewer CPUs than the machine has.
	cpu_set_t set;
	CPU_ZERO(&set);
	if(sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
		return uint32_t(CPU_COUNT(&set));
	return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace parallel
