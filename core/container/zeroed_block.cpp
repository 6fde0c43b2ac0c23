// Zero-filled blocks: the heap below a threshold, anonymous mappings above it.
#include "core/container/zeroed_block.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "core/container/fatal.hpp"
#include "platform/parallel.hpp"

namespace dcon {

namespace {

// From this size on a block is a mapping of its own.
constexpr size_t smallest_mapped_block = size_t(1) << 20;

size_t page_size() noexcept {
	static size_t const size = size_t(::sysconf(_SC_PAGESIZE));
	return size;
}
size_t round_to_pages(size_t bytes) noexcept {
	size_t const p = page_size();
	return (bytes + p - 1) / p * p;
}
bool is_mapped(size_t bytes) noexcept {
	return bytes >= smallest_mapped_block;
}

[[noreturn]] void out_of_memory() noexcept {
	fatal_error("Fatal error", "Out of memory for a container array");
}

// Fresh heap pages fault on their first write, each apart: a large block is cleared in pieces on the
// worker pool so that its faults are taken side by side.
constexpr size_t smallest_shared_clear = size_t(128) << 10;
constexpr size_t clear_piece = size_t(64) << 10;

void clear(std::byte* p, size_t bytes) noexcept {
	if(bytes < smallest_shared_clear) {
		std::memset(p, 0, bytes);
		return;
	}
	size_t const pieces = (bytes + clear_piece - 1) / clear_piece;
	parallel::for_each_range(0, pieces, [&](size_t first, size_t last) {
		size_t const from = first * clear_piece;
		size_t const to = std::min(bytes, last * clear_piece);
		std::memset(p + from, 0, to - from);
	});
}

std::byte* make_block(size_t bytes) noexcept {
	if(is_mapped(bytes)) {
		void* p = ::mmap(nullptr, round_to_pages(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
		if(p == MAP_FAILED)
			out_of_memory();
		return static_cast<std::byte*>(p);
	}
	void* p = std::aligned_alloc(64, (bytes + 63) & ~size_t(63));
	if(!p)
		out_of_memory();
	clear(static_cast<std::byte*>(p), bytes);
	return static_cast<std::byte*>(p);
}

void free_block(std::byte* block, size_t bytes) noexcept {
	if(!block)
		return;
	if(is_mapped(bytes))
		::munmap(block, round_to_pages(bytes));
	else
		std::free(block);
}

} // namespace

std::byte* resize_zeroed_block(std::byte* block, size_t old_bytes, size_t new_bytes) noexcept {
	if(!block)
		old_bytes = 0;
	if(new_bytes == 0) {
		free_block(block, old_bytes);
		return nullptr;
	}
	// Sizing every array again after a load or a compilation mostly finds the widths unchanged.
	if(block && new_bytes == old_bytes)
		return block;
	if(block && is_mapped(old_bytes) && is_mapped(new_bytes)) {
		// Remapping keeps the pages: nothing is copied and untouched pages stay untouched. The
		// cut-off part of the last kept page is cleared, so that a later growth reads zero there.
		if(new_bytes < old_bytes)
			std::memset(block + new_bytes, 0, std::min(old_bytes, round_to_pages(new_bytes)) - new_bytes);
		void* p = ::mremap(block, round_to_pages(old_bytes), round_to_pages(new_bytes), MREMAP_MAYMOVE);
		if(p == MAP_FAILED)
			out_of_memory();
		return static_cast<std::byte*>(p);
	}
	std::byte* grown = make_block(new_bytes);
	if(block)
		std::memcpy(grown, block, std::min(old_bytes, new_bytes));
	free_block(block, old_bytes);
	return grown;
}

} // namespace dcon
