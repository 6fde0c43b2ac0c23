// Walks over the rows of a one-byte column (a pop type column, say) that hold given values.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#include <emmintrin.h>

namespace dcon {

// Calls f(i) for every i in [first, last), in ascending order, whose rows[i] is a or b: sixteen rows
// compared at once, where most rows hold neither and a branch on each would be mispredicted.
template<typename F>
void for_each_row_holding(uint8_t const* rows, size_t first, size_t last, uint8_t a, uint8_t b, F&& f) {
	__m128i const va = _mm_set1_epi8(char(a));
	__m128i const vb = _mm_set1_epi8(char(b));
	size_t i = first;
	for(; i + 16 <= last; i += 16) {
		__m128i const v = _mm_loadu_si128(reinterpret_cast<__m128i const*>(rows + i));
		for(auto m = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)))); m != 0; m &= m - 1)
			f(i + size_t(std::countr_zero(m)));
	}
	for(; i < last; ++i)
		if(rows[i] == a || rows[i] == b)
			f(i);
}

} // namespace dcon
