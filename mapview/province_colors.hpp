// The per-province colour lists the map's colour texture is made from: two layers (primary and
// secondary colour), each W entries wide, where entry p is province id value p.
#pragma once
#include <cstdint>

namespace map::province_colors {

// The width of one layer for a map of `province_count` provinces: ids 0 to province_count fit, and
// the width is a whole number of 256-texel rows (255 provinces need 256, 256 need 512).
constexpr uint32_t layer_width(uint32_t province_count) noexcept {
	return (province_count & ~uint32_t(0xFF)) + 256;
}

static_assert(layer_width(0) == 256 && layer_width(255) == 256 && layer_width(256) == 512 && layer_width(511) == 512);

} // namespace map::province_colors
