// Tests of the pooled vector storage: size classes, block reuse, vector operations, limits, threads.
#include "core/container/stable_pool.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace container_pool_test {

namespace {

using dcon::empty_vector_handle;
using dcon::global_pool;
using dcon::stable_storage;
using dcon::stable_vector_handle;

// Walks the list of one class from its head through the `next_free` links in the block headers
// until the empty handle ends it. The walk takes no lock, so its answer only holds while no other
// thread takes or releases blocks of this storage.
bool on_free_list(stable_storage const& s, uint32_t cls, stable_vector_handle h) {
	for(auto cur = stable_vector_handle(s.heads[cls].load()); cur != empty_vector_handle;
		cur = global_pool.header(cur).next_free) {
		if(cur == h)
			return true;
	}
	return false;
}

// Copies the items out, so the result stays valid after the vector changes its block. An empty
// handle has a null range and gives an empty vector.
template<typename T>
std::vector<T> contents(stable_vector_handle h) {
	auto r = dcon::stable_vector_range<T>(h);
	return std::vector<T>(r.first, r.second);
}

// Block size and free-list class follow from the item width and the request.
TEST(container_pool, block_capacity_and_filing_class_by_width) {
	struct row {
		uint32_t width, minimum, request, capacity_items, filed_class;
	};
	// A slot is 8 bytes, and the filed class is the base-2 logarithm of the capacity in items,
	// rounded down. Width 2 with request 5 needs 10 bytes, so two slots, which hold 8 items: class
	// 3. Width 44 takes six slots, 48 bytes, which still hold one item: class 0. Request 17 at
	// width 8 is rounded up to 32 items: class 5.
	row const rows[] = {
		{1, 4, 0, 8, 3},          // four bytes take a whole slot, which holds eight
		{2, 4, 5, 8, 3},
		{6, 0, 3, 4, 2},
		{44, 0, 1, 1, 0},
		{8, 16, 17, 32, 5},
		{4, 4, 65535, 65536, 16}, // the largest class
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(testing::Message() << "width " << r.width << ", request " << r.request);
		stable_storage s(r.width, r.minimum);
		auto h = s.take_block(r.request);
		EXPECT_EQ(global_pool.header(h).size, 0u);
		EXPECT_EQ(s.capacity_in_items(h), r.capacity_items);
		// New blocks come zero-filled over their whole capacity.
		auto const* bytes = global_pool.items(h);
		EXPECT_TRUE(std::all_of(bytes, bytes + size_t(global_pool.header(h).capacity) * 8,
			[](std::byte b) { return b == std::byte{0}; }));
		s.release_block(h);
		EXPECT_TRUE(on_free_list(s, r.filed_class, h));
	}
}

TEST(container_pool, growth_frees_the_old_block_for_the_next_vector_of_the_storage) {
	// Four items of two bytes fill exactly one slot, so the fifth push has to move the vector to a
	// larger block.
	stable_storage s(2, 4);
	stable_vector_handle a = empty_vector_handle;
	for(uint16_t i = 1; i <= 4; ++i)
		EXPECT_EQ(dcon::stable_vector_push_back(s, a, i), uint32_t(i - 1));
	auto const four_item_block = a;
	EXPECT_EQ(s.capacity_in_items(a), 4u);

	dcon::stable_vector_push_back(s, a, uint16_t(5));
	EXPECT_NE(a, four_item_block);
	EXPECT_EQ(s.capacity_in_items(a), 8u);
	EXPECT_EQ(contents<uint16_t>(a), (std::vector<uint16_t>{1, 2, 3, 4, 5}));
	EXPECT_TRUE(on_free_list(s, 2, four_item_block));

	stable_vector_handle b = empty_vector_handle;
	dcon::stable_vector_reserve(s, b, 4);
	EXPECT_EQ(b, four_item_block);
	// The reused block held four items before, so its size must have been reset on the way through
	// the free list.
	EXPECT_EQ(dcon::stable_vector_size(b), 0u);
	EXPECT_FALSE(on_free_list(s, 2, four_item_block));
}

TEST(container_pool, a_request_takes_its_class_then_the_next_before_the_pool) {
	stable_storage s(2, 4);
	auto const class4 = s.take_block(16);
	auto const class3 = s.take_block(8);
	s.release_block(class4);
	s.release_block(class3);
	// The pool hands out slots by advancing `next_free`, so an unchanged value proves that the
	// next two requests were served from the free lists.
	auto const pool_before = global_pool.next_free.load();

	// Five items round up to eight, which is class 3. Once that list is empty the 16-item block of
	// class 4 is accepted, and only then does the pool supply a new block, at the old `next_free`.
	EXPECT_EQ(s.take_block(5), class3);
	EXPECT_EQ(s.take_block(5), class4);
	EXPECT_EQ(global_pool.next_free.load(), pool_before);

	auto const fresh = s.take_block(5);
	EXPECT_EQ(fresh, pool_before);
	EXPECT_EQ(s.capacity_in_items(fresh), 8u);
}

TEST(container_pool, resize_keeps_the_block_and_zeroes_items_it_brings_back) {
	stable_storage s(4, 16);
	stable_vector_handle h = empty_vector_handle;
	dcon::stable_vector_resize(s, h, 0);
	EXPECT_EQ(h, empty_vector_handle); // resizing an empty vector to 0 allocates nothing

	std::array<uint32_t, 3> const items{7, 8, 9};
	dcon::stable_vector_assign(s, h, items.data(), items.data() + 3);
	auto const block = h;
	dcon::stable_vector_resize(s, h, 1);
	EXPECT_EQ(h, block);
	EXPECT_EQ(contents<uint32_t>(h), (std::vector<uint32_t>{7}));
	dcon::stable_vector_resize(s, h, 3);
	EXPECT_EQ(h, block);
	// The block still had 8 and 9 in these places before the shrink, so growing within the same
	// block has to zero them.
	EXPECT_EQ(contents<uint32_t>(h), (std::vector<uint32_t>{7, 0, 0}));
	dcon::stable_vector_resize(s, h, 0);
	EXPECT_EQ(h, block);
	// Forty items exceed the 16 of the first block, which goes to the free list of class 4. The
	// size was 0 at the move, so the old 7 must not come along.
	dcon::stable_vector_resize(s, h, 40);
	EXPECT_NE(h, block);
	auto all = contents<uint32_t>(h);
	EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](uint32_t v) { return v == 0; }));

	// A reused block is not cleared by the pool, but the vector's own growth zeroes what it adds.
	stable_vector_handle other = empty_vector_handle;
	dcon::stable_vector_reserve(s, other, 3);
	EXPECT_EQ(other, block);
	dcon::stable_vector_resize(s, other, 3);
	EXPECT_EQ(contents<uint32_t>(other), (std::vector<uint32_t>{0, 0, 0}));
}

