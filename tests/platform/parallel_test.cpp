// The parallel wrapper: every index and task exactly once, for a fixed and the default worker count.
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

TEST_P(parallel_workers, invoke_runs_every_task_once_before_it_returns) {
	std::vector<int32_t> out(4, 0); // each task writes its own entry
	parallel::invoke({[&] { out[0] += 1; }, [&] { out[1] += 2; }, [&] { out[2] += 3; }, [&] { out[3] += 4; }});
	EXPECT_EQ(out, (std::vector<int32_t>{1, 2, 3, 4}));
}

INSTANTIATE_TEST_SUITE_P(counts, parallel_workers, testing::Values(1u, 4u, 0u));

} // namespace
