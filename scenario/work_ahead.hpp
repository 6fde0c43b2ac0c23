// Work on the items of a list done ahead on the worker pool, taken in list order by a step that may
// do an item itself.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/assertion.hpp"
#include "platform/parallel.hpp"

namespace parsers {

// A thread of its own makes the list, then has the worker pool do its items in list order. The step
// that needs the results takes them in list order: an item that no worker has finished it does
// itself, so that it never waits for the pool to come to the rest (the pool is often full with other
// work) nor for a worker busy with the very item it needs (on a loaded machine a worker taken off its
// core mid-item held the step 1 to 10 ms). A worker that finishes an item the step took meanwhile
// drops its result. An item's result is the same whoever does it, and the work may run for one item
// on a worker and on the step at once, so what the step reads does not depend on timing; what the
// work reads must stay as it is until the step has taken or skipped every item and called settle (or
// the work ahead is gone). Without a thread (start not called, or no thread could be started) the
// step makes the list and does every item itself.
template<typename list_type, typename result_type>
class work_ahead {
public:
	using list_maker = std::function<list_type()>;
	using item_counter = std::function<size_t(list_type const&)>;
	using item_work = std::function<result_type(list_type const&, size_t)>;

	work_ahead(list_maker make, item_counter count, item_work work)
		: make(std::move(make)), count(std::move(count)), work(std::move(work)) { }
	work_ahead(work_ahead const&) = delete;
	work_ahead& operator=(work_ahead const&) = delete;
	~work_ahead() {
		if(thread.joinable())
			thread.join();
	}

	void start() {
		ENGINE_ASSERT(!thread.joinable() && !listed, "work ahead starts once, before the step lists");
		try {
			thread = std::thread([this] {
				make_list();
				ready.store(1, std::memory_order_release);
				wake_all();
				parallel::for_each_in_order(items, [this](size_t i) {
					// Counted before the item can be had, so that settle sees every worker that may do one.
					in_hand.fetch_add(1);
					uint32_t expected = item_free;
					if(states[i].compare_exchange_strong(expected, item_busy, std::memory_order_release, std::memory_order_relaxed)) {
						results[i] = work(list, i);
						// The step does not read the result of an item it took while this worker was busy with it.
						expected = item_busy;
						if(!states[i].compare_exchange_strong(expected, item_done, std::memory_order_release, std::memory_order_relaxed))
							results[i] = result_type{};
					}
					if(in_hand.fetch_sub(1) == 1 && settling.load())
						wake_all();
				});
			});
		} catch(std::system_error const&) {
		}
	}

	// The list, once made: waited for, or made here without a thread.
	list_type const& the_list() {
		if(!listed) {
			if(thread.joinable()) {
				std::unique_lock hold(waking);
				woken.wait(hold, [this] { return ready.load(std::memory_order_acquire) != 0; });
			} else {
				make_list();
			}
			listed = true;
		}
		return list;
	}
	[[nodiscard]] size_t size() {
		return the_list(), items;
	}

	// Item i's result, done by a worker, or done here when no worker has finished it.
	[[nodiscard]] result_type take(size_t i) {
		ENGINE_ASSERT(listed && i < items, "an item of the list is taken after the list is made");
		uint32_t expected = item_free;
		if(states[i].compare_exchange_strong(expected, item_taken, std::memory_order_acquire))
			return work(list, i);
		// Busy: taken from the worker, which drops its result. Failing that, the worker has just finished.
		if(expected == item_busy && states[i].compare_exchange_strong(expected, item_taken, std::memory_order_acquire))
			return work(list, i);
		ENGINE_ASSERT(expected == item_done, "an item is taken once");
		return std::exchange(results[i], result_type{});
	}
	// Once every item is taken or skipped: waits for the workers still doing an item the step took
	// from them, after which nothing reads what the work reads.
	void settle() {
		if(!thread.joinable())
			return;
		// In one order with the workers' counts (seq_cst), so that the last worker sees the step settling.
		settling.store(true);
		std::unique_lock hold(waking);
		woken.wait(hold, [this] { return in_hand.load() == 0; });
	}
	// Item i not wanted: no worker starts it after this (one already done is dropped, one in hand is
	// dropped by its worker).
	void skip(size_t i) {
		ENGINE_ASSERT(listed && i < items, "an item of the list is skipped after the list is made");
		uint32_t expected = item_free;
		if(states[i].compare_exchange_strong(expected, item_taken, std::memory_order_acquire))
			return;
		if(expected == item_busy && states[i].compare_exchange_strong(expected, item_taken, std::memory_order_acquire))
			return;
		if(expected == item_done)
			results[i] = result_type{};
	}

private:
	static constexpr uint32_t item_free = 0;
	static constexpr uint32_t item_busy = 1;  // a worker does it
	static constexpr uint32_t item_done = 2;  // by a worker, the result waiting
	static constexpr uint32_t item_taken = 3; // the step's own (or skipped), whatever a worker still does

	// After a change the step may wait for: a step that found no change under the lock is waiting by
	// the time the lock is taken here.
	void wake_all() {
		{ std::lock_guard const hold(waking); }
		woken.notify_all();
	}

	void make_list() {
		list = make();
		items = count(list);
		results.resize(items);
		states = std::make_unique<std::atomic<uint32_t>[]>(items);
	}

	list_maker make;
	item_counter count;
	item_work work;
	list_type list;
	size_t items = 0;
	std::vector<result_type> results;
	std::unique_ptr<std::atomic<uint32_t>[]> states;
	std::atomic<uint32_t> ready{0};
	std::atomic<int32_t> in_hand{0}; // workers at an item
	std::atomic<bool> settling{false};
	std::mutex waking;
	std::condition_variable woken;
	bool listed = false; // the step's: it has the list
	std::thread thread;
};

} // namespace parsers