TEST(container_pool, assign_and_release) {
	stable_storage s(8, 16);
	stable_vector_handle h = empty_vector_handle;
	dcon::stable_vector_release(s, h);
	EXPECT_EQ(h, empty_vector_handle);
	EXPECT_EQ(dcon::stable_vector_range<uint64_t>(h), (std::pair<uint64_t*, uint64_t*>{nullptr, nullptr}));
	EXPECT_EQ(dcon::stable_vector_end<uint64_t>(h), nullptr);

	std::vector<uint64_t> const items{1, 2, 3, 4, 5};
	dcon::stable_vector_assign(s, h, items.data(), items.data() + items.size());
	EXPECT_EQ(contents<uint64_t>(h), items);
	EXPECT_EQ(dcon::stable_vector_end<uint64_t>(h), dcon::stable_vector_item<uint64_t>(h, 5));

	// Assigning part of the vector to itself.
	auto r = dcon::stable_vector_range<uint64_t>(h);
	// Source and destination overlap in the same block, so the copy must tolerate overlap and the
	// block must not be given up before it is read.
	dcon::stable_vector_assign(s, h, r.first + 2, r.second);
	EXPECT_EQ(contents<uint64_t>(h), (std::vector<uint64_t>{3, 4, 5}));
	// Pushing an item of the vector itself while it grows.
	dcon::stable_vector_resize(s, h, 16);
	// Sixteen items fill the block, so this push moves the vector while its argument refers to the
	// old block. The value has to be read before that block is released.
	dcon::stable_vector_push_back(s, h, *dcon::stable_vector_item<uint64_t>(h, 0));
	EXPECT_EQ(*dcon::stable_vector_item<uint64_t>(h, 16), 3u);

	auto const block = h;
	// Assigning an empty range releases the block and empties the handle, whereas a resize to 0
	// keeps the block. The vector had grown from 16 to 32 items, hence class 5.
	dcon::stable_vector_assign(s, h, items.data(), items.data());
	EXPECT_EQ(h, empty_vector_handle);
	EXPECT_TRUE(on_free_list(s, 5, block));
}

