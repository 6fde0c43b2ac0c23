// Room for the map's large arrays, asked of the system in large pages where it offers them.
//
// A per-pixel array of a full-size map is megabytes; filled a small page at a time, every 4 KiB costs
// a page fault, and on some machines the faults take longer than the filling itself. The request is
// only a hint: the contents of the arrays, and everything built from them, are the same without it.
#pragma once
#include <cstddef>
#include <vector>

namespace map {

// Asks that the whole pages of [begin, begin + bytes) be backed by large pages when first touched.
void advise_large_pages(void const* begin, size_t bytes) noexcept;

// Reserves room for n elements and gives the hint for it; the contents stay as they are.
template<typename T>
void reserve_in_large_pages(std::vector<T>& v, size_t n) {
	v.reserve(n);
	advise_large_pages(v.data(), v.capacity() * sizeof(T));
}

// Has the system back the pages of [begin, begin + bytes) with writable pages now, on this thread,
// by a write to each that keeps what it holds (Linux). A page read before its first write is the
// shared zero page, and that first write is then a copy that makes the system stop every thread of
// the process to flush its address translations.
void map_for_writing(void const* begin, size_t bytes) noexcept;

// Has the system back [begin, begin + bytes) with writable pages now, in parallel pieces, where it
// offers that (Linux). The first touch of a fresh page is a fault in which the system clears it; an
// array then filled from one thread (a vector's assign) takes every fault on that thread. The
// contents stay as they are.
void map_for_writing_in_parallel(void const* begin, size_t bytes) noexcept;

// reserve_in_large_pages, then the reserved room mapped for writing in parallel.
template<typename T>
void reserve_mapped_for_writing(std::vector<T>& v, size_t n) {
	reserve_in_large_pages(v, n);
	map_for_writing_in_parallel(v.data(), v.capacity() * sizeof(T));
}

} // namespace map
