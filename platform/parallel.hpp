// Parallel loops and task groups on the shared worker pool, with a worker count that tests fix.
//
// Bodies run at once on several threads: each writes only its own outputs, so no result depends on
// the worker count or on timing. The pool's own headers stay in parallel.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace parallel {

// How many threads run parallel work, the calling thread included; 0 restores one per CPU that the
// process may use (usable_cpu_count). Takes effect for the work started after it; not to be called
// while such work runs.
void set_worker_count(uint32_t count);
[[nodiscard]] uint32_t worker_count();
// The CPUs of the calling thread's affinity mask (the machine's threads when it cannot be read).
[[nodiscard]] uint32_t usable_cpu_count();

// A view of a callable that lives at least as long as the call it is passed to.
template<typename signature>
class function_ref;
template<typename result, typename... args>
class function_ref<result(args...)> {
public:
	template<typename F>
		requires(!std::is_same_v<std::remove_cvref_t<F>, function_ref> && std::is_invocable_r_v<result, F const&, args...>)
	function_ref(F const& f) noexcept // NOLINT: converts implicitly, as a lambda argument does
		: object(&f), call([](void const* o, args... a) -> result { return (*static_cast<F const*>(o))(std::forward<args>(a)...); }) { }
	result operator()(args... a) const {
		return call(object, std::forward<args>(a)...);
	}

private:
	void const* object;
	result (*call)(void const*, args...);
};

// While one lives on a thread, the parallel loops that this thread starts (not the loops nested in
// them) leave the other workers waiting for the next loop: spinning for up to
// `ready_spin_microseconds` (offering the core every few microseconds to any thread that waits for
// one, so that a waiting worker holds no core another thread needs), then asleep until the next
// loop's start wakes them, for up to `ready_hold_limit_microseconds` in all. A run of short loops with serial work between them
// (the game day) then does not pay a worker's wake-up at each loop, and a longer pause does not burn
// the cores. Changes when work runs, never what it computes.
class ready_workers {
public:
	ready_workers() noexcept;
	~ready_workers();
	ready_workers(ready_workers const&) = delete;
	ready_workers& operator=(ready_workers const&) = delete;

private:
	bool outer;
};
inline constexpr uint32_t ready_spin_microseconds = 200;
inline constexpr uint32_t ready_hold_limit_microseconds = 2000;

// Calls body(first, last) on disjoint ranges that together cover [begin, end).
void for_each_range(size_t begin, size_t end, function_ref<void(size_t, size_t)> body);

// Ids of one kind whose 4-byte values fill one cache line of a column (a column's row 0 starts a line).
inline constexpr size_t ids_per_line = 16;

// for_each_range over whole blocks of `block` ids counted from 0 (the ends clipped to [begin, end)):
// with blocks of ids_per_line, tasks that write 4-byte values of their own ids never write the same
// cache line, which the loops over provinces, states and nations otherwise do all the time.
inline void for_each_block_range(size_t begin, size_t end, size_t block, function_ref<void(size_t, size_t)> body) {
	if(begin >= end || block == 0)
		return;
	for_each_range(begin / block, (end + block - 1) / block, [&](size_t first, size_t last) {
		body(first * block > begin ? first * block : begin, last * block < end ? last * block : end);
	});
}

// Calls body(i) once for every i in [0, count), possibly at once; a worker that comes free takes the
// next i. A loop over few items of uneven cost, costliest first, then ends about when its longest item
// does, where splitting the range could leave one worker two long items.
void for_each_in_order(size_t count, function_ref<void(size_t)> body);

// Runs every task, possibly at once, and returns when all are done.
void invoke(std::initializer_list<function_ref<void()>> tasks);

} // namespace parallel
