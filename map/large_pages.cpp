// The large-page hint: madvise on Linux, nothing elsewhere.
#include "map/large_pages.hpp"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace map {

void advise_large_pages(void const* begin, size_t bytes) noexcept {
#if defined(MADV_HUGEPAGE)
	// Only whole large pages inside the range can be given; a range smaller than two of them gains little.
	constexpr uintptr_t large_page = uintptr_t(2) << 20;
	if(!begin || bytes < 2 * large_page)
		return;
	uintptr_t const first = (uintptr_t(begin) + large_page - 1) & ~(large_page - 1);
	uintptr_t const last = (uintptr_t(begin) + bytes) & ~(large_page - 1);
	if(last > first)
		(void)::madvise(reinterpret_cast<void*>(first), size_t(last - first), MADV_HUGEPAGE);
#else
	(void)begin;
	(void)bytes;
#endif
}

} // namespace map
