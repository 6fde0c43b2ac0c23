// Fresh room for the map's large arrays, backed by writable pages before it is filled.
//
// A per-pixel array of a full-size map is megabytes; filled from one thread, it takes every page
// fault of its fresh pages on that thread, and on some machines the faults take longer than the
// filling itself. The system's small pages are used: asking for large ones (2 MiB, each cleared in
// one fault) halved the faults but made the map thread slower where memory comes fresh from a
// virtual machine's host. The contents of the arrays, and everything built from them, are the same
// either way.
#pragma once
#include <cstddef>
#include <vector>

namespace map {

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

// Has the system back [begin, begin + bytes) with writable pages now, on this thread, without writing
// to them: the contents stay as they are, and no write of another thread meanwhile is raced. Whether
// the system did (Linux 5.14 on); elsewhere, or where it declines, nothing is done.
[[nodiscard]] bool populate_for_writing(void const* begin, size_t bytes) noexcept;

// Reserves room for n elements, then maps the reserved room for writing in parallel; the contents
// stay as they are.
template<typename T>
void reserve_mapped_for_writing(std::vector<T>& v, size_t n) {
	v.reserve(n);
	map_for_writing_in_parallel(v.data(), v.capacity() * sizeof(T));
}

} // namespace map
