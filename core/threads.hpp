// The lock that keeps the main thread's reads of the game apart from the game thread's writes, and
// the flag by which a waiting frame asks the game thread to let it in.
//
// The game thread holds the lock exclusively while it runs a batch of commands, a day, a requested
// load or a state received from the host; never around socket I/O or its drain of the outgoing
// commands, since a post from an input handler (made under the shared hold) waits while that ring is
// full. For the same reason every exclusive hold that can be asked for while a frame posts in a
// multiplayer game empties that ring while it waits for the lock (the second constructor); only
// single-player holds, whose posts never wait (a full ring has an overflow), wait without. The main thread holds
// it shared once per frame (the input events waiting before the frame are handled under the same
// hold), never nested, and lets go before the buffer swap.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <shared_mutex>
#include <thread>
#include <type_traits>

namespace sys {

struct thread_records {
	std::shared_mutex game_state_mutex;
	// Nonzero while the main thread waits for its shared hold.
	std::atomic<uint32_t> frame_waiting = 0;
	// The longest exclusive hold so far, in nanoseconds: the most a frame should ever wait.
	std::atomic<int64_t> longest_exclusive_ns = 0;
	// Exclusive holds let go so far: how many a frame waited behind, whatever the machine's speed.
	std::atomic<uint64_t> exclusive_releases = 0;
};

// How long the game thread stands aside for a waiting frame after each batch or day: about a frame.
inline constexpr std::chrono::milliseconds frame_hand_over_limit{17};

// The game thread's exclusive hold. On release it unlocks and, while a frame waits, yields (for
// at most frame_hand_over_limit) so the frame takes the lock before the game thread takes it again.
class game_state_write_hold {
public:
	explicit game_state_write_hold(thread_records& t) : threads(t), outer(innermost) {
		take();
		innermost = this;
	}
	// Runs `while_waiting` between tries while the lock is held elsewhere: the network pass drains the
	// interface's outgoing ring there, so that a post waiting on a full ring under the shared hold
	// always finds room.
	template<typename F>
	game_state_write_hold(thread_records& t, F&& while_waiting)
		: threads(t), outer(innermost), waiting_user(const_cast<void*>(static_cast<void const*>(&while_waiting))),
		  waiting_call([](void* user) { (*static_cast<std::remove_reference_t<F>*>(user))(); }) {
		static_assert(std::is_lvalue_reference_v<F>, "the hold keeps a reference to what it runs while waiting");
		take();
		innermost = this;
	}
	~game_state_write_hold() {
		innermost = outer;
		let_go();
		if(threads.frame_waiting.load(std::memory_order_acquire) == 0)
			return;
		auto const until = std::chrono::steady_clock::now() + frame_hand_over_limit;
		while(threads.frame_waiting.load(std::memory_order_acquire) != 0 && std::chrono::steady_clock::now() < until)
			std::this_thread::yield();
	}
	game_state_write_hold(game_state_write_hold const&) = delete;
	game_state_write_hold& operator=(game_state_write_hold const&) = delete;

	// Lets go of the lock while `work` runs and takes it again after, as it was first taken. For long
	// work on copies of the state (compressing a section): `work` must neither read nor write the game
	// state, and this thread changes nothing of it meanwhile, so frames read the state as it was.
	template<typename F>
	void released_while(F&& work) {
		let_go();
		work();
		take();
	}
	// The innermost hold this thread has, or nullptr.
	static game_state_write_hold* of_this_thread() { return innermost; }
	// Whether the hold runs something while it waits for the lock (the network pass's drain).
	bool drains_while_waiting() const { return waiting_call != nullptr; }

private:
	void take() {
		if(waiting_call) {
			while(!threads.game_state_mutex.try_lock()) {
				waiting_call(waiting_user);
				std::this_thread::yield();
			}
		} else {
			threads.game_state_mutex.lock();
		}
		taken = std::chrono::steady_clock::now();
	}
	void let_go() {
		auto const held = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - taken).count();
		threads.exclusive_releases.fetch_add(1, std::memory_order_release);
		threads.game_state_mutex.unlock();
		if(held > threads.longest_exclusive_ns.load(std::memory_order_relaxed))
			threads.longest_exclusive_ns.store(held, std::memory_order_relaxed); // only the game thread writes it
	}

	thread_records& threads;
	game_state_write_hold* outer = nullptr;
	void* waiting_user = nullptr;
	void (*waiting_call)(void*) = nullptr;
	std::chrono::steady_clock::time_point taken;
	static inline thread_local game_state_write_hold* innermost = nullptr;
};

// Runs `work` outside the exclusive hold when this thread has one that drains while it waits (see
// released_while), else as it is: a frame that got in meanwhile may post and wait on a full ring,
// so only a hold that drains it can be taken again safely.
template<typename F>
void outside_write_hold(F&& work) {
	auto* hold = game_state_write_hold::of_this_thread();
	if(hold && hold->drains_while_waiting())
		hold->released_while(work);
	else
		work();
}

// The main thread's shared hold for one frame or one input handler.
class game_state_read_hold {
public:
	explicit game_state_read_hold(thread_records& t) : threads(t) {
		threads.frame_waiting.fetch_add(1, std::memory_order_acq_rel);
		threads.game_state_mutex.lock_shared();
		threads.frame_waiting.fetch_sub(1, std::memory_order_acq_rel);
	}
	~game_state_read_hold() {
		threads.game_state_mutex.unlock_shared();
	}
	game_state_read_hold(game_state_read_hold const&) = delete;
	game_state_read_hold& operator=(game_state_read_hold const&) = delete;

private:
	thread_records& threads;
};

} // namespace sys
