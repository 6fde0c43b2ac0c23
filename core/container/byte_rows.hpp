// Walks over the rows of a one-byte column (a pop type column, say) that hold given values.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include <emmintrin.h>

namespace dcon {

// Calls f(i) for every i in [first, last), in ascending order, whose rows[i] is one of `values`:
// sixteen rows compared at once, where most rows hold none of them and a branch on each would be
// mispredicted.
template<typename F>
void for_each_row_holding(uint8_t const* rows, size_t first, size_t last, std::span<uint8_t const> values, F&& f) {
	size_t i = first;
	for(; i + 16 <= last; i += 16) {
		__m128i const v = _mm_loadu_si128(reinterpret_cast<__m128i const*>(rows + i));
		__m128i any = _mm_setzero_si128();
		for(uint8_t const x : values)
			any = _mm_or_si128(any, _mm_cmpeq_epi8(v, _mm_set1_epi8(char(x))));
		for(auto m = unsigned(_mm_movemask_epi8(any)); m != 0; m &= m - 1)
			f(i + size_t(std::countr_zero(m)));
	}
	for(; i < last; ++i) {
		bool held = false;
		for(uint8_t const x : values)
			held = held || rows[i] == x;
		if(held)
			f(i);
	}
}
template<typename F>
void for_each_row_holding(uint8_t const* rows, size_t first, size_t last, std::initializer_list<uint8_t> values, F&& f) {
	for_each_row_holding(rows, first, last, std::span<uint8_t const>(values.begin(), values.size()), f);
}

} // namespace dcon
