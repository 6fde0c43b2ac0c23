// The parallel wrapper: every index and task exactly once, for a fixed and the default worker count,
// with the workers kept ready or not.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/parallel.hpp"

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

INSTANTIATE_TEST_SUITE_P(counts, parallel_workers, testing::Values(1u, 4u, 0u));

} // namespace
