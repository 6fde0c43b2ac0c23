// The game-state lock with a real game thread at the fastest speed: frames that read the game under
// the shared hold get in between days, never waiting for more than a day.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "core/threads.hpp"
#include "engine/game_loop.hpp"
#include "engine/startup.hpp"
#include "gui/windows/topbar/topbar_window.hpp"
#include "tests/support/loaded_world.hpp"
#include "tests/support/temp_dir.hpp"

namespace game_state_lock_integration_test {

namespace {

using clock_type = std::chrono::steady_clock;

// The fixture world, or the game folder named by BRAMO_LOCK_TEST_WORLD (a generated full-size world
// for the measurement on a large map), in game at the fastest speed with no player nation.
std::unique_ptr<sys::state> full_speed_world() {
	char const* other = std::getenv("BRAMO_LOCK_TEST_WORLD");
	auto s = test_support::load_world(other && *other ? std::filesystem::path(other) : test_support::data_path("mini_world")).state;
	if(!s)
		return nullptr;
	s->game_speed.store(5);
	std::atomic_ref<ui::scene_id>(s->current_scene.id).store(ui::scene_id::in_game);
	s->local_player_nation = dcon::nation_id{};
	return s;
}

TEST(game_state_lock, frames_wait_at_most_about_one_day_while_the_game_runs_at_full_speed) {
	test_support::temp_home home;
	auto s = full_speed_world();
	ASSERT_TRUE(s);

	auto const start_date = s->current_date;
	std::thread game_thread([&] { sys::game_loop(*s); });

	// Frames as the window makes them: wait for the shared hold, read the game, let go, "swap". The
	// hold is asked for as game_state_read_hold asks, with the count of exclusive holds read once the
	// frame is marked as waiting: the holds it then waited behind are those let go meanwhile.
	int64_t longest_wait_ns = 0;
	uint64_t most_holds_waited = 0;
	uint64_t frames = 0;
	uint64_t frames_behind_two_holds = 0;
	uint32_t last_seen = 0;
	bool dates_only_grew = true;
	auto& t = s->threads;
	auto const until = clock_type::now() + std::chrono::seconds(3);
	while(clock_type::now() < until) {
		auto const asked = clock_type::now();
		t.frame_waiting.fetch_add(1, std::memory_order_acq_rel);
		uint64_t const releases_before = t.exclusive_releases.load(std::memory_order_acquire);
		t.game_state_mutex.lock_shared();
		t.frame_waiting.fetch_sub(1, std::memory_order_acq_rel);
		uint64_t const holds_waited = t.exclusive_releases.load(std::memory_order_acquire) - releases_before;
		auto const waited = clock_type::now() - asked;
		longest_wait_ns = std::max<int64_t>(longest_wait_ns, std::chrono::duration_cast<std::chrono::nanoseconds>(waited).count());
		most_holds_waited = std::max(most_holds_waited, holds_waited);
		// The game thread stands aside for a waiting frame for a limited time only: a frame that the
		// machine did not run for that long may be passed by another day, which is no fault of the lock.
		if(holds_waited > 1 && waited < sys::frame_hand_over_limit)
			++frames_behind_two_holds;
		uint32_t const date = s->current_date.to_raw_value();
		dates_only_grew = dates_only_grew && date >= last_seen;
		last_seen = date;
		// A frame's reads take a while; the game thread must wait for them.
		std::this_thread::sleep_for(std::chrono::microseconds(500));
		t.game_state_mutex.unlock_shared();
		++frames;
		std::this_thread::sleep_for(std::chrono::microseconds(200));
	}
	s->quit_requested.store(1);
	game_thread.join();

	int32_t const days = s->current_date - start_date;
	double const longest_day_ms = double(s->threads.longest_exclusive_ns.load()) / 1e6;
	double const longest_wait_ms = double(longest_wait_ns) / 1e6;
	std::printf("%d days and %llu frames in 3 s; longest day (exclusive hold) %.3f ms, longest frame wait %.3f ms, "
				"most holds waited behind %llu\n",
		days, static_cast<unsigned long long>(frames), longest_day_ms, longest_wait_ms, static_cast<unsigned long long>(most_holds_waited));
	EXPECT_GT(days, 20);
	EXPECT_GT(frames, 100u);
	EXPECT_TRUE(dates_only_grew);
	// A waiting frame is let in at the end of the hold it waited for: counted in holds, not in
	// milliseconds, so that a slow or busy machine (or a sanitizer) does not change the answer.
	EXPECT_EQ(frames_behind_two_holds, 0u);
}

// The player's pause, made in a frame while the game thread waits for the frame to let go so that it
// can run the day it found due: no day begins after it. Each round lets the game run at full speed,
// then pauses from inside a frame that lasts long enough for the next day to fall due.
TEST(game_state_lock, no_day_begins_after_a_pause_made_in_a_frame) {
	test_support::temp_home home;
	auto s = full_speed_world();
	ASSERT_TRUE(s);
	std::thread game_thread([&] { sys::game_loop(*s); });

	int32_t days_after_pauses = 0;
	for(int round = 0; round < 5; ++round) {
		sys::date running_from;
		{
			sys::game_state_read_hold const frame(s->threads);
			running_from = s->current_date;
		}
		// A day at least, while the game runs.
		for(auto const until = clock_type::now() + std::chrono::seconds(20); clock_type::now() < until;) {
			sys::game_state_read_hold const frame(s->threads);
			if(s->current_date != running_from)
				break;
		}
		sys::date paused_on;
		{
			sys::game_state_read_hold const frame(s->threads);
			std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the frame's reads
			ui::topbar_toggle_pause(*s);
			paused_on = s->current_date;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
		{
			sys::game_state_read_hold const frame(s->threads);
			days_after_pauses += s->current_date - paused_on;
			ui::topbar_toggle_pause(*s);
		}
	}
	s->quit_requested.store(1);
	game_thread.join();
	EXPECT_EQ(days_after_pauses, 0);
}

} // namespace

} // namespace game_state_lock_integration_test
