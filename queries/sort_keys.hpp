// Sort keys from float values: a NaN sorts below every number, so that every order stays total.
#pragma once
#include <cmath>
#include <limits>

namespace sorting {

// The value itself, or minus infinity for a NaN.
[[nodiscard]] inline float nan_lowest(float v) noexcept {
	return std::isnan(v) ? -std::numeric_limits<float>::infinity() : v;
}

} // namespace sorting
