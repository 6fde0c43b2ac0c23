// Pooled variable-length storage: one reserved address range, blocks in size classes, lock-free free lists.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

#include "platform/assertion.hpp"

namespace dcon {

// Slot index of a block's header in the pool; all bits set means an empty vector with no block.
using stable_vector_handle = uint32_t;
inline constexpr stable_vector_handle empty_vector_handle = 0xFFFFFFFFu;

inline constexpr uint64_t pool_range_bytes = 0x200000000ull; // 8 GiB
inline constexpr uint32_t pool_slot_bytes = 8;
inline constexpr uint32_t pool_last_slot = 0x3FFFFFFFu; // a block may not end past this slot index
inline constexpr uint32_t size_class_count = 17;
inline constexpr uint32_t max_vector_items = 0xFFFFu;
inline constexpr uint32_t max_block_slots = 0xFFFFu;

// The header slot in front of every block's items.
struct block_header {
	uint32_t next_free; // next block on the same free list while free; all bits set when new
	uint16_t size;      // items in use
	uint16_t capacity;  // in 8-byte slots, not items
};
static_assert(sizeof(block_header) == pool_slot_bytes);

struct stable_pool {
	std::byte* base = nullptr;
	uint32_t granule_slots = 0; // commit granule, in slots
	std::atomic<uint32_t> next_free{0};

	// A fresh block of ceil(bytes / 8) item slots (size 0, link all bits set); its slot index.
	uint32_t allocate(uint32_t bytes) noexcept;

	block_header& header(stable_vector_handle h) const noexcept {
		return *reinterpret_cast<block_header*>(base + uint64_t(h) * pool_slot_bytes);
	}
	std::byte* items(stable_vector_handle h) const noexcept {
		return base + (uint64_t(h) + 1) * pool_slot_bytes;
	}
};

// The process's one pool; reserved by a static initialiser before ordinary static objects are built.
extern stable_pool global_pool;

// Reserves the range and commits the first granule; ends the process when the reservation fails.
// Runs once (later calls do nothing).
void reserve_stable_pool() noexcept;

// One per vector property and per relationship index list: the free lists of its blocks by size class.
// A head holds the first free block's handle in its low half and a change counter in its high half.
struct stable_storage {
	std::atomic<uint64_t> heads[size_class_count];
	uint32_t minimum_capacity; // in items
	uint32_t item_width;       // in bytes

	stable_storage(uint32_t item_width, uint32_t minimum_capacity) noexcept;
	stable_storage(stable_storage const&) = delete;
	stable_storage& operator=(stable_storage const&) = delete;

	// A block with room for at least max(k, minimum) items and size 0; reused blocks keep old items.
	stable_vector_handle take_block(uint32_t k) noexcept;
	// Files a block on the free list of its class.
	void release_block(stable_vector_handle h) noexcept;
	// Exchanges the free blocks of two storages of one item width and minimum (their blocks are
	// interchangeable); no other thread may use either meanwhile.
	void exchange_free_blocks(stable_storage& other) noexcept;
	uint32_t capacity_in_items(stable_vector_handle h) const noexcept;
};

// Class b holds blocks with room for 2^b items.
uint32_t size_class_for_request(uint32_t items) noexcept;     // smallest b with 2^b >= items
uint32_t size_class_for_capacity(uint32_t items) noexcept;    // floor(log2(items | 1))

inline uint32_t stable_vector_size(stable_vector_handle h) noexcept {
	return h == empty_vector_handle ? 0u : global_pool.header(h).size;
}

void stable_vector_release(stable_storage& storage, stable_vector_handle& h) noexcept;
void stable_vector_reserve(stable_storage& storage, stable_vector_handle& h, uint32_t k) noexcept;
void stable_vector_resize(stable_storage& storage, stable_vector_handle& h, uint32_t n) noexcept;
// Untyped forms behind the typed templates below; items have the storage's width.
uint32_t stable_vector_push_back_bytes(stable_storage& storage, stable_vector_handle& h, void const* item) noexcept;
void stable_vector_assign_bytes(stable_storage& storage, stable_vector_handle& h, void const* first, uint32_t count) noexcept;

template<typename T>
T* stable_vector_item(stable_vector_handle h, uint32_t i) noexcept {
	return reinterpret_cast<T*>(global_pool.items(h) + uint64_t(i) * sizeof(T));
}

// (begin, end); both null for an empty vector.
template<typename T>
std::pair<T*, T*> stable_vector_range(stable_vector_handle h) noexcept {
	if(h == empty_vector_handle)
		return {nullptr, nullptr};
	T* first = stable_vector_item<T>(h, 0);
	return {first, first + global_pool.header(h).size};
}

template<typename T>
T* stable_vector_end(stable_vector_handle h) noexcept {
	return stable_vector_range<T>(h).second;
}

template<typename T>
std::span<T> stable_vector_span(stable_vector_handle h) noexcept {
	auto r = stable_vector_range<T>(h);
	return std::span<T>(r.first, r.second);
}

// Position of the new item.
template<typename T>
uint32_t stable_vector_push_back(stable_storage& storage, stable_vector_handle& h, T const& item) noexcept {
	static_assert(std::is_trivially_copyable_v<T>);
	ENGINE_ASSERT(storage.item_width == sizeof(T), "the vector's storage holds items of another width");
	T const copy = item; // the item may live in the vector's own block, which growth releases
	return stable_vector_push_back_bytes(storage, h, &copy);
}

template<typename T>
void stable_vector_assign(stable_storage& storage, stable_vector_handle& h, T const* first, T const* last) noexcept {
	static_assert(std::is_trivially_copyable_v<T>);
	ENGINE_ASSERT(storage.item_width == sizeof(T), "the vector's storage holds items of another width");
	auto const count = size_t(last - first);
	// An over-long range is refused by the item limit before anything is copied.
	stable_vector_assign_bytes(storage, h, first, count > max_vector_items ? max_vector_items + 1 : uint32_t(count));
}

} // namespace dcon
