// The parallel wrapper over oneTBB: a global limit fixes the worker count.
#include "platform/parallel.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

namespace parallel {

namespace {

std::mutex limit_mutex;
std::unique_ptr<tbb::global_control> limit;

// Held workers wait until the generation moves on: each outer loop and the end of a ready stretch
// move it.
std::atomic<uint64_t> generation{0};
// Whether this thread holds a ready_workers, and how deep it is in loops it started.
thread_local bool keeping_ready = false;
thread_local uint32_t depth = 0;

// Held workers that went to sleep, and what wakes them.
std::mutex sleep_mutex;
std::condition_variable sleep_wake;
std::atomic<uint32_t> sleepers{0};

void cpu_relax() noexcept {
#if defined(__x86_64__) || defined(__i386__)
	_mm_pause();
#endif
}

// Moves the generation on and wakes the held workers that sleep. A sleeper counts itself before it
// looks at the generation, and this looks at the count after moving it: either the sleeper sees the
// new generation or this sees the sleeper, and then the lock orders the wake after its look.
void move_generation() {
	generation.fetch_add(1);
	if(sleepers.load() > 0) {
		{ std::lock_guard const lock(sleep_mutex); }
		sleep_wake.notify_all();
	}
}

void wait_for_next_generation(uint64_t seen) noexcept {
	// A thread waiting inside a loop it started is not a spare worker.
	if(depth > 0)
		return;
	auto const start = std::chrono::steady_clock::now();
	// A loop that follows soon finds the worker spinning; every few microseconds the spin offers its
	// core to any other thread that waits for one (the call returns at once when none does), so a
	// worker waiting here never keeps the game thread or another program from a core.
	auto const spin_time = std::chrono::microseconds(ready_spin_microseconds);
	for(uint32_t i = 1; generation.load(std::memory_order_relaxed) == seen; ++i) {
		if(i % 64 == 0) {
			if(std::chrono::steady_clock::now() - start > spin_time)
				break;
			std::this_thread::yield();
		}
		cpu_relax();
	}
	if(generation.load(std::memory_order_relaxed) != seen)
		return;
	// Then asleep until the next loop or the end of the stretch wakes it, or the hold runs out.
	std::unique_lock lock(sleep_mutex);
	sleepers.fetch_add(1);
	sleep_wake.wait_until(lock, start + std::chrono::microseconds(ready_hold_limit_microseconds),
		[seen] { return generation.load() != seen; });
	sleepers.fetch_sub(1);
}

// Occupies every other worker until the next loop starts.
void hold_workers() {
	uint64_t const seen = generation.load();
	uint32_t const others = worker_count() > 0 ? worker_count() - 1 : 0;
	for(uint32_t i = 0; i < others; ++i)
		tbb::this_task_arena::enqueue([seen] { wait_for_next_generation(seen); });
}

// Marks the span of a loop started on this thread: an outer loop of a ready stretch releases the
// spinning workers when it starts and holds them again when it ends.
class loop_scope {
public:
	loop_scope() noexcept : outer(depth == 0 && keeping_ready) {
		++depth;
		if(outer)
			move_generation();
	}
	~loop_scope() {
		--depth;
		if(outer)
			hold_workers();
	}
	loop_scope(loop_scope const&) = delete;
	loop_scope& operator=(loop_scope const&) = delete;

private:
	bool outer;
};

} // namespace

ready_workers::ready_workers() noexcept : outer(!keeping_ready) {
	keeping_ready = true;
}

ready_workers::~ready_workers() {
	if(!outer)
		return;
	keeping_ready = false;
	move_generation();
}

// 0 sets the usable CPUs of now rather than the scheduler's default, which it fixed when it started.
void set_worker_count(uint32_t count) {
	std::lock_guard lock(limit_mutex);
	limit.reset();
	limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
		size_t(count != 0 ? count : usable_cpu_count()));
}

uint32_t worker_count() {
	return uint32_t(tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism));
}

void for_each_range(size_t begin, size_t end, function_ref<void(size_t, size_t)> body) {
	if(begin >= end)
		return;
	// One worker takes the whole range at once (and the loops below their items in turn): the
	// scheduler's tasks would only cost.
	if(worker_count() == 1) {
		body(begin, end);
		return;
	}
	loop_scope const scope;
	tbb::parallel_for(tbb::blocked_range<size_t>(begin, end),
		[&body](tbb::blocked_range<size_t> const& r) { body(r.begin(), r.end()); });
}

void for_each_in_order(size_t count, function_ref<void(size_t)> body) {
	if(count == 0)
		return;
	if(worker_count() == 1) {
		for(size_t i = 0; i < count; ++i)
			body(i);
		return;
	}
	loop_scope const scope;
	std::atomic<size_t> next{0};
	auto take = [&] {
		for(size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;)
			body(i);
	};
	size_t const takers = std::min(size_t(worker_count()), count);
	tbb::task_group group;
	for(size_t t = 1; t < takers; ++t)
		group.run(take);
	take();
	group.wait();
}

void invoke(std::initializer_list<function_ref<void()>> tasks) {
	if(worker_count() == 1) {
		for(auto const& task : tasks)
			task();
		return;
	}
	loop_scope const scope;
	tbb::task_group group;
	for(auto const& task : tasks)
		group.run([&task] { task(); });
	group.wait();
}

} // namespace parallel
