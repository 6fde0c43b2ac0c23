// The lists' order of float keys: numbers ascending (or descending), -0 and +0 equal, and every NaN
// after every number, equal to every other NaN. Sorts and flat sort keys both take it from here.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>

namespace ui {

// A float's place in the order as an unsigned key: a comes before b exactly when its key is smaller,
// and neither comes first exactly when the keys are equal. Every NaN, whatever its sign and payload,
// has the largest key.
[[nodiscard]] inline uint32_t nan_last_key(float v, bool descending = false) noexcept {
	if(std::isnan(v))
		return UINT32_MAX;
	if(v == 0.0f)
		v = 0.0f; // -0 as +0
	uint32_t const bits = std::bit_cast<uint32_t>(v);
	uint32_t const ascending = (bits & 0x80000000u) != 0 ? ~bits : (bits | 0x80000000u);
	return descending ? ~ascending : ascending;
}

// The order as a comparison: -1 when a comes before b, 1 when b comes before a, 0 when neither does.
[[nodiscard]] inline int32_t nan_last_compare(float a, float b, bool descending = false) noexcept {
	uint32_t const ka = nan_last_key(a, descending);
	uint32_t const kb = nan_last_key(b, descending);
	return ka < kb ? -1 : (kb < ka ? 1 : 0);
}

// Larger numbers first, every NaN after every number (a strict weak order).
[[nodiscard]] inline bool greater_nan_last(float a, float b) noexcept {
	return nan_last_compare(a, b, true) < 0;
}

} // namespace ui
