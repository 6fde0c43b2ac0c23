// Bounded little-endian readers and writers for the file formats and the record stream.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace sys {

// Types stored as their raw bytes: plain records (std::pair of ids included, whose assignment
// alone is not trivial).
template<typename T>
inline constexpr bool raw_copyable = std::is_trivially_copy_constructible_v<T> && std::is_trivially_destructible_v<T>;

// Reads from [pos, end). Every read checks the remaining length first; a read that does not
// fit sets `failed`, reads nothing and leaves later reads failing too.
struct byte_reader {
	uint8_t const* pos = nullptr;
	uint8_t const* end = nullptr;
	bool failed = false;

	byte_reader() = default;
	byte_reader(uint8_t const* begin, uint8_t const* end) : pos(begin), end(end) { }

	size_t remaining() const { return size_t(end - pos); }
	bool at_end() const { return pos == end; }

	[[nodiscard]] bool take(void* dest, size_t n) {
		if(failed || n > remaining()) {
			failed = true;
			return false;
		}
		if(n != 0)
			std::memcpy(dest, pos, n);
		pos += n;
		return true;
	}
	[[nodiscard]] bool skip(size_t n) {
		if(failed || n > remaining()) {
			failed = true;
			return false;
		}
		pos += n;
		return true;
	}
	// A view of the next n bytes, or nullptr (and failed) when they are not there.
	[[nodiscard]] uint8_t const* view(size_t n) {
		if(failed || n > remaining()) {
			failed = true;
			return nullptr;
		}
		auto r = pos;
		pos += n;
		return r;
	}
	template<typename T>
	[[nodiscard]] bool value(T& out) {
		static_assert(raw_copyable<T>);
		return take(&out, sizeof(T));
	}
	// [u32 count][count elements]; the count is checked against the bytes left before the
	// vector is resized, so a hostile count cannot ask for more memory than the input holds.
	template<typename T>
	[[nodiscard]] bool vector(std::vector<T>& out) {
		static_assert(raw_copyable<T>);
		uint32_t count = 0;
		if(!value(count))
			return false;
		if(uint64_t(count) * sizeof(T) > remaining()) {
			failed = true;
			return false;
		}
		out.resize(count);
		return take(static_cast<void*>(out.data()), size_t(count) * sizeof(T));
	}
};

// Writes at a cursor into a buffer sized beforehand; the byte count of a layout is computed by
// running the same layout through a byte_counter.
struct byte_writer {
	uint8_t* pos = nullptr;

	void put(void const* src, size_t n) {
		if(n != 0)
			std::memcpy(pos, src, n);
		pos += n;
	}
	template<typename T>
	void value(T const& v) {
		static_assert(raw_copyable<T>);
		put(&v, sizeof(T));
	}
	template<typename T>
	void vector(std::vector<T> const& v) {
		value(uint32_t(v.size()));
		put(v.data(), v.size() * sizeof(T));
	}
};

struct byte_counter {
	uint64_t total = 0;

	void put(void const*, size_t n) { total += n; }
	template<typename T>
	void value(T const&) { total += sizeof(T); }
	template<typename T>
	void vector(std::vector<T> const& v) { total += 4 + uint64_t(v.size()) * sizeof(T); }
};

} // namespace sys
