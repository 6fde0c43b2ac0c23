// Fresh room mapped for writing ahead of its filling: a touch of each page on Linux, nothing elsewhere.
#include "map/fresh_pages.hpp"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "platform/parallel.hpp"

namespace map {

void map_for_writing(void const* begin, size_t bytes) noexcept {
#if defined(__linux__)
	// A write to each page, not a populating madvise: that holds the address space's lock while it
	// clears its pages, and every mapping made meanwhile, by any thread, waits for it; a fault of a
	// thread of its own locks only the one mapping. Or-ing 0 keeps the contents; only bytes of the
	// range are touched, the first of the range and the first of each page after it.
	if(!begin || bytes == 0)
		return;
	uintptr_t const small_page = 4096;
	uintptr_t const last = uintptr_t(begin) + bytes;
	for(uintptr_t at = uintptr_t(begin); at < last; at = (at & ~(small_page - 1)) + small_page)
		(void)__atomic_fetch_or(reinterpret_cast<unsigned char*>(at), static_cast<unsigned char>(0), __ATOMIC_RELAXED);
#else
	(void)begin;
	(void)bytes;
#endif
}

bool populate_for_writing(void const* begin, size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
	if(!begin || bytes == 0)
		return true;
	uintptr_t const page = uintptr_t(sysconf(_SC_PAGESIZE));
	uintptr_t const first = uintptr_t(begin) & ~(page - 1);
	uintptr_t const last = (uintptr_t(begin) + bytes + page - 1) & ~(page - 1);
	return madvise(reinterpret_cast<void*>(first), size_t(last - first), MADV_POPULATE_WRITE) == 0;
#else
	(void)begin;
	(void)bytes;
	return false;
#endif
}

void map_for_writing_in_parallel(void const* begin, size_t bytes) noexcept {
#if defined(__linux__)
	// Pieces of 2 MiB from a 2 MiB boundary on, the ends taking what is left.
	constexpr uintptr_t piece = uintptr_t(2) << 20;
	if(!begin || bytes < 2 * piece)
		return;
	uintptr_t const first = uintptr_t(begin);
	uintptr_t const last = first + bytes;
	uintptr_t const aligned = (first + piece - 1) & ~(piece - 1);
	size_t const pieces = size_t((last - aligned + piece - 1) / piece) + 1;
	parallel::for_each_range(0, pieces, [&](size_t from, size_t to) {
		for(size_t i = from; i < to; ++i) {
			uintptr_t const a = i == 0 ? first : aligned + (i - 1) * piece;
			uintptr_t const b = i == 0 ? aligned : (aligned + i * piece < last ? aligned + i * piece : last);
			if(b > a)
				map_for_writing(reinterpret_cast<void const*>(a), size_t(b - a));
		}
	});
#else
	(void)begin;
	(void)bytes;
#endif
}

} // namespace map
