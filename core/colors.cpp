// Conversion of hue, saturation and value to a packed colour.
#include "core/colors.hpp"

#include <cmath>

namespace map {

uint32_t hsv_to_packed_color(float hue, float saturation, float value) {
	float const c = value * saturation;
	float const x = c * (1.0f - std::abs(std::fmod(hue / 60.0f, 2.0f) - 1.0f));
	float const m = value - c;

	float r = 0.0f;
	float g = 0.0f;
	float b = 0.0f;
	if(hue >= 0.0f && hue < 60.0f) {
		r = c; g = x;
	} else if(hue >= 60.0f && hue < 120.0f) {
		r = x; g = c;
	} else if(hue >= 120.0f && hue < 180.0f) {
		g = c; b = x;
	} else if(hue >= 180.0f && hue < 240.0f) {
		g = x; b = c;
	} else if(hue >= 240.0f && hue < 300.0f) {
		r = x; b = c;
	} else {
		r = c; b = x;
	}
	return sys::pack_color(int32_t((r + m) * 255.0f), int32_t((g + m) * 255.0f), int32_t((b + m) * 255.0f));
}

} // namespace map