// A block ending exactly on a commit-granule boundary commits the next granule, where the next block
// starts; a block spanning several granules commits all of them.
TEST(container_pool, allocation_commits_every_granule_it_reaches) {
	uint32_t const g = global_pool.granule_slots;
	ASSERT_GT(g, 0u);
	uint32_t c = global_pool.next_free.load();
	// The block that fills this granule needs a header slot and at least one payload slot. If only
	// one slot is left, a small allocation moves the position into the next granule. With 512
	// slots to a granule and position 511, it takes two slots and leaves 513.
	if(g - c % g < 2) {
		global_pool.allocate(8);
		c = global_pool.next_free.load();
	}
	uint32_t const boundary = (c / g + 1) * g;
	// One slot is subtracted for the header, and sizes are passed in bytes. From position 513 to
	// boundary 1024 the payload is 510 slots, and with the header the block ends exactly at 1024.
	auto const first = global_pool.allocate((boundary - c - 1) * 8);
	EXPECT_EQ(first, c);
	EXPECT_EQ(global_pool.next_free.load(), boundary);
	auto const next = global_pool.allocate(8);
	EXPECT_EQ(next, boundary);
	std::memset(global_pool.items(next), 0x5A, 8); // faults unless committed

	auto const wide = global_pool.allocate(dcon::max_block_slots * 8);
	std::memset(global_pool.items(wide), 0x5A, size_t(dcon::max_block_slots) * 8);
	EXPECT_EQ(global_pool.header(wide).capacity, dcon::max_block_slots);
	EXPECT_EQ(global_pool.header(wide).next_free, empty_vector_handle);
}

class container_pool_process : public testing::Test {
protected:
	// A fresh process for each case, so that the pool starts empty and limits can be forced.
	void SetUp() override {
		// This style runs the test binary anew for each exit check, whereas a plain fork would
		// inherit a pool already used by earlier tests.
		GTEST_FLAG_SET(death_test_style, "threadsafe");
	}
};

TEST_F(container_pool_process, the_first_block_is_handle_0_and_valid) {
	// Handle 0 is a real block, so code must compare with `empty_vector_handle` and not test for
	// zero. Exit code 2 keeps a wrong result apart from the fatal-error exit, which uses 1.
	EXPECT_EXIT(
		{
			stable_storage s(2, 4);
			stable_vector_handle h = empty_vector_handle;
			dcon::stable_vector_push_back(s, h, uint16_t(42));
			bool const ok = h == 0 && dcon::stable_vector_size(h) == 1 && *dcon::stable_vector_item<uint16_t>(h, 0) == 42;
			std::_Exit(ok ? 0 : 2);
		},
		testing::ExitedWithCode(0), "");
}

TEST_F(container_pool_process, limits_end_the_process_with_a_message_naming_the_problem) {
	// The loop pushes 65536 items, one more than allowed. At one byte each they fit in 8192 slots,
	// so the item limit is reached well before the block limit.
	EXPECT_EXIT(
		{
			stable_storage s(1, 4);
			stable_vector_handle h = empty_vector_handle;
			for(uint32_t i = 0; i <= dcon::max_vector_items; ++i)
				dcon::stable_vector_push_back(s, h, uint8_t(i));
		},
		testing::ExitedWithCode(1), "Fatal error\nA pooled vector cannot hold more than 65535 items");
	// 32769 items of one slot each round up to 65536 slots, one too many for a block, while the
	// item count itself is still allowed.
	EXPECT_EXIT(
		{
			stable_storage s(8, 16);
			stable_vector_handle h = empty_vector_handle;
			dcon::stable_vector_resize(s, h, (1u << 15) + 1);
		},
		testing::ExitedWithCode(1), "Fatal error\nA pooled vector has outgrown the largest block of 65535 slots");
	// Eight payload slots and a header make nine, one more than the distance to the last slot. The
	// forced position stays in the child process.
	EXPECT_EXIT(
		{
			global_pool.next_free.store(dcon::pool_last_slot - 8);
			global_pool.allocate(64);
		},
		testing::ExitedWithCode(1), "Fatal error\nThe pooled vector range of 8 GiB is exhausted");
}

