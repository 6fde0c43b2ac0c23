// Stores of computed floats into narrower integer columns: held within the column's range, and a
// value that is not a number stores 0.
#pragma once
#include <cmath>
#include <cstdint>

namespace narrowing {

// The integer part of v (toward zero), held within [lo, hi]; NaN gives 0.
inline int64_t saturate(float v, int64_t lo, int64_t hi) noexcept {
	if(std::isnan(v))
		return 0;
	if(v <= float(lo))
		return lo;
	if(v >= float(hi))
		return hi;
	return int64_t(v);
}
inline int32_t to_int32(float v) noexcept {
	return int32_t(saturate(v, INT32_MIN, INT32_MAX));
}
inline uint16_t to_u16(float v) noexcept {
	return uint16_t(saturate(v, 0, UINT16_MAX));
}
inline uint16_t to_u16(int64_t v) noexcept {
	return uint16_t(v < 0 ? 0 : v > int64_t(UINT16_MAX) ? int64_t(UINT16_MAX) : v);
}

} // namespace narrowing
