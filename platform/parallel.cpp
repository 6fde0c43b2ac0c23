// The parallel wrapper over oneTBB: a global limit fixes the worker count.
#include "platform/parallel.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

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

// Held workers wait until the generation moves on: a published loop, a loop of the scheduler's and
// the end of a ready stretch move it. They let go when the release count moves as well (for the
// scheduler's loops and the end of the stretch).
std::atomic<uint64_t> generation{0};
std::atomic<uint64_t> releases{0};
// Whether this thread holds a ready_workers, and how deep it is in loops it started or took items of.
thread_local bool keeping_ready = false;
thread_local uint32_t depth = 0;

// The workers waiting for the next generation.
std::atomic<uint32_t> held{0};

// A loop published for the held workers, which take its items straight from their wait rather than
// as tasks of the scheduler, and wait on for the next one (a loop of the scheduler's costs some
// microseconds to hand over and to end, the whole of a short one): the outer loops of a ready
// stretch and the loops nested in their items, each in a slot of its own while slots are free. The
// thread that starts it takes a slot, writes the job, gives it a new tag, moves the generation on,
// takes items itself and closes the job (tag 0) once none is left. A worker counts itself in `joined`
// before it looks whether the tag is still the one it saw, and in `finished` once it is done with it
// (the counts only grow); the starting thread frees the slot only when the two are equal after it
// closed the job, so no worker touches the loop's body after that.
struct direct_job {
	alignas(64) std::atomic<uint64_t> tag{0};
	function_ref<void(size_t)> const* body = nullptr;
	std::atomic<size_t> count{0};
	std::atomic<bool> taken{false}; // the slot is in use
	alignas(64) std::atomic<size_t> next{0};
	alignas(64) std::atomic<uint32_t> joined{0};
	alignas(64) std::atomic<uint32_t> finished{0};
	// The first exception an item threw.
	std::mutex failure_mutex;
	std::exception_ptr failure;
};
constexpr size_t direct_slots = 8;
direct_job direct[direct_slots];
std::atomic<uint64_t> last_tag{0};

// At most this many pieces of a range in a published loop: cut by its length alone, enough for eight
// workers to even out uneven pieces, few enough that taking one costs little next to running it.
constexpr size_t direct_range_pieces = 64;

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
// Lets the held workers go to the scheduler.
void release_workers() {
	releases.fetch_add(1);
	move_generation();
}

// Runs a published loop's items until none is left; an item that throws ends the taking, and the
// first exception is kept for the starting thread to throw again.
void take_direct_items(direct_job& job) noexcept {
	auto const& body = *job.body;
	size_t const count = job.count.load(std::memory_order_relaxed);
	try {
		for(size_t i; (i = job.next.fetch_add(1, std::memory_order_relaxed)) < count;)
			body(i);
	} catch(...) {
		job.next.store(count, std::memory_order_relaxed);
		std::lock_guard const lock(job.failure_mutex);
		if(!job.failure)
			job.failure = std::current_exception();
	}
}

// Takes items of every published loop that has some left, until none has. The slot of the loop it
// took items of last is looked at first: a thread that keeps to one loop keeps the scratch and the
// lines its items share.
thread_local size_t last_slot = 0;
void take_published_items() noexcept {
	for(bool found = true; found;) {
		found = false;
		for(size_t j = 0; j < direct_slots; ++j) {
			size_t const slot = (last_slot + j) % direct_slots;
			auto& job = direct[slot];
			uint64_t const tag = job.tag.load();
			if(tag == 0 || job.next.load(std::memory_order_relaxed) >= job.count.load(std::memory_order_relaxed))
				continue;
			job.joined.fetch_add(1);
			if(job.tag.load() == tag) {
				++depth;
				take_direct_items(job);
				--depth;
				found = true;
				last_slot = slot;
			}
			job.finished.fetch_add(1, std::memory_order_release);
		}
	}
}

void wait_for_next_generation(uint64_t seen) noexcept {
	// A thread waiting inside a loop it started is not a spare worker.
	if(depth > 0)
		return;
	held.fetch_add(1);
	uint64_t const released = releases.load();
	for(;;) {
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
		if(generation.load() == seen) {
			// Then asleep until the next loop or the end of the stretch wakes it, or the hold runs out.
			std::unique_lock lock(sleep_mutex);
			sleepers.fetch_add(1);
			sleep_wake.wait_until(lock, start + std::chrono::microseconds(ready_hold_limit_microseconds),
				[seen] { return generation.load() != seen; });
			sleepers.fetch_sub(1);
		}
		uint64_t const now = generation.load();
		// The hold's end or a release lets the worker go; else it takes the published loops' items and
		// waits for the next loop.
		if(now == seen || releases.load() != released)
			break;
		seen = now;
		take_published_items();
	}
	held.fetch_sub(1);
}

