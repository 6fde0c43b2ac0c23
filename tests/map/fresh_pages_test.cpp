// The map arrays' fresh room: mapping it for writing keeps what the arrays hold.
#include <cstdint>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "map/fresh_pages.hpp"
#include "platform/parallel.hpp"

namespace fresh_pages_test {

TEST(fresh_pages, mapping_for_writing_keeps_what_the_room_holds) {
	// A vector of 3,000,011 values (about 11.4 MiB: several 2 MiB pieces and odd ends) with a pattern
	// in every byte, then moved into room twice its size, mapped with the values in it.
	for(uint32_t workers : {1u, 8u}) {
		SCOPED_TRACE(workers);
		parallel::set_worker_count(workers);
		std::vector<uint32_t> v(3'000'011);
		for(size_t i = 0; i < v.size(); ++i)
			v[i] = uint32_t(i * 2654435761u);
		map::map_for_writing_in_parallel(v.data(), v.size() * sizeof(uint32_t));
		size_t differ = 0;
		for(size_t i = 0; i < v.size(); ++i)
			differ += v[i] != (uint32_t(i * 2654435761u)) ? 1 : 0;
		EXPECT_EQ(differ, 0u);

		size_t const kept = v.size();
		map::reserve_mapped_for_writing(v, 2 * kept);
		EXPECT_GE(v.capacity(), 2 * kept);
		differ = 0;
		for(size_t i = 0; i < kept; ++i)
			differ += v[i] != (uint32_t(i * 2654435761u)) ? 1 : 0;
		EXPECT_EQ(differ, 0u);
		parallel::set_worker_count(0);
	}
}

TEST(fresh_pages, populating_maps_the_pages_of_the_range_and_keeps_their_contents) {
	// Fresh room of 64 pages; a byte written beforehand in page 10. Pages 8 to 40 are populated from
	// an unaligned start and end: those pages become resident (the ones that hold the ends included)
	// and keep what they hold, and the pages around them stay unmapped.
	size_t const page = size_t(sysconf(_SC_PAGESIZE));
	size_t const room = 64 * page;
	void* const block = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
	ASSERT_NE(block, MAP_FAILED);
	auto* const bytes = static_cast<unsigned char*>(block);
	bytes[10 * page + 7] = 0xA5;
	if(!map::populate_for_writing(bytes + 8 * page + 100, 32 * page)) {
		munmap(block, room);
		GTEST_SKIP() << "the system gives no pages without a write";
	}
	std::vector<unsigned char> resident(64);
	ASSERT_EQ(mincore(block, room, resident.data()), 0);
	for(size_t i = 0; i < 64; ++i)
		EXPECT_EQ((resident[i] & 1) != 0, i >= 8 && i <= 40) << "page " << i;
	EXPECT_EQ(bytes[10 * page + 7], 0xA5);
	EXPECT_EQ(bytes[40 * page + 99], 0);
	munmap(block, room);
}

} // namespace fresh_pages_test
