// Single-producer, single-consumer rings that carry records between threads.
#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

namespace sys {

// A fixed ring holding up to `capacity` records; a full ring refuses a push, an empty one yields
// nothing. One thread pushes, one thread pops. A record is constructed by the push that stores it
// and destroyed by the pop that takes it (or by the ring's destructor).
//
// Written here rather than taken from a library: the state header, which nearly every file includes,
// holds ten of these, and a library queue tripled that header's compile time.
template<typename T, size_t capacity>
class ring {
	// The counts run freely; a power of two keeps the slot of a count right across their wrap.
	static_assert(capacity > 0 && (capacity & (capacity - 1)) == 0, "a ring's capacity is a power of two");

public:
	ring() = default;
	ring(ring const&) = delete;
	ring& operator=(ring const&) = delete;
	~ring() {
		for(size_t r = read_count.load(std::memory_order_relaxed); r != write_count.load(std::memory_order_relaxed); ++r)
			slot(r)->~T();
	}

	// Producer side: false, with nothing stored, when the ring is full.
	bool push(T const& record) {
		size_t const w = write_count.load(std::memory_order_relaxed);
		if(w - read_count.load(std::memory_order_acquire) == capacity)
			return false;
		::new(static_cast<void*>(storage + (w % capacity) * sizeof(T))) T(record);
		write_count.store(w + 1, std::memory_order_release);
		return true;
	}

	// Consumer side: false, with `out` untouched, when the ring is empty.
	bool pop(T& out) {
		size_t const r = read_count.load(std::memory_order_relaxed);
		if(write_count.load(std::memory_order_acquire) == r)
			return false;
		T* const p = slot(r);
		out = std::move(*p);
		p->~T();
		read_count.store(r + 1, std::memory_order_release);
		return true;
	}

	// Consumer side: the records waiting.
	[[nodiscard]] size_t read_available() const noexcept {
		return write_count.load(std::memory_order_acquire) - read_count.load(std::memory_order_relaxed);
	}

private:
	T* slot(size_t count) noexcept {
		return std::launder(reinterpret_cast<T*>(storage + (count % capacity) * sizeof(T)));
	}

	// Each count on its own cache line: the producer writes one, the consumer the other.
	alignas(64) std::atomic<size_t> write_count{0};
	alignas(64) std::atomic<size_t> read_count{0};
	alignas(T) std::byte storage[capacity * sizeof(T)];
};

} // namespace sys