// Occupies every other worker until the next loop starts (`count` of them).
void hold_workers(uint32_t count) {
	uint64_t const seen = generation.load();
	for(uint32_t i = 0; i < count; ++i)
		tbb::this_task_arena::enqueue([seen] { wait_for_next_generation(seen); });
}
void hold_workers() {
	hold_workers(worker_count() > 0 ? worker_count() - 1 : 0);
}

// Marks the span of a loop of the scheduler's started on this thread: an outer loop of a ready
// stretch releases the held workers when it starts and holds them again when it ends; a loop nested
// in a published loop's items (no slot was free) lets them go to the scheduler as well.
class loop_scope {
public:
	loop_scope() noexcept : outer(depth == 0 && keeping_ready) {
		if(outer || (depth > 0 && held.load(std::memory_order_relaxed) > 0))
			release_workers();
		++depth;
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

// The slot for a loop that goes to the held workers straight, or null: any loop (of a ready stretch,
// nested in a published loop's items, or of another thread) while any worker is held and a slot is
// free.
direct_job* take_direct_slot() noexcept {
	if(held.load(std::memory_order_relaxed) == 0)
		return nullptr;
	for(auto& job : direct) {
		if(!job.taken.load(std::memory_order_relaxed) && !job.taken.exchange(true, std::memory_order_acquire))
			return &job;
	}
	return nullptr;
}

// The published loop: its items taken by this thread and the held workers, one after another.
void run_direct(direct_job& job, size_t count, function_ref<void(size_t)> body) {
	bool const outer = depth == 0 && keeping_ready;
	uint64_t const released = releases.load();
	++depth;
	job.body = &body;
	job.count.store(count, std::memory_order_relaxed);
	job.next.store(0, std::memory_order_relaxed);
	job.tag.store(last_tag.fetch_add(1) + 1);
	move_generation();
	take_direct_items(job);
	job.tag.store(0);
	// Every worker that counted itself has finished: those that came after the close saw it closed.
	// The finished count is read first: a count of joins read after it and equal to it means nobody
	// was between the two counts then, and nobody has joined since (a worker that finishes between
	// two reads taken the other way round could hide one still at work).
	for(;;) {
		uint32_t const finished = job.finished.load();
		if(job.joined.load() == finished)
			break;
		cpu_relax();
	}
	--depth;
	std::exception_ptr const failure = std::exchange(job.failure, nullptr);
	job.taken.store(false, std::memory_order_release);
	// After an outer loop of a ready stretch the workers that a loop nested in it let go are held
	// again, as after a scheduler's loop, and so are the others the scheduler had (a worker whose hold
	// ran out, one not yet held).
	if(outer) {
		uint32_t const others = worker_count() - 1;
		uint32_t const waiting = held.load();
		if(releases.load() != released)
			hold_workers();
		else if(waiting < others)
			hold_workers(others - waiting);
	}
	if(failure)
		std::rethrow_exception(failure);
}

} // namespace

ready_workers::ready_workers() noexcept : outer(!keeping_ready) {
	keeping_ready = true;
}

ready_workers::~ready_workers() {
	if(!outer)
		return;
	keeping_ready = false;
	release_workers();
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
	if(auto* const job = take_direct_slot()) {
		size_t const length = end - begin;
		size_t const pieces = std::min(length, direct_range_pieces);
		run_direct(*job, pieces, [&](size_t i) { body(begin + length * i / pieces, begin + length * (i + 1) / pieces); });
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
	if(auto* const job = take_direct_slot()) {
		run_direct(*job, count, body);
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
	if(auto* const job = take_direct_slot()) {
		auto const* const first = tasks.begin();
		run_direct(*job, tasks.size(), [first](size_t i) { first[i](); });
		return;
	}
	loop_scope const scope;
	tbb::task_group group;
	for(auto const& task : tasks)
		group.run([&task] { task(); });
	group.wait();
}

} // namespace parallel
