// The game thread's exclusive hold let go for long work on a copy, and taken again as it was taken.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/threads.hpp"

namespace threads_test {

namespace {

bool shared_hold_free(sys::thread_records& t) {
	bool got = false;
	std::thread reader([&] {
		got = t.game_state_mutex.try_lock_shared();
		if(got)
			t.game_state_mutex.unlock_shared();
	});
	reader.join();
	return got;
}

TEST(game_state_write_hold, lets_frames_in_only_while_the_work_runs_outside_it) {
	sys::thread_records t;
	bool ran_without_hold = false;
	sys::outside_write_hold([&] { ran_without_hold = true; });
	EXPECT_TRUE(ran_without_hold) << "work runs as it is where no hold is taken";
	auto const drain = [] { };
	{
		sys::game_state_write_hold const hold(t, drain);
		EXPECT_EQ(sys::game_state_write_hold::of_this_thread(), &hold);
		EXPECT_FALSE(shared_hold_free(t));
		bool free_meanwhile = false;
		sys::outside_write_hold([&] { free_meanwhile = shared_hold_free(t); });
		EXPECT_TRUE(free_meanwhile) << "a frame gets its shared hold while the work runs";
		EXPECT_FALSE(shared_hold_free(t)) << "the hold is exclusive again after the work";
	}
	EXPECT_EQ(sys::game_state_write_hold::of_this_thread(), nullptr);
	EXPECT_TRUE(shared_hold_free(t));
	{
		// A hold that could not drain a frame's posts while it waits is kept through the work.
		sys::game_state_write_hold const hold(t);
		bool free_meanwhile = true;
		sys::outside_write_hold([&] { free_meanwhile = shared_hold_free(t); });
		EXPECT_FALSE(free_meanwhile);
	}
}

// A frame that holds the lock shared while the work ends may be waiting on the interface's ring:
// taking the lock again drains it, as the first taking does, or both threads would wait for ever.
TEST(game_state_write_hold, takes_the_lock_again_draining_while_it_waits) {
	sys::thread_records t;
	std::atomic<int> drained = 0;
	auto const drain = [&] { drained.fetch_add(1); };
	std::atomic<bool> reader_in = false;
	bool saw_drain = false;
	std::thread reader;
	{
		sys::game_state_write_hold hold(t, drain);
		int const before = drained.load();
		hold.released_while([&] {
			reader = std::thread([&] {
				t.game_state_mutex.lock_shared();
				reader_in = true;
				// The reader lets go once it has been drained (or after a while, so a fault ends the test).
				auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
				while(drained.load() == before && std::chrono::steady_clock::now() < until)
					std::this_thread::yield();
				saw_drain = drained.load() != before;
				t.game_state_mutex.unlock_shared();
			});
			while(!reader_in)
				std::this_thread::yield();
		});
		EXPECT_FALSE(shared_hold_free(t));
	}
	reader.join();
	EXPECT_TRUE(saw_drain) << "the hold was taken again without draining while a frame held the lock";
}

} // namespace

} // namespace threads_test