// Several threads take and release blocks of shared storages at once, each on vectors of its own.
TEST(container_pool, threads_sharing_storages_keep_every_vector_intact) {
	constexpr uint32_t thread_count = 4;
	constexpr uint32_t vectors_per_thread = 64;
	constexpr uint32_t rounds = 300;
	stable_storage wide(4, 4);
	stable_storage narrow(2, 4);

	// Each thread touches only its own state and keeps plain vectors as a model of what its pooled
	// vectors must contain. Only the storages and the pool are shared.
	struct worker_state {
		std::vector<stable_vector_handle> wide_handles = std::vector<stable_vector_handle>(vectors_per_thread, empty_vector_handle);
		std::vector<stable_vector_handle> narrow_handles = std::vector<stable_vector_handle>(vectors_per_thread, empty_vector_handle);
		std::vector<std::vector<uint32_t>> wide_expected = std::vector<std::vector<uint32_t>>(vectors_per_thread);
		std::vector<std::vector<uint16_t>> narrow_expected = std::vector<std::vector<uint16_t>>(vectors_per_thread);
		uint32_t mismatches = 0;
	};
	std::vector<worker_state> states(thread_count);

	auto work = [&](uint32_t t) {
		auto& st = states[t];
		// A xorshift generator stays at zero once it is zero, so the seed is made nonzero and
		// different for each thread.
		uint32_t rng = 0x9E3779B9u * (t + 1);
		auto next = [&]() {
			rng ^= rng << 13;
			rng ^= rng >> 17;
			rng ^= rng << 5;
			return rng;
		};
		for(uint32_t round = 0; round < rounds; ++round) {
			for(uint32_t v = 0; v < vectors_per_thread; ++v) {
				// The value names its writer: thread 2, vector 5, round 7 gives 0x02005007. The
				// narrow vectors keep the low 16 bits, 0x5007, which drop the thread.
				uint32_t const value = (t << 24) | (v << 12) | (round & 0xFFF);
				switch(next() % 6) {
				case 0:
				case 1:
				case 2:
					dcon::stable_vector_push_back(wide, st.wide_handles[v], value);
					st.wide_expected[v].push_back(value);
					dcon::stable_vector_push_back(narrow, st.narrow_handles[v], uint16_t(value));
					st.narrow_expected[v].push_back(uint16_t(value));
					break;
				case 3: {
					// Lengths from 0 to 39 against a minimum of four items make blocks move
					// through several size classes.
					uint32_t const n = next() % 40;
					dcon::stable_vector_resize(wide, st.wide_handles[v], n);
					st.wide_expected[v].resize(n, 0);
					break;
				}
				case 4:
					dcon::stable_vector_release(wide, st.wide_handles[v]);
					st.wide_expected[v].clear();
					break;
				case 5:
					dcon::stable_vector_release(narrow, st.narrow_handles[v]);
					st.narrow_expected[v].clear();
					break;
				}
				// Both vectors are compared whichever one was changed, so that a write by another
				// thread into the untouched one also shows.
				if(contents<uint32_t>(st.wide_handles[v]) != st.wide_expected[v])
					++st.mismatches;
				if(contents<uint16_t>(st.narrow_handles[v]) != st.narrow_expected[v])
					++st.mismatches;
			}
		}
	};
	std::vector<std::thread> threads;
	for(uint32_t t = 0; t < thread_count; ++t)
		threads.emplace_back(work, t);
	for(auto& th : threads)
		th.join();

	// Handles of both storages go into one set because their blocks come from the same pool. A
	// handle held twice makes the set smaller than the count.
	std::set<stable_vector_handle> live;
	size_t live_count = 0;
	for(auto& st : states) {
		EXPECT_EQ(st.mismatches, 0u);
		for(uint32_t v = 0; v < vectors_per_thread; ++v) {
			EXPECT_EQ(contents<uint32_t>(st.wide_handles[v]), st.wide_expected[v]);
			EXPECT_EQ(contents<uint16_t>(st.narrow_handles[v]), st.narrow_expected[v]);
			for(auto h : {st.wide_handles[v], st.narrow_handles[v]}) {
				if(h != empty_vector_handle) {
					live.insert(h);
					++live_count;
				}
			}
		}
	}
	EXPECT_EQ(live.size(), live_count); // no block is held by two vectors
}

// Threads taking and releasing blocks of one class in a tight loop: a block is never held twice.
TEST(container_pool, threads_contending_for_one_class_never_share_a_block) {
	constexpr uint32_t thread_count = 4;
	constexpr uint32_t iterations = 20000;
	constexpr uint32_t held_per_thread = 3;
	// At most twelve blocks are held at once, so the same handles keep leaving and rejoining one
	// list. This is the pattern in which a lock-free list that compares only the head handle can
	// fall to the ABA problem.
	stable_storage s(8, 4);
	std::atomic<uint32_t> shared_blocks{0};

	// The thread number is 64 bits wide because it is shifted by 32 to form the mark: thread 3 in
	// iteration 5 writes 0x300000005.
	auto work = [&](uint64_t t) {
		stable_vector_handle held[held_per_thread];
		for(uint32_t i = 0; i < iterations; ++i) {
			for(auto& h : held) {
				h = s.take_block(4);
				uint64_t const mark = (t << 32) | i;
				std::memcpy(global_pool.items(h), &mark, sizeof(mark));
			}
			for(auto& h : held) {
				uint64_t mark = 0;
				// The mark is read before the release, since afterwards another thread may take
				// the block and write its own.
				std::memcpy(&mark, global_pool.items(h), sizeof(mark));
				if(mark != ((t << 32) | i))
					shared_blocks.fetch_add(1);
				s.release_block(h);
			}
		}
	};
	std::vector<std::thread> threads;
	for(uint32_t t = 0; t < thread_count; ++t)
		threads.emplace_back(work, uint64_t(t));
	for(auto& th : threads)
		th.join();
	EXPECT_EQ(shared_blocks.load(), 0u);
}

} // namespace

} // namespace container_pool_test
