// Pooled variable-length storage: range reservation, bump allocation, size-class free lists, vector operations.
#include "core/container/stable_pool.hpp"

#include "core/container/fatal.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace dcon {

// Hands out variable-length blocks from one reserved address range and recycles them. The pool
// only ever moves its next_free mark forward; a stable_storage sits on top and keeps released
// blocks on lock-free stacks, one per power-of-two size class, going to the pool when those have
// nothing suitable. The vector functions own a block through a handle and replace that handle when
// a vector outgrows its block. reserve_stable_pool must have run before the first allocation.
stable_pool global_pool;

namespace {

char const fatal_caption[] = "Fatal error";

void release_stable_pool() noexcept {
	if(global_pool.base) {
		munmap(global_pool.base, pool_range_bytes);
		global_pool.base = nullptr;
	}
}

// Reserved before any ordinary static object (the global state among them) is constructed, so its
// release, registered with atexit, runs after their destructors.
struct pool_reserver {
	pool_reserver() noexcept { reserve_stable_pool(); }
};
__attribute__((init_priority(101))) pool_reserver pool_reserver_instance;

// Packs a change counter in the high 32 bits and the block handle in the low 32: counter 5 with
// first block 40 becomes counter 6, block 40. Both pushing and popping bump the counter.
constexpr uint64_t head_of(uint64_t old_head, stable_vector_handle first) noexcept {
	return (((old_head >> 32) + 1) << 32) | first;
}

// Atomic because a thread in take_block may read the link of a block that another thread has just
// taken and is releasing again; the value read then is discarded when the swap fails.
uint32_t load_link(block_header& h) noexcept {
	return std::atomic_ref<uint32_t>(h.next_free).load(std::memory_order_relaxed);
}
void store_link(block_header& h, uint32_t link) noexcept {
	std::atomic_ref<uint32_t>(h.next_free).store(link, std::memory_order_relaxed);
}

} // namespace

