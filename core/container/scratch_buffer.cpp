// Scratch buffers laid out like a column.
#include "core/container/scratch_buffer.hpp"

#include "core/container/columns.hpp"

#include <cstdlib>
#include <cstring>

namespace dcon {

template<typename T>
aligned_buffer<T>::aligned_buffer(uint32_t n) noexcept : block(allocate_aligned_block(allocation_bytes(n))), count(n) {
	// The unused head bytes are cleared too, so nothing in the buffer is ever uninitialised.
	std::memset(block, 0, allocation_bytes(n));
}

template<typename T>
aligned_buffer<T>::~aligned_buffer() {
	std::free(block);
}

template<typename T>
aligned_buffer<T>::aligned_buffer(aligned_buffer&& other) noexcept : block(other.block), count(other.count) {
	other.block = nullptr;
	other.count = 0;
}

template<typename T>
aligned_buffer<T>& aligned_buffer<T>::operator=(aligned_buffer&& other) noexcept {
	if(this != &other) {
		std::free(block);
		block = other.block;
		count = other.count;
		other.block = nullptr;
		other.count = 0;
	}
	return *this;
}

template class aligned_buffer<uint8_t>;
template class aligned_buffer<uint16_t>;
template class aligned_buffer<float>;

aligned_buffer<uint8_t> make_aligned_byte_buffer(uint32_t count) noexcept {
	return aligned_buffer<uint8_t>(count);
}
aligned_buffer<uint16_t> make_aligned_u16_buffer(uint32_t count) noexcept {
	return aligned_buffer<uint16_t>(count);
}
aligned_buffer<float> make_aligned_float_buffer(uint32_t count) noexcept {
	return aligned_buffer<float>(count);
}

} // namespace dcon
