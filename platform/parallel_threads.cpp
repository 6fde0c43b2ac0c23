// The parallel wrapper over a small pool of plain threads, built instead of parallel.cpp with
// PARALLEL_PLAIN_THREADS (and always in the thread sanitizer's build): it synchronises only through
// std::mutex, std::condition_variable and std::atomic, so the sanitizer sees every hand-over of work,
// which it cannot in a prebuilt task scheduler.
//
// A loop is a job of numbered pieces. The thread that starts it publishes it, wakes as many idle
// workers as there are pieces beyond its own, and takes pieces itself; a worker that comes free
// takes the next piece of the newest open job. A range is cut into pieces by its length alone, so
// the bodies get the same ranges at every worker count. Idle workers sleep on a condition variable;
// inside a ready stretch they first spin for a short bounded time, offering their core to any thread
// that waits for one every few microseconds.
#include "platform/parallel.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace parallel {

namespace {

// At most this many pieces per range: enough for eight workers to even out uneven pieces, few
// enough that taking a piece costs nothing next to running it.
constexpr size_t range_pieces = 128;

struct job {
	function_ref<void(size_t)> piece;
	size_t count = 0;
	std::atomic<size_t> next{0};
	// Workers that hold this job: changed under the pool's mutex, watched without it by the thread
	// that waits for the job to end.
	std::atomic<uint32_t> helpers{0};
	// The rest is guarded by the pool's mutex.
	bool open = false; // in the pool's list of open jobs
	job* newer = nullptr;
	job* older = nullptr;

	explicit job(function_ref<void(size_t)> p, size_t n) : piece(p), count(n) { }

	void run_pieces() {
		for(size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;)
			piece(i);
	}
	[[nodiscard]] bool has_pieces() const {
		return next.load(std::memory_order_relaxed) < count;
	}
};

void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
	_mm_pause();
#endif
}

class pool {
public:
	~pool() {
		std::unique_lock lock(mutex);
		stop_locked(lock);
	}

	void set_count(uint32_t count) {
		std::unique_lock lock(mutex);
		// The default is read anew: the affinity may have changed since.
		uint32_t const cpus = count != 0 ? 0 : usable_cpu_count();
		if(count == configured && (count != 0 || cpus == usable))
			return;
		stop_locked(lock);
		configured = count;
		usable = cpus;
	}
	[[nodiscard]] uint32_t count() {
		std::lock_guard lock(mutex);
		return count_locked();
	}

	// Runs piece(i) for every i in [0, n) on this thread and any workers that come free.
	void run(size_t n, function_ref<void(size_t)> piece) {
		if(n == 0)
			return;
		job j(piece, n);
		size_t wake = 0;
		size_t sleeping_at_post = 0;
		{
			std::lock_guard lock(mutex);
			uint32_t const workers = count_locked();
			if(n > 1 && workers > 1) {
				if(threads.empty())
					start_locked(workers - 1);
				j.open = true;
				j.older = newest;
				if(newest)
					newest->newer = &j;
				newest = &j;
				posted.fetch_add(1, std::memory_order_release);
				sleeping_at_post = sleeping;
				wake = std::min(n - 1, sleeping_at_post);
			}
		}
		if(wake != 0 && wake == sleeping_at_post) {
			work_ready.notify_all(); // one call into the kernel wakes them all
		} else {
			for(size_t i = 0; i < wake; ++i)
				work_ready.notify_one();
		}
		j.run_pieces();
		{
			std::lock_guard lock(mutex);
			if(j.open)
				close_locked(j);
		}
		// A worker lets go of a job only once the piece it took is done, and touches it no more. The
		// last pieces end about when this thread's do: a short spin saves a sleep and a wake-up.
		// The spin offers its core to any thread that waits for one every few microseconds.
		auto const start = std::chrono::steady_clock::now();
		for(uint32_t i = 1; j.helpers.load(std::memory_order_acquire) != 0; ++i) {
			if(i % 64 == 0) {
				if(std::chrono::steady_clock::now() - start > std::chrono::microseconds(ready_spin_microseconds)) {
					std::unique_lock lock(mutex);
					helpers_left.wait(lock, [&] { return j.helpers.load(std::memory_order_relaxed) == 0; });
					return;
				}
				std::this_thread::yield();
			}
			cpu_relax();
		}
	}

