// Scratch buffers laid out like a column: one value per object plus a null slot, 64-byte aligned.
#pragma once

#include "core/container/ids.hpp"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace dcon {

// One allocation of 64 + (count x element size raised to a multiple of 64) bytes, aligned to 64.
// The element of row r lies at byte 64 + r x s; the s bytes before byte 64 are the null id's slot.
// Everything from the null slot to the end of the allocation is zero after construction, so
// four-lane reads of the last group see zeros past the last object.
// The untyped storage; `aligned_buffer` adds the index by the owning kind's id.
template<typename T>
class aligned_block {
public:
	static_assert(std::is_trivially_copyable_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4));

	aligned_block() noexcept = default; // holds nothing until a sized block is moved in
	explicit aligned_block(uint32_t count) noexcept;
	~aligned_block();
	aligned_block(aligned_block&& other) noexcept;
	aligned_block& operator=(aligned_block&& other) noexcept;
	aligned_block(aligned_block const&) = delete;
	aligned_block& operator=(aligned_block const&) = delete;

	static constexpr size_t allocation_bytes(uint32_t count) noexcept {
		return 64 + ((size_t(count) * sizeof(T) + 63) & ~size_t(63));
	}

	uint32_t size() const noexcept {
		return count;
	}
	// Indexed by raw id value; [0] is the null slot.
	T* values() noexcept {
		return reinterpret_cast<T*>(block + 64) - 1;
	}
	T const* values() const noexcept {
		return reinterpret_cast<T const*>(block + 64) - 1;
	}
	// Indexed by row; 64-byte aligned.
	T* rows() noexcept {
		return reinterpret_cast<T*>(block + 64);
	}
	T const* rows() const noexcept {
		return reinterpret_cast<T const*>(block + 64);
	}
	std::byte const* allocation() const noexcept {
		return block;
	}

private:
	std::byte* block = nullptr;
	uint32_t count = 0;
};

extern template class aligned_block<uint8_t>;
extern template class aligned_block<uint16_t>;
extern template class aligned_block<float>;

// A scratch buffer over the rows of one kind, indexed by that kind's id only.
template<typename T, typename id_type>
class aligned_buffer : public aligned_block<T> {
public:
	static_assert(is_typed_id_v<id_type>, "a scratch buffer is indexed by its kind's typed id");
	using aligned_block<T>::aligned_block;

	T& operator[](id_type id) noexcept {
		return this->values()[id.value];
	}
	T const& operator[](id_type id) const noexcept {
		return this->values()[id.value];
	}
};

template<typename id_type>
aligned_buffer<uint8_t, id_type> make_aligned_byte_buffer(uint32_t count) noexcept {
	return aligned_buffer<uint8_t, id_type>(count);
}
template<typename id_type>
aligned_buffer<uint16_t, id_type> make_aligned_u16_buffer(uint32_t count) noexcept {
	return aligned_buffer<uint16_t, id_type>(count);
}
template<typename id_type>
aligned_buffer<float, id_type> make_aligned_float_buffer(uint32_t count) noexcept {
	return aligned_buffer<float, id_type>(count);
}

} // namespace dcon
