// Work done ahead on the pool and taken in list order, against doing each item in turn.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/parallel.hpp"
#include "scenario/work_ahead.hpp"

namespace work_ahead_test {

namespace {

constexpr size_t items = 600;

uint64_t item_value(size_t i) {
	return uint64_t(i) * 2654435761u + 17;
}

// Counts each item's work, so that an item done twice (by a worker and by the step) shows.
struct counted_work {
	std::atomic<int32_t> lists{0};
	std::unique_ptr<std::atomic<int32_t>[]> done = std::make_unique<std::atomic<int32_t>[]>(items);

	parsers::work_ahead<std::vector<size_t>, uint64_t> make() {
		return parsers::work_ahead<std::vector<size_t>, uint64_t>(
			[this] {
				++lists;
				std::vector<size_t> list(items);
				for(size_t i = 0; i < items; ++i)
					list[i] = items - i;
				return list;
			},
			[](std::vector<size_t> const& list) { return list.size(); },
			[this](std::vector<size_t> const& list, size_t i) {
				++done[i];
				return item_value(list[i]);
			});
	}
};

TEST(work_ahead, every_item_is_done_once_and_taken_as_done_in_turn) {
	for(uint32_t workers : {1u, 8u}) {
		for(bool started : {false, true}) {
			SCOPED_TRACE(testing::Message() << workers << " workers, started " << started);
			parallel::set_worker_count(workers);
			counted_work counts;
			{
				auto ahead = counts.make();
				if(started)
					ahead.start();
				ASSERT_EQ(ahead.size(), items);
				// Every third item is not wanted; the rest are taken in list order.
				for(size_t i = 0; i < items; ++i) {
					if(i % 3 == 1)
						ahead.skip(i);
					else
						EXPECT_EQ(ahead.take(i), item_value(items - i)) << i;
				}
			}
			parallel::set_worker_count(0);
			EXPECT_EQ(counts.lists.load(), 1);
			// Without the thread the step alone does each item; with it, an item the step came to while a
			// worker was busy with it is done by both.
			int32_t const most = started ? 2 : 1;
			for(size_t i = 0; i < items; ++i) {
				if(i % 3 == 1)
					EXPECT_LE(counts.done[i].load(), most) << i;
				else
					EXPECT_GE(counts.done[i].load(), 1) << i;
				EXPECT_LE(counts.done[i].load(), most) << i;
			}
		}
	}
}

TEST(work_ahead, the_step_does_an_item_a_worker_is_stuck_on_and_settles_after_it) {
	auto const step_thread = std::this_thread::get_id();
	std::atomic<bool> begun{false};
	std::atomic<bool> release{false};
	std::atomic<int32_t> done{0};
	std::mutex made_lock;
	std::vector<std::weak_ptr<int32_t>> made;
	std::thread releaser;
	{
		parsers::work_ahead<int32_t, std::shared_ptr<int32_t>> ahead([] { return 2; }, [](int32_t n) { return size_t(n); },
			[&](int32_t, size_t i) {
				// Item 0 holds the worker that has it until the test lets it go; the step is never held.
				if(i == 0 && std::this_thread::get_id() != step_thread) {
					begun = true;
					while(!release)
						std::this_thread::yield();
				}
				++done;
				auto result = std::make_shared<int32_t>(int32_t(i) + 40);
				std::lock_guard const hold(made_lock);
				made.push_back(result);
				return result;
			});
		ahead.start();
		(void)ahead.size();
		while(!begun)
			std::this_thread::yield();
		// A step that waited for the worker would be let go only by this, two seconds on.
		releaser = std::thread([&] {
			auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
			while(!release && std::chrono::steady_clock::now() < until)
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			release = true;
		});
		auto const first = ahead.take(0);
		EXPECT_FALSE(release.load()) << "the step waited for the worker";
		EXPECT_EQ(first ? *first : -1, 40);
		auto const second = ahead.take(1);
		EXPECT_EQ(second ? *second : -1, 41);
		// Settling waits for the worker still at item 0.
		EXPECT_EQ(done.load(), 2);
		std::thread late([&] {
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
			release = true;
		});
		ahead.settle();
		EXPECT_EQ(done.load(), 3);
		late.join();
	}
	releaser.join();
	// The worker's late result went with the work ahead.
	ASSERT_EQ(made.size(), 3u);
	size_t alive = 0;
	for(auto const& m : made)
		alive += m.expired() ? 0u : 1u;
	EXPECT_EQ(alive, 0u);
}

// Many short lists whose items the workers are still doing when the step comes to them: the step and
// a worker race for each such item, and the step gets the item's result whichever wins.
TEST(work_ahead, items_the_workers_are_doing_are_taken_with_their_results) {
	parallel::set_worker_count(8);
	constexpr size_t short_list = 16;
	uint64_t waited = 0;
	for(int32_t round = 0; round < 1000; ++round) {
		parsers::work_ahead<size_t, uint64_t> ahead([] { return short_list; }, [](size_t n) { return n; },
			[](size_t, size_t i) {
				// Tens of microseconds, so that the step often finds the item busy.
				auto const until = std::chrono::steady_clock::now() + std::chrono::microseconds(20 + 20 * (i % 3));
				while(std::chrono::steady_clock::now() < until) {
				}
				return item_value(i);
			});
		ahead.start();
		ASSERT_EQ(ahead.size(), short_list);
		for(size_t i = 0; i < short_list; ++i) {
			auto const t0 = std::chrono::steady_clock::now();
			ASSERT_EQ(ahead.take(i), item_value(i)) << "round " << round << ", item " << i;
			waited += std::chrono::steady_clock::now() - t0 > std::chrono::microseconds(1) ? 1u : 0u;
		}
		// Workers may still be at items the step took from them: settling ends (a lost wake-up hangs here).
		ahead.settle();
	}
	parallel::set_worker_count(0);
	// The step came to items not yet done, so the race was run.
	EXPECT_GT(waited, 0u);
}

} // namespace

} // namespace work_ahead_test