	void begin_ready() {
		ready_stretches.fetch_add(1, std::memory_order_relaxed);
	}
	void end_ready() {
		ready_stretches.fetch_sub(1, std::memory_order_relaxed);
	}

private:
	std::mutex mutex;
	std::condition_variable work_ready;
	std::condition_variable helpers_left; // a job's last helper let go of it
	std::vector<std::thread> threads;
	uint32_t configured = 0;
	mutable uint32_t usable = 0; // the usable CPUs of the default, read when first needed
	uint32_t sleeping = 0;
	// Moved on when the workers are told to stop: a worker leaves once it differs from the one it
	// started with, so workers started after a stop never take the old workers' leave.
	uint64_t epoch = 0;
	job* newest = nullptr;
	// Moved on by every published job: a spinning worker watches it without the mutex.
	std::atomic<uint64_t> posted{0};
	// How many ready stretches are open on any thread.
	std::atomic<uint32_t> ready_stretches{0};

	uint32_t count_locked() const {
		if(configured != 0)
			return configured;
		if(usable == 0)
			usable = usable_cpu_count();
		return usable;
	}

	void start_locked(uint32_t n) {
		threads.reserve(n);
		for(uint32_t i = 0; i < n; ++i)
			threads.emplace_back([this, e = epoch] { work(e); });
	}

	void stop_locked(std::unique_lock<std::mutex>& lock) {
		if(threads.empty())
			return;
		++epoch;
		auto leaving = std::move(threads);
		threads.clear();
		lock.unlock();
		work_ready.notify_all();
		for(auto& t : leaving)
			t.join();
		lock.lock();
	}

	void close_locked(job& j) {
		if(j.newer)
			j.newer->older = j.older;
		else
			newest = j.older;
		if(j.older)
			j.older->newer = j.newer;
		j.newer = j.older = nullptr;
		j.open = false;
	}

	// The newest open job with pieces left; spent jobs met on the way are closed.
	job* take_locked() {
		while(newest && !newest->has_pieces())
			close_locked(*newest);
		for(job* j = newest; j; j = j->older) {
			if(j->has_pieces())
				return j;
		}
		return nullptr;
	}

	// Spins until a job is published after `seen`, for up to the ready spin while a ready stretch is
	// open (yielding the core every few microseconds); returns at once outside one. The worker then
	// sleeps until a job wakes it.
	void spin_while_ready(uint64_t seen) {
		auto const start = std::chrono::steady_clock::now();
		auto const limit = std::chrono::microseconds(ready_spin_microseconds);
		for(uint32_t i = 1; ready_stretches.load(std::memory_order_relaxed) > 0; ++i) {
			if(posted.load(std::memory_order_acquire) != seen)
				return;
			if(i % 64 == 0) {
				if(std::chrono::steady_clock::now() - start > limit)
					return;
				std::this_thread::yield();
			}
			cpu_relax();
		}
	}

	void work(uint64_t const started) {
		std::unique_lock lock(mutex);
		while(true) {
			if(job* j = take_locked()) {
				j->helpers.fetch_add(1, std::memory_order_relaxed);
				lock.unlock();
				j->run_pieces();
				lock.lock();
				// The job may end as soon as the count is 0: only the pool is touched after it.
				if(j->helpers.fetch_sub(1, std::memory_order_release) == 1)
					helpers_left.notify_all();
				continue;
			}
			if(epoch != started)
				return;
			uint64_t const seen = posted.load(std::memory_order_relaxed);
			if(ready_stretches.load(std::memory_order_relaxed) > 0) {
				lock.unlock();
				spin_while_ready(seen);
				lock.lock();
				if(posted.load(std::memory_order_relaxed) != seen || epoch != started)
					continue;
			}
			++sleeping;
			work_ready.wait(lock, [&] { return epoch != started || posted.load(std::memory_order_relaxed) != seen; });
			--sleeping;
		}
	}
};

pool& the_pool() {
	static pool p;
	return p;
}

// Whether this thread holds a ready_workers.
thread_local bool keeping_ready = false;

} // namespace

ready_workers::ready_workers() noexcept : outer(!keeping_ready) {
	if(outer) {
		keeping_ready = true;
		the_pool().begin_ready();
	}
}

ready_workers::~ready_workers() {
	if(!outer)
		return;
	keeping_ready = false;
	the_pool().end_ready();
}

void set_worker_count(uint32_t count) {
	the_pool().set_count(count);
}

uint32_t worker_count() {
	return the_pool().count();
}

void for_each_range(size_t begin, size_t end, function_ref<void(size_t, size_t)> body) {
	if(begin >= end)
		return;
	size_t const n = end - begin;
	size_t const pieces = std::min(n, range_pieces);
	// Piece k covers [begin + k n / pieces, begin + (k + 1) n / pieces): fixed by the range alone.
	the_pool().run(pieces, [&](size_t k) { body(begin + k * n / pieces, begin + (k + 1) * n / pieces); });
}

void for_each_in_order(size_t count, function_ref<void(size_t)> body) {
	the_pool().run(count, body);
}

void invoke(std::initializer_list<function_ref<void()>> tasks) {
	the_pool().run(tasks.size(), [&](size_t i) { tasks.begin()[i](); });
}

} // namespace parallel
