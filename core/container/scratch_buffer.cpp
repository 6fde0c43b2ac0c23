// Scratch buffers laid out like a column.
#include "core/container/scratch_buffer.hpp"

#include "core/container/columns.hpp"

#include <cstdlib>
#include <cstring>

namespace dcon {

template<typename T>
aligned_block<T>::aligned_block(uint32_t n) noexcept : block(allocate_aligned_block(allocation_bytes(n))), count(n) {
	// The unused head bytes are cleared too, so nothing in the buffer is ever uninitialised.
	std::memset(block, 0, allocation_bytes(n));
}

template<typename T>
aligned_block<T>::~aligned_block() {
	std::free(block);
}

template<typename T>
aligned_block<T>::aligned_block(aligned_block&& other) noexcept : block(other.block), count(other.count) {
	other.block = nullptr;
	other.count = 0;
}

template<typename T>
aligned_block<T>& aligned_block<T>::operator=(aligned_block&& other) noexcept {
	if(this != &other) {
		std::free(block);
		block = other.block;
		count = other.count;
		other.block = nullptr;
		other.count = 0;
	}
	return *this;
}

template class aligned_block<uint8_t>;
template class aligned_block<uint16_t>;
template class aligned_block<float>;

} // namespace dcon
