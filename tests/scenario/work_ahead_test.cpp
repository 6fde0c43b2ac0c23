// Work done ahead on the pool and taken in list order, against doing each item in turn.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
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
			for(size_t i = 0; i < items; ++i) {
				if(i % 3 == 1)
					EXPECT_LE(counts.done[i].load(), 1) << i;
				else
					EXPECT_EQ(counts.done[i].load(), 1) << i;
			}
		}
	}
}

TEST(work_ahead, the_step_waits_for_an_item_a_worker_is_doing) {
	std::atomic<bool> begun{false};
	std::atomic<bool> release{false};
	std::atomic<int32_t> done{0};
	parsers::work_ahead<int32_t, int32_t> ahead([] { return 2; }, [](int32_t n) { return size_t(n); },
		[&](int32_t, size_t i) {
			if(i == 0) {
				begun = true;
				while(!release)
					std::this_thread::yield();
			}
			++done;
			return int32_t(i) + 40;
		});
	ahead.start();
	(void)ahead.size();
	while(!begun)
		std::this_thread::yield();
	// The item is a worker's now: the step takes its result once the worker lets it go.
	std::thread releaser([&] {
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
		release = true;
	});
	EXPECT_EQ(ahead.take(0), 40);
	EXPECT_TRUE(release.load());
	EXPECT_EQ(ahead.take(1), 41);
	releaser.join();
	EXPECT_EQ(done.load(), 2);
}

} // namespace

} // namespace work_ahead_test
