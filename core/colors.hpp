// Packed colours: red in bits 0-7, green in 8-15, blue in 16-23, as the container's colour columns hold them.
#pragma once
#include <cstdint>

namespace sys {

// Each argument is taken as its low 8 bits.
constexpr uint32_t pack_color(int32_t r, int32_t g, int32_t b) {
	return uint32_t(r & 0xFF) | (uint32_t(g & 0xFF) << 8) | (uint32_t(b & 0xFF) << 16);
}

} // namespace sys

namespace map {

// Hue in degrees, taken round the circle; saturation and value held in [0, 1] (NaN as 0); each
// channel stays within 0..255.
uint32_t hsv_to_packed_color(float hue, float saturation, float value);

} // namespace map
