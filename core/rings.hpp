// Single-producer, single-consumer rings that carry records between threads.
#pragma once

#include <cstddef>

namespace sys {

// A fixed ring holding up to `capacity` records; a full ring refuses a push, an empty one yields
// nothing. One thread pushes, one thread pops. The lock-free queue behind it lives in rings.cpp,
// which instantiates every ring the state holds, so that its header stays out of the files that
// only name the state.
template<typename T, size_t capacity>
class ring {
public:
	ring();
	~ring();
	ring(ring const&) = delete;
	ring& operator=(ring const&) = delete;

	// False when the ring is full; the record is then not stored.
	[[nodiscard]] bool push(T const& value);
	// False when the ring is empty; `out` is then unchanged.
	[[nodiscard]] bool pop(T& out);
	// Records a pop would yield now.
	[[nodiscard]] size_t read_available() const;
	// Drops every record; only while neither thread uses the ring.
	void reset();

	// The queue's size and alignment, checked against the queue itself where it is instantiated:
	// its records with one spare slot, and its two indices on cache lines of their own.
	static constexpr size_t storage_alignment = 64;
	static constexpr size_t storage_size = sizeof(T) * (capacity + 1) + 4 * storage_alignment;

private:
	alignas(storage_alignment) std::byte storage[storage_size];
};

} // namespace sys