// Takes address space only; pages become usable granule by granule through mprotect. A second call
// returns at once.
void reserve_stable_pool() noexcept {
	if(global_pool.base)
		return;
	long page = sysconf(_SC_PAGESIZE);
	if(page <= 0)
		page = 4096;
	// A multiple of the page size, which mprotect needs for its addresses. With 4096-byte pages a
	// granule is 8192 slots, or 64 KiB.
	uint32_t const granule = uint32_t(2 * page); // slots: 16 x page size bytes
	void* range = mmap(nullptr, pool_range_bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
	if(range == MAP_FAILED)
		fatal_error(fatal_caption, "Unable to reserve memory");
	if(mprotect(range, size_t(granule) * pool_slot_bytes, PROT_READ | PROT_WRITE) != 0)
		fatal_error(fatal_caption, "Unable to commit memory for pooled vectors");
	global_pool.base = static_cast<std::byte*>(range);
	global_pool.granule_slots = granule;
	global_pool.next_free.store(0, std::memory_order_release);
	std::atexit(release_stable_pool);
}

// Returns the slot number of the block's header; the items start in the slot after it, hence the
// extra slot in the sum.
uint32_t stable_pool::allocate(uint32_t bytes) noexcept {
	uint64_t const item_slots = (uint64_t(bytes) + pool_slot_bytes - 1) / pool_slot_bytes;
	if(item_slots > max_block_slots)
		fatal_error(fatal_caption, "A pooled vector block cannot exceed 65535 slots");
	uint32_t c = next_free.load(std::memory_order_acquire);
	while(true) {
		// Summed in 64 bits so that the range check sees the true end instead of a wrapped one.
		uint64_t const e = uint64_t(c) + item_slots + 1;
		if(e > pool_last_slot)
			fatal_error(fatal_caption, "The pooled vector range of 8 GiB is exhausted");
		// With 8192-slot granules, a one-slot block at 8190 ends at 8192, so granule 1 is
		// committed although the block only fills 8190 and 8191.
		uint32_t const first_granule = c / granule_slots;
		uint32_t const last_granule = uint32_t(e) / granule_slots;
		// A block ending exactly on a boundary commits the next granule too, so the next block's
		// header is always in committed memory.
		if(first_granule != last_granule) {
			std::byte* from = base + (uint64_t(first_granule) + 1) * granule_slots * pool_slot_bytes;
			size_t length = size_t(last_granule - first_granule) * granule_slots * pool_slot_bytes;
			if(mprotect(from, length, PROT_READ | PROT_WRITE) != 0)
				fatal_error(fatal_caption, "Unable to commit memory for pooled vectors");
		}
		// Published only after the commit, since other threads take the granule holding next_free
		// as usable. A failed swap reloads c and computes everything again; committing a granule
		// twice does no harm.
		if(next_free.compare_exchange_weak(c, uint32_t(e), std::memory_order_acq_rel, std::memory_order_acquire))
			break;
	}
	block_header& h = header(c);
	h.next_free = empty_vector_handle;
	h.size = 0;
	h.capacity = uint16_t(item_slots);
	return c;
}

// Rounds up: 5 items give class 3, blocks of at least 8.
uint32_t size_class_for_request(uint32_t items) noexcept {
	return items <= 1 ? 0u : uint32_t(std::bit_width(items - 1));
}

// Rounds down: 12 items give class 3. Each block in a class therefore holds at least the 2^class
// items that a request for it expects. The `| 1` puts a capacity of 0 in class 0.
uint32_t size_class_for_capacity(uint32_t items) noexcept {
	return uint32_t(std::bit_width(items | 1u)) - 1;
}

stable_storage::stable_storage(uint32_t width, uint32_t minimum) noexcept
	: minimum_capacity(minimum), item_width(width) {
	for(auto& head : heads)
		head.store(empty_vector_handle, std::memory_order_relaxed);
}

uint32_t stable_storage::capacity_in_items(stable_vector_handle h) const noexcept {
	return uint32_t(global_pool.header(h).capacity) * pool_slot_bytes / item_width;
}

stable_vector_handle stable_storage::take_block(uint32_t k) noexcept {
	uint32_t const m = std::max(k, minimum_capacity);
	if(m > max_vector_items)
		fatal_error(fatal_caption, "A pooled vector cannot hold more than 65535 items");
	uint32_t const b = size_class_for_request(m);
	// The next class is tried too, because slot rounding can lift a block there: one 4-byte item
	// gets an 8-byte slot, which holds two, so the block is released to class 1.
	for(uint32_t cls = b; cls <= b + 1 && cls < size_class_count; ++cls) {
		uint64_t head = heads[cls].load(std::memory_order_acquire);
		while(stable_vector_handle(head) != empty_vector_handle) {
			stable_vector_handle const first = stable_vector_handle(head);
			// The counter in the head makes this swap fail if the block was taken and put back meanwhile.
			uint32_t const link = load_link(global_pool.header(first));
			if(heads[cls].compare_exchange_weak(head, head_of(head, link), std::memory_order_acq_rel,
				   std::memory_order_acquire)) {
				global_pool.header(first).size = 0;
				return first;
			}
		}
	}
	uint64_t const bytes = (uint64_t(1) << b) * item_width;
	// The rounded size counts, not the request: 32769 items of 8 bytes round up to 65536 slots and
	// end the process.
	if(bytes > uint64_t(max_block_slots) * pool_slot_bytes)
		fatal_error(fatal_caption, "A pooled vector has outgrown the largest block of 65535 slots");
	stable_vector_handle const h = global_pool.allocate(uint32_t(bytes));
	// Only fresh blocks are zeroed; a reused one still holds its former items.
	std::memset(global_pool.items(h), 0, size_t(global_pool.header(h).capacity) * pool_slot_bytes);
	return h;
}

void stable_storage::release_block(stable_vector_handle h) noexcept {
	uint32_t const cls = std::min(size_class_for_capacity(capacity_in_items(h)), size_class_count - 1);
	block_header& hdr = global_pool.header(h);
	hdr.size = 0;
	uint64_t head = heads[cls].load(std::memory_order_relaxed);
	while(true) {
		// Written again on each attempt, as a failed swap brings a new head. The release order of
		// the swap makes the link visible to the thread that pops the block.
		store_link(hdr, stable_vector_handle(head));
		if(heads[cls].compare_exchange_weak(head, head_of(head, h), std::memory_order_release, std::memory_order_relaxed))
			return;
	}
}

// Each load and store is separate, so no other thread may take or release blocks of either storage
// during the exchange.
void stable_storage::exchange_free_blocks(stable_storage& other) noexcept {
	ENGINE_ASSERT(item_width == other.item_width && minimum_capacity == other.minimum_capacity,
		"free blocks change hands between storages of one item width and minimum");
	for(uint32_t cls = 0; cls < size_class_count; ++cls) {
		uint64_t const mine = heads[cls].load(std::memory_order_relaxed);
		heads[cls].store(other.heads[cls].load(std::memory_order_relaxed), std::memory_order_relaxed);
		other.heads[cls].store(mine, std::memory_order_relaxed);
	}
}

void stable_vector_release(stable_storage& storage, stable_vector_handle& h) noexcept {
	if(h == empty_vector_handle)
		return;
	storage.release_block(h);
	h = empty_vector_handle;
}

// Growth moves the items, so pointers into the old block must not be used afterwards. The capacity
// never shrinks here.
void stable_vector_reserve(stable_storage& storage, stable_vector_handle& h, uint32_t k) noexcept {
	if(k > max_vector_items)
		fatal_error(fatal_caption, "A pooled vector cannot hold more than 65535 items");
	if(h == empty_vector_handle) {
		h = storage.take_block(k);
		return;
	}
	if(storage.capacity_in_items(h) >= k)
		return;
	stable_vector_handle const grown = storage.take_block(k);
	uint16_t const size = global_pool.header(h).size;
	global_pool.header(grown).size = size;
	std::memcpy(global_pool.items(grown), global_pool.items(h), size_t(size) * storage.item_width);
	// Comes after the copy: once released, the block may be taken by another thread, and its size
	// is already reset.
	stable_vector_release(storage, h);
	h = grown;
}

uint32_t stable_vector_push_back_bytes(stable_storage& storage, stable_vector_handle& h, void const* item) noexcept {
	uint32_t const size = stable_vector_size(h);
	if(size >= max_vector_items)
		fatal_error(fatal_caption, "A pooled vector cannot hold more than 65535 items");
	// Asking for one more item still grows geometrically through the size classes: a full block of
	// 8 asks for 9 and gets room for at least 16.
	if(h == empty_vector_handle || size >= storage.capacity_in_items(h))
		stable_vector_reserve(storage, h, size + 1);
	std::memcpy(global_pool.items(h) + size_t(size) * storage.item_width, item, storage.item_width);
	global_pool.header(h).size = uint16_t(size + 1);
	return size;
}

// A count of zero gives the block back, whereas stable_vector_resize to zero keeps it.
void stable_vector_assign_bytes(stable_storage& storage, stable_vector_handle& h, void const* first, uint32_t count) noexcept {
	if(count == 0) {
		stable_vector_release(storage, h);
		return;
	}
	stable_vector_reserve(storage, h, count);
	global_pool.header(h).size = uint16_t(count);
	std::memmove(global_pool.items(h), first, size_t(count) * storage.item_width);
}

void stable_vector_resize(stable_storage& storage, stable_vector_handle& h, uint32_t n) noexcept {
	uint32_t const size = stable_vector_size(h);
	if(n < size) {
		global_pool.header(h).size = uint16_t(n);
	} else if(n > size) {
		stable_vector_reserve(storage, h, n);
		// Clears the added items explicitly, since the block may hold leftovers from a shrink or
		// an earlier owner.
		std::memset(global_pool.items(h) + size_t(size) * storage.item_width, 0, size_t(n - size) * storage.item_width);
		global_pool.header(h).size = uint16_t(n);
	}
}

} // namespace dcon
