// The map arrays' fresh room: mapping it for writing keeps what the arrays hold.
#include <cstdint>
#include <vector>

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

} // namespace fresh_pages_test
