// The parallel wrapper over oneTBB: a global limit fixes the worker count.
#include "platform/parallel.hpp"

#include <memory>
#include <mutex>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_group.h>

namespace parallel {

namespace {

std::mutex limit_mutex;
std::unique_ptr<tbb::global_control> limit;

} // namespace

void set_worker_count(uint32_t count) {
	std::lock_guard lock(limit_mutex);
	limit.reset();
	if(count != 0)
		limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, size_t(count));
}

uint32_t worker_count() {
	return uint32_t(tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism));
}

void for_each_range(size_t begin, size_t end, function_ref<void(size_t, size_t)> body) {
	if(begin >= end)
		return;
	tbb::parallel_for(tbb::blocked_range<size_t>(begin, end),
		[&body](tbb::blocked_range<size_t> const& r) { body(r.begin(), r.end()); });
}

void invoke(std::initializer_list<function_ref<void()>> tasks) {
	tbb::task_group group;
	for(auto const& task : tasks)
		group.run([&task] { task(); });
	group.wait();
}

} // namespace parallel
