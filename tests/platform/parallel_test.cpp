// The parallel wrapper: every index and task exactly once, for a fixed and the default worker count,
// with the workers kept ready or not.
#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/parallel.hpp"

namespace parallel_test {

namespace {

class parallel_workers : public testing::TestWithParam<uint32_t> {
protected:
	void SetUp() override {
		parallel::set_worker_count(GetParam());
	}
	void TearDown() override {
		parallel::set_worker_count(0);
	}
};

TEST_P(parallel_workers, every_index_is_visited_once_in_disjoint_ranges) {
	if(GetParam() == 1) {
		EXPECT_EQ(parallel::worker_count(), 1u);
	}
	for(size_t n : {size_t(0), size_t(1), size_t(7), size_t(100'000)}) {
		std::vector<std::atomic<int32_t>> hits(n + 10);
		parallel::for_each_range(5, 5 + n, [&](size_t first, size_t last) {
			ASSERT_LT(first, last);
			for(size_t i = first; i < last; ++i)
				hits[i].fetch_add(1);
		});
		for(size_t i = 0; i < hits.size(); ++i)
			ASSERT_EQ(hits[i].load(), (i >= 5 && i < 5 + n) ? 1 : 0) << "n " << n << ", index " << i;
	}
}

// Block ranges cover the range once, and every range starts and ends on a block boundary but for
// the range's own ends.
TEST_P(parallel_workers, block_ranges_cover_the_range_in_whole_blocks) {
	struct case_row {
		size_t begin, end, block;
	} const cases[] = { { 0, 0, 16 }, { 0, 1, 16 }, { 3, 40, 16 }, { 16, 32, 16 }, { 5, 100'000, 16 }, { 0, 250, 7 } };
	for(auto const& c : cases) {
		std::vector<std::atomic<int32_t>> hits(c.end + 20);
		parallel::for_each_block_range(c.begin, c.end, c.block, [&](size_t first, size_t last) {
			ASSERT_LT(first, last);
			ASSERT_TRUE(first == c.begin || first % c.block == 0) << first;
			ASSERT_TRUE(last == c.end || last % c.block == 0) << last;
			for(size_t i = first; i < last; ++i)
				hits[i].fetch_add(1);
		});
		for(size_t i = 0; i < hits.size(); ++i)
			ASSERT_EQ(hits[i].load(), (i >= c.begin && i < c.end) ? 1 : 0) << c.begin << ".." << c.end << ", index " << i;
	}
}

// Items taken in order are each taken once, also when there are fewer items than workers.
TEST_P(parallel_workers, items_taken_in_order_are_each_taken_once) {
	for(size_t n : {size_t(0), size_t(1), size_t(3), size_t(1'000)}) {
		std::vector<std::atomic<int32_t>> hits(n);
		parallel::for_each_in_order(n, [&](size_t i) { hits[i].fetch_add(1); });
		for(size_t i = 0; i < n; ++i)
			ASSERT_EQ(hits[i].load(), 1) << "n " << n << ", item " << i;
	}
}

TEST_P(parallel_workers, invoke_runs_every_task_once_before_it_returns) {
	std::vector<int32_t> out(4, 0); // each task writes its own entry
	parallel::invoke({[&] { out[0] += 1; }, [&] { out[1] += 2; }, [&] { out[2] += 3; }, [&] { out[3] += 4; }});
	EXPECT_EQ(out, (std::vector<int32_t>{1, 2, 3, 4}));
}

// A ready stretch changes only when work runs: loops, nested loops and task groups started in it, on
// this thread and on another thread with a stretch of its own, still cover their work exactly once,
// and a stretch nested in another leaves the outer one in charge.
TEST_P(parallel_workers, ready_stretches_keep_every_loop_whole) {
	auto stretch = [](uint32_t seed, std::vector<int32_t>& sums) {
		parallel::ready_workers const ready;
		for(uint32_t round = 0; round < 50; ++round) {
			std::vector<std::atomic<int32_t>> hits(64);
			parallel::for_each_range(0, 8, [&](size_t first, size_t last) {
				for(size_t i = first; i < last; ++i)
					parallel::for_each_range(i * 8, i * 8 + 8, [&](size_t a, size_t b) {
						for(size_t j = a; j < b; ++j)
							hits[j].fetch_add(1);
					});
			});
			{
				parallel::ready_workers const inner;
				parallel::invoke({[&] { hits[0].fetch_add(1); }, [&] { hits[63].fetch_add(1); }});
			}
			int32_t sum = 0;
			for(size_t j = 0; j < hits.size(); ++j)
				sum += hits[j].load() * int32_t(j % 7 + seed);
			sums.push_back(sum);
		}
	};
	auto expected = [](uint32_t seed) {
		int32_t sum = 0;
		for(size_t j = 0; j < 64; ++j)
			sum += (j == 0 || j == 63 ? 2 : 1) * int32_t(j % 7 + seed);
		return std::vector<int32_t>(50, sum);
	};
	std::vector<int32_t> here, there;
	std::thread other([&] { stretch(3, there); });
	stretch(1, here);
	other.join();
	EXPECT_EQ(here, expected(1));
	EXPECT_EQ(there, expected(3));
}

// With more than one worker the pieces of a loop really run at once: the piece that starts first
// waits for the other one, which another thread must then run (a loop run on one thread would end
// the wait only at its time limit).
TEST_P(parallel_workers, pieces_of_a_loop_run_at_once_on_several_threads) {
	if(parallel::worker_count() < 2)
		GTEST_SKIP() << "one worker";
	auto rendezvous = [](auto&& loop) {
		std::atomic<int32_t> started{0};
		std::atomic<bool> met{true};
		loop([&] {
			started.fetch_add(1);
			auto const limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
			while(started.load() < 2) {
				if(std::chrono::steady_clock::now() > limit) {
					met = false;
					return;
				}
				std::this_thread::yield();
			}
		});
		return met.load();
	};
	EXPECT_TRUE(rendezvous([](auto const& piece) {
		parallel::for_each_range(0, 2, [&](size_t first, size_t last) {
			for(size_t i = first; i < last; ++i)
				piece();
		});
	}));
	EXPECT_TRUE(rendezvous([](auto const& piece) { parallel::for_each_in_order(2, [&](size_t) { piece(); }); }));
	EXPECT_TRUE(rendezvous([](auto const& piece) { parallel::invoke({[&] { piece(); }, [&] { piece(); }}); }));
	// The same in a ready stretch, after a first loop that leaves the workers held: the held workers
	// take the items of the loops that follow.
	parallel::ready_workers const ready;
	parallel::for_each_in_order(4, [](size_t) { });
	for(int round = 0; round < 3; ++round) {
		EXPECT_TRUE(rendezvous([](auto const& piece) {
			parallel::for_each_range(0, 2, [&](size_t first, size_t last) {
				for(size_t i = first; i < last; ++i)
					piece();
			});
		})) << round;
		EXPECT_TRUE(rendezvous([](auto const& piece) { parallel::for_each_in_order(2, [&](size_t) { piece(); }); })) << round;
		EXPECT_TRUE(rendezvous([](auto const& piece) { parallel::invoke({[&] { piece(); }, [&] { piece(); }}); })) << round;
		// A loop nested in the one item of an outer loop: the workers it leaves free take its items.
		EXPECT_TRUE(rendezvous([](auto const& piece) {
			parallel::for_each_in_order(1, [&](size_t) { parallel::for_each_in_order(2, [&](size_t) { piece(); }); });
		})) << round;
	}
}

// In a ready stretch, thousands of short loops one after another (what the held workers take straight
// from their wait) each run every item once and are done when they return: the items' marks are
// checked right after each loop, with loops nested in some of them.
TEST_P(parallel_workers, short_loops_in_a_ready_stretch_run_every_item_once) {
	parallel::ready_workers const ready;
	std::vector<std::atomic<int32_t>> hits(200);
	for(int32_t round = 1; round <= 3000; ++round) {
		size_t const count = size_t(round % 3 == 0 ? 200 : round % 17 + 1);
		if(round % 2 == 0) {
			parallel::for_each_in_order(count, [&](size_t i) { hits[i].fetch_add(1, std::memory_order_relaxed); });
		} else {
			parallel::for_each_range(0, count, [&](size_t first, size_t last) {
				for(size_t i = first; i < last; ++i) {
					if(round % 101 == 0)
						parallel::for_each_in_order(1, [&](size_t) { hits[i].fetch_add(1, std::memory_order_relaxed); });
					else
						hits[i].fetch_add(1, std::memory_order_relaxed);
				}
			});
		}
		for(size_t i = 0; i < hits.size(); ++i) {
			int32_t const expected = i < count ? 1 : 0;
			if(hits[i].exchange(0, std::memory_order_relaxed) != expected) {
				ADD_FAILURE() << "round " << round << ", item " << i;
				return;
			}
		}
	}
}

// An item that throws ends its loop with that exception on the thread that started it, in a ready
// stretch or not, and the loops after it run whole.
TEST_P(parallel_workers, an_item_that_throws_reaches_the_caller) {
	auto loops = [] {
		for(size_t thrower : {size_t(0), size_t(5), size_t(63)}) {
			EXPECT_THROW(parallel::for_each_in_order(64,
							 [&](size_t i) {
								 if(i == thrower)
									 throw std::runtime_error("item");
							 }),
				std::runtime_error);
			std::vector<std::atomic<int32_t>> hits(64);
			parallel::for_each_range(0, 64, [&](size_t first, size_t last) {
				for(size_t i = first; i < last; ++i)
					hits[i].fetch_add(1);
			});
			for(auto const& h : hits)
				EXPECT_EQ(h.load(), 1);
		}
	};
	loops();
	parallel::ready_workers const ready;
	parallel::for_each_in_order(4, [](size_t) { });
	loops();
}

INSTANTIATE_TEST_SUITE_P(counts, parallel_workers, testing::Values(1u, 4u, 0u));

// Restored to its default, the pool takes the CPUs the process may use, not those of the machine:
// run under a narrower affinity mask, it counts the mask's CPUs.
TEST(parallel_workers_default, the_default_count_follows_the_affinity_mask) {
	cpu_set_t before;
	CPU_ZERO(&before);
	ASSERT_EQ(sched_getaffinity(0, sizeof(before), &before), 0);
	if(CPU_COUNT(&before) < 2)
		GTEST_SKIP() << "one usable CPU: no narrower mask";
	cpu_set_t narrow;
	CPU_ZERO(&narrow);
	for(int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu) {
		if(CPU_ISSET(cpu, &before)) {
			CPU_SET(cpu, &narrow);
			++kept;
		}
	}
	ASSERT_EQ(sched_setaffinity(0, sizeof(narrow), &narrow), 0);
	parallel::set_worker_count(0);
	uint32_t const narrowed = parallel::worker_count();
	ASSERT_EQ(sched_setaffinity(0, sizeof(before), &before), 0);
	parallel::set_worker_count(0);
	EXPECT_EQ(narrowed, 2u);
	EXPECT_EQ(parallel::usable_cpu_count(), uint32_t(CPU_COUNT(&before)));
	EXPECT_EQ(parallel::worker_count(), uint32_t(CPU_COUNT(&before)));
}

#if PARALLEL_PLAIN_THREADS
// On the plain threads a range is cut by its length alone: the bodies get the same ranges at every
// worker count, in or out of a ready stretch, so even a body whose result depended on its range's
// ends would give the same result.
TEST(parallel_plain_threads, a_range_is_cut_the_same_at_every_worker_count) {
	auto cuts = [](size_t begin, size_t end) {
		std::vector<std::atomic<size_t>> ends(end + 1);
		parallel::for_each_range(begin, end, [&](size_t first, size_t last) { ends[first] = last; });
		std::vector<size_t> out;
		for(size_t i = 0; i < ends.size(); ++i) {
			if(ends[i].load() != 0)
				out.push_back(i * 1'000'000 + ends[i].load());
		}
		return out;
	};
	struct case_row {
		size_t begin, end;
	} const cases[] = { { 0, 1 }, { 3, 10 }, { 0, 128 }, { 0, 129 }, { 7, 100'007 } };
	for(auto const& c : cases) {
		parallel::set_worker_count(1);
		auto const alone = cuts(c.begin, c.end);
		EXPECT_EQ(alone.size(), std::min(c.end - c.begin, size_t(128)));
		for(uint32_t workers : {2u, 8u, 0u}) {
			parallel::set_worker_count(workers);
			EXPECT_EQ(cuts(c.begin, c.end), alone) << c.begin << ".." << c.end << " at " << workers << " workers";
			parallel::ready_workers const ready;
			EXPECT_EQ(cuts(c.begin, c.end), alone) << c.begin << ".." << c.end << " at " << workers << " workers, kept ready";
		}
	}
	parallel::set_worker_count(0);
}
#endif

} // namespace

} // namespace parallel_test
