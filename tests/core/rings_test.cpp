// The thread ring: records cross from one thread to another in order, none lost or doubled, across
// many wraps of a small ring; records still held when the ring goes are destroyed.
#include "core/rings.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>

TEST(ring, carries_records_between_two_threads_in_order) {
	constexpr uint32_t count = 100000;
	auto r = std::make_unique<sys::ring<uint32_t, 64>>();
	std::thread producer([&] {
		for(uint32_t i = 0; i < count;) {
			if(r->push(i))
				++i;
			else
				std::this_thread::yield();
		}
	});
	uint32_t expected = 0;
	bool in_order = true;
	while(expected < count) {
		uint32_t v = ~0u;
		if(r->pop(v)) {
			in_order = in_order && v == expected;
			++expected;
		} else {
			std::this_thread::yield();
		}
	}
	producer.join();
	EXPECT_TRUE(in_order);
	EXPECT_EQ(r->read_available(), 0u);
	uint32_t v = 7;
	EXPECT_FALSE(r->pop(v));
	EXPECT_EQ(v, 7u);
}

TEST(ring, destroys_the_records_it_still_holds) {
	auto const tracked = std::make_shared<int>(0);
	{
		sys::ring<std::shared_ptr<int>, 4> r;
		EXPECT_TRUE(r.push(tracked));
		EXPECT_TRUE(r.push(tracked));
		std::shared_ptr<int> out;
		EXPECT_TRUE(r.pop(out));
		out.reset();
		EXPECT_EQ(tracked.use_count(), 2);
	}
	EXPECT_EQ(tracked.use_count(), 1);
}
